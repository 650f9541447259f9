-- A report panel at the top right of the window: it opens by itself once for each new report, whose `generation`
-- counts up, and stays closed from then until the next one.

local ui = require("ui")
local theme = require("ui.theme")

local report_panel = {}

function report_panel.new(id, width)
    local view_state = { is_open = false, shown_generation = 0 }
    local panel = {}

    function panel.close()
        view_state.is_open = false
    end

    function panel.is_open()
        return view_state.is_open
    end

    -- The panel around `content(state, report)`, or nil while it is closed or there is no report.
    function panel.overlay(state, report, content)
        local generation = report ~= nil and tonumber(report.generation) or 0
        if generation ~= 0 and generation ~= view_state.shown_generation then
            view_state.shown_generation = generation
            view_state.is_open = true
        end
        if not view_state.is_open or report == nil then
            return nil
        end
        local style = theme.popover_style(state)
        style.padding = 0
        return ui.panel({
            id = id,
            anchor = "right_top",
            margin = { x = -theme.spacing.sm, y = theme.size.top_bar_height + theme.spacing.sm },
            min_width = width,
            style = style,
        }, content(state, report))
    end

    return panel
end

return report_panel
