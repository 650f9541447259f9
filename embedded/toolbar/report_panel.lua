-- A report panel at the top right of the window: it opens by itself once for each new report, whose `generation`
-- counts up, and stays closed from then until the next one. Escape clicks the button of the full id `escape`.

local ui = require("ui")
local theme = require("ui.theme")

local report_panel = {}

function report_panel.new(id, width, escape)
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
        style.focus_scope = "window"
        style.escape = escape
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

-- The report's `list` as rows `row_height` high that scroll in a frame `height` high, each built by
-- `build_row(entry)`; nil when the list is empty. Row widget ids come from positions: two entries may read the same.
function report_panel.list(id, colors, list, row_height, height, build_row)
    if #list == 0 then
        return nil
    end
    local rows = {}
    for index, entry in ipairs(list) do
        rows[index] = { index = index, entry = entry }
    end
    return ui.virtual_list(id, rows, {
        item_extent = row_height,
        key = "index",
        overscan = 4,
        indicator = theme.scroll_indicator(colors),
        style = { frame = { height = height }, clip = true },
    }, function(row)
        return build_row(row.entry)
    end)
end

return report_panel
