-- The shapes, text and images that can be added.

local primitives = {}

function primitives.view(_, _)
    return nil
end

return primitives
