-- The inspector's content, as the properties module builds it.

local properties = require("toolbar.properties")

local resources = {}

function resources.view(state)
    return properties.view(state)
end

return resources
