-- The main menu in the top-left corner.

local ui = require("ui")

local menu = {}

function menu.view(_)
    return ui.hstack({})
end

function menu.overlay(_)
    return nil
end

return menu
