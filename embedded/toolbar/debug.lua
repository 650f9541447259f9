-- The layers tree of the dock's layers panel.

local ui = require("ui")

local debug = {}

function debug.view(_)
    return ui.vstack({})
end

return debug
