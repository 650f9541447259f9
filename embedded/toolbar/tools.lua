-- The canvas tools: select, the 3D gizmo modes, the hand and the pen. A tool stands in the row where the editor
-- runs what it sends in the mode.

local intent = require("intent")
local intent_mode = require("intent.mode")
local ui = require("ui")
local icons = require("ui.icons")
local theme = require("ui.theme")

local tools = {}

local function gizmo_tool(id, icon, tooltip, mode)
    return {
        id = id,
        icon = icon,
        tooltip = tooltip,
        spatial_only = true,
        actions = function()
            return { intent.set_tool("cursor"), intent.set_spatial_gizmo_mode(mode) }
        end,
        selected = function(state)
            return state.active_tool ~= "hand" and state.spatial_gizmo_mode == mode
        end,
    }
end

local function plain_tool(id, icon, tooltip)
    return {
        id = id,
        icon = icon,
        tooltip = tooltip,
        actions = function()
            return intent.set_tool(id)
        end,
        selected = function(state)
            return state.active_tool == id
        end,
    }
end

-- The select tool also resets the gizmo in the 3D view, where it is the gizmo's "select" mode.
local cursor_tool = {
    id = "cursor",
    icon = icons.cursor,
    tooltip = "Select tool",
    actions = function(options)
        if options.spatial then
            return { intent.set_tool("cursor"), intent.set_spatial_gizmo_mode("select") }
        end
        return intent.set_tool("cursor")
    end,
    selected = function(state, options)
        if options.spatial then
            return state.active_tool ~= "hand" and state.spatial_gizmo_mode == "select"
        end
        return state.active_tool == "cursor"
    end,
}

local tool_list = {
    cursor_tool,
    gizmo_tool("move_3d", icons.arrows_out, "Move tool (W)", "translate"),
    gizmo_tool("rotate_3d", icons.arrow_clockwise, "Rotate tool (E)", "rotate"),
    gizmo_tool("scale_3d", icons.selection, "Scale tool (R)", "scale"),
    plain_tool("hand", icons.hand, "Hand tool"),
    plain_tool("pen", icons.pen, "Pen tool"),
}

function tools.view(state, options)
    options = options or {}
    local size = theme.size.control_height
    return ui.scope("tool", function()
        local buttons = {}
        for _, tool in ipairs(tool_list) do
            local shown = (not tool.spatial_only or options.spatial == true)
                and (tool.id ~= "pen" or options.include_pen ~= false)
                and intent_mode.allows(state, tool.actions(options))
            if shown then
                local selected = tool.selected(state, options)
                buttons[#buttons + 1] = ui.button(tool.id, {
                    icon = tool.icon,
                    tooltip = tool.tooltip,
                    selected = selected,
                    announces = "checked",
                    quiet = true,
                    style = theme.icon_button_style(state, selected),
                    on_click = function()
                        return tool.actions(options)
                    end,
                }):frame(size, size):padding(0)
            end
        end
        local layout = { gap = theme.spacing.xs, align = "center", justify = "center" }
        if options.horizontal then
            return ui.hstack(buttons, layout)
        end
        return ui.vstack(buttons, layout)
    end)
end

return tools
