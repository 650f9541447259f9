-- The canvas, which the editor draws itself.

local ui = require("ui")

local canvas = {}

function canvas.view(_)
    return ui.native("canvas")
end

return canvas
