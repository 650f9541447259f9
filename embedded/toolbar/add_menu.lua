-- The popover menus of the toolbar that add objects: a square trigger and a column of full-width options, each
-- closing the menu before it acts.

local ui = require("ui")
local controls = require("ui.components")
local theme = require("ui.theme")

local add_menu = {}

local SECTION_LABEL_HEIGHT = 24
local SEPARATOR_HEIGHT = 1

-- The menu's height: every row and the hairline gaps between them, inside the popover's padding.
local function menu_height(entries)
    local height = 2 * theme.spacing.sm
    for index, entry in ipairs(entries) do
        if entry.separator then
            height = height + SEPARATOR_HEIGHT
        elseif entry.action == nil then
            height = height + SECTION_LABEL_HEIGHT
        else
            height = height + theme.size.control_height
        end
        if index > 1 then
            height = height + theme.spacing.hairline
        end
    end
    return height
end

local function option_button(state, option, close)
    return ui.button(option.id, {
        icon = option.icon,
        text = option.label,
        quiet = true,
        style = theme.row_button_style(state, false),
        on_click = function()
            close()
            return option.action()
        end,
    }):frame(nil, theme.size.control_height):padding({ x = theme.spacing.sm, y = 0 }):justify("start")
end

-- `entries` holds options ({ id, icon, label, action }), section labels ({ label }) and rules ({ separator }).
function add_menu.view(state, config, entries)
    local size = theme.size.control_height
    return controls.popover(state, config.id, function(open, toggle)
        return ui.button("trigger", {
            icon = config.icon,
            tooltip = config.tooltip,
            quiet = true,
            highlighted = open,
            style = theme.icon_button_style(state, open),
            on_click = function(_, response)
                return toggle(response)
            end,
        }):frame(size, size):padding(0)
    end, function(close)
        local rows = {}
        for _, entry in ipairs(entries) do
            if entry.separator then
                rows[#rows + 1] = ui.separator()
            elseif entry.action == nil then
                rows[#rows + 1] = ui.label(entry.label)
                    :foreground(theme.colors(state).text_secondary)
                    :frame(nil, SECTION_LABEL_HEIGHT)
                    :padding({ x = theme.spacing.sm, y = 0 })
            else
                rows[#rows + 1] = option_button(state, entry, close)
            end
        end
        return ui.vstack(rows, { gap = theme.spacing.hairline })
    end, { width = size, height = size, menu_width = config.menu_width,
        menu_height = menu_height(entries), align = "start", portal = true })
end

return add_menu
