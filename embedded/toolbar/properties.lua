-- The inspector of the selection.

local ui = require("ui")

local properties = {}

function properties.view(_)
    return ui.vstack({})
end

function properties.overlay(_)
    return nil
end

return properties
