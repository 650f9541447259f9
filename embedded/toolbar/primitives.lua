-- The shapes, text and images that can be added. A new layer is named as its option, in the interface's language.

local add_menu = require("toolbar.add_menu")
local intent = require("intent")
local i18n = require("ui.i18n")
local icons = require("ui.icons")

local primitives = {}

local MENU_WIDTH = 164

local function primitive(id, icon, label)
    return {
        id = id,
        icon = icon,
        label = label,
        action = function()
            return intent.add_primitive(id, i18n.ui(label))
        end,
    }
end

local entries = {
    primitive("rectangle", icons.rectangle, "Rectangle"),
    primitive("ellipse", icons.circle, "Ellipse"),
    primitive("arc", icons.circle, "Arc"),
    primitive("star", icons.sparkles, "Star"),
    primitive("line", icons.line_segment, "Line"),
    primitive("text", icons.text_t, "Text"),
    { id = "image", icon = icons.image, label = "Import image", action = intent.import_image },
}

function primitives.view(state, _)
    local scene = state.scene or {}
    if scene.projects == nil or #scene.projects == 0 then
        return nil
    end
    return add_menu.view(state, { id = "primitive", icon = icons.plus, tooltip = "Add", menu_width = MENU_WIDTH },
        entries)
end

return primitives
