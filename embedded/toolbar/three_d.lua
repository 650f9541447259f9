-- The 3D content that can be added.

local three_d = {}

function three_d.view(_)
    return nil
end

return three_d
