-- The canvas tools.

local tools = {}

function tools.view(_, _)
    return nil
end

return tools
