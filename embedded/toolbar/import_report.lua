-- The import report: after a drawing or bundle becomes a new project, lists what came in natively and what was
-- approximated, flattened or skipped, and which fonts and assets are missing. It opens by itself for each new
-- report and closes until the next one.

local report_panel = require("toolbar.report_panel")
local ui = require("ui")
local i18n = require("ui.i18n")
local controls = require("ui.components")
local theme = require("ui.theme")

local import_report = {}

local PANEL_WIDTH = 520
-- Each entry is its heading and the lines its message wraps to, each a row of the list as high as one line of text.
local LINE_HEIGHT = 22
local ROW_HEIGHT = 2 * LINE_HEIGHT
-- Clear of the list's scroll indicator.
local ROW_RIGHT_PADDING = 10
local MAX_LIST_HEIGHT = 360
-- The rest of the panel around the list, and the margins that keep it inside the window.
local PANEL_CHROME_HEIGHT = 170
local MIN_LIST_HEIGHT = 2 * ROW_HEIGHT

-- The six counts, in the report's order, with the noun that the phrase catalogue counts in each language.
local COUNTS = {
    { key = "native_count", noun = "native", outcome = "native" },
    { key = "approximated_count", noun = "approximated", outcome = "approximated" },
    { key = "flattened_count", noun = "flattened", outcome = "flattened" },
    { key = "skipped_count", noun = "skipped", outcome = "skipped" },
    { key = "missing_font_count", noun = "missing fonts", outcome = "missing_font" },
    { key = "missing_asset_count", noun = "missing assets", outcome = "missing_asset" },
}

local panel = report_panel.new("shell.import_report", PANEL_WIDTH, "import_report.close")

local function report_of(state)
    return state ~= nil and state.import_report or nil
end

import_report.close = panel.close
import_report.is_open = panel.is_open

local function outcome_color(colors, outcome)
    if outcome == "native" then
        return colors.text_secondary
    end
    if outcome == "approximated" or outcome == "flattened" then
        return colors.warning
    end
    return colors.danger
end

local function header()
    return controls.dialog_header("Import compatibility", import_report.close)
end

local function counts_row(colors, report)
    local cells = {}
    for _, count in ipairs(COUNTS) do
        local value = math.tointeger(tonumber(report[count.key]) or 0) or 0
        local color = value > 0 and outcome_color(colors, count.outcome) or colors.text_secondary
        cells[#cells + 1] = ui.label(i18n.count(value, count.noun)):foreground(color)
    end
    return ui.vstack({
        ui.hstack({ cells[1], cells[2], cells[3] }, { gap = theme.spacing.md }),
        ui.hstack({ cells[4], cells[5], cells[6] }, { gap = theme.spacing.md }),
    }, { gap = 2 })
end

local function heading_row(colors, entry)
    local outcome = tostring(entry.outcome or "")
    -- "missing_font" reads as "missing font".
    local heading = { ui.label((outcome:gsub("_", " "))):foreground(outcome_color(colors, outcome)),
        ui.verbatim(tostring(entry.code or "")):foreground(colors.text_secondary) }
    if entry.source_id ~= nil then
        heading[#heading + 1] = ui.verbatim(tostring(entry.source_id)):foreground(colors.text)
    end
    return ui.hstack(heading, { gap = theme.spacing.sm, clip = true })
end

local function line_row(colors, line)
    return ui.verbatim(line):foreground(colors.text)
end

-- The list's rows: for each entry its heading, then its message in whole lines the panel's width holds.
local function rows_of(list)
    local width = PANEL_WIDTH - 2 * theme.spacing.sm - ROW_RIGHT_PADDING
    local rows = {}
    for _, entry in ipairs(list) do
        rows[#rows + 1] = { entry = entry }
        local message = controls.wrapped_verbatim(tostring(entry.message or ""), width)
        for line in (message .. "\n"):gmatch("(.-)\n") do
            rows[#rows + 1] = { line = line }
        end
    end
    return rows
end

local function list_height(state, count)
    local viewport_height = state.viewport ~= nil and state.viewport.height or 720
    local room = viewport_height - theme.size.top_bar_height - 2 * theme.spacing.sm - PANEL_CHROME_HEIGHT
    local wanted = math.min(count * LINE_HEIGHT, MAX_LIST_HEIGHT)
    return math.max(math.min(MIN_LIST_HEIGHT, wanted), math.min(wanted, room))
end

local function entries(state, colors, report)
    local rows = rows_of(report.entries or {})
    return report_panel.list("import_entries", colors, rows, LINE_HEIGHT, list_height(state, #rows), function(row)
        return ui.vstack({ row.entry ~= nil and heading_row(colors, row.entry) or line_row(colors, row.line) }, {
            clip = true,
            frame = { height = LINE_HEIGHT },
            padding = { top = row.entry ~= nil and 4 or 0, right = ROW_RIGHT_PADDING, bottom = 0, left = 0 },
        })
    end)
end

local function content(state, report)
    local colors = theme.colors(state)
    return ui.scope("import_report", function()
        return ui.vstack({
            header(),
            -- What came in, told as the report opens.
            ui.vstack({
                ui.verbatim(tostring(report.source_name or "")):foreground(colors.text_secondary),
                counts_row(colors, report),
            }, { gap = theme.spacing.sm }):notice(report.generation),
            ui.separator(),
            entries(state, colors, report),
        }, { padding = theme.spacing.sm, gap = theme.spacing.sm })
    end)
end

function import_report.overlay(state)
    return panel.overlay(state, report_of(state), content)
end

return import_report
