-- The animation browser of animate mode.

local ui = require("ui")

local presets = {}

function presets.view(_)
    return ui.vstack({})
end

return presets
