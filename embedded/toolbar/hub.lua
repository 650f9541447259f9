-- The project hub.

local ui = require("ui")

local hub = {}

function hub.view(_)
    return ui.commands({})
end

return hub
