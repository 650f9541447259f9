-- Whether the editor runs an intent in the state's mode, as every panel asks it before it offers a control: the
-- modes come from the editor, as the module `intent.gates`, so that no panel keeps a rule of its own.

local mode = {}

local function gate_of(action)
    local gates = require("intent.gates")
    if action.type == "set_tool" and gates["set_tool:" .. tostring(action.tool)] ~= nil then
        return gates["set_tool:" .. tostring(action.tool)]
    end
    return gates[action.type]
end

-- Whether `action` runs in the state's mode: an intent table, a list of them (all must run), or an intent's type.
function mode.allows(state, action)
    if type(action) == "string" then
        action = { type = action }
    end
    if action.type == nil then
        for _, item in ipairs(action) do
            if not mode.allows(state, item) then
                return false
            end
        end
        return true
    end
    local gate = gate_of(action)
    return gate == nil or gate == (state.editor_mode == "animate" and "animate" or "edit")
end

return mode
