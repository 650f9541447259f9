-- Finding the records of the scripts' state by their ids.

local scene_lookup = {}

-- The item of `list` whose id is `id`; nil for a nil id, a nil list or no such item. A long list of the snapshot,
-- whose rows are written as they are read, finds its item itself.
function scene_lookup.by_id(list, id)
    if id == nil or list == nil then
        return nil
    end
    local meta = getmetatable(list)
    local find = type(meta) == "table" and rawget(meta, "find") or nil
    if find ~= nil then
        return (find(list, id))
    end
    for _, item in ipairs(list) do
        if item.id == id then
            return item
        end
    end
    return nil
end

-- The project of the state's scene with that id.
function scene_lookup.project(state, id)
    return scene_lookup.by_id((state.scene or {}).projects, id)
end

-- Two lists of the same tables in the same order; the snapshot keeps an unchanged record's table in a
-- new list.
function scene_lookup.same_elements(first, second)
    if first == second then
        return true
    end
    if first == nil or second == nil or #first ~= #second then
        return false
    end
    for index = 1, #second do
        if first[index] ~= second[index] then
            return false
        end
    end
    return true
end

return scene_lookup
