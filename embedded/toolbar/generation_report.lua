-- The generation report: after each run of the project generator, shows its provider, how far it came, its message
-- and its diagnostics. It opens by itself for each new report; after a failure it offers to go back to the prompt.

local generate_project = require("toolbar.generate_project")
local report_panel = require("toolbar.report_panel")
local ui = require("ui")
local controls = require("ui.components")
local icons = require("ui.icons")
local theme = require("ui.theme")

local generation_report = {}

local PANEL_WIDTH = 460
local ROW_HEIGHT = 44
local MAX_LIST_HEIGHT = 264

local panel = report_panel.new("shell.generation_report", PANEL_WIDTH, "generation_report.close")

local function report_of(state)
    return state ~= nil and state.generation or nil
end

generation_report.close = panel.close
generation_report.is_open = panel.is_open

local function title(report)
    if report.state == "failed" then
        return "Generation failed"
    end
    if report.state == "finished" then
        return "Project generated"
    end
    return "Generate project"
end

local function header(colors, report)
    local color = report.state == "failed" and colors.danger or colors.text
    -- The title turns to the outcome as the run ends, while the report stays open.
    local shown = ui.label(title(report)):foreground(color):notice(report.generation)
    return controls.dialog_header(shown, generation_report.close)
end

local function progress(colors, report)
    local done = math.tointeger(tonumber(report.completed_steps) or 0) or 0
    local total = math.tointeger(tonumber(report.total_steps) or 0) or 0
    return ui.vstack({
        ui.hstack({
            ui.label("Provider"),
            ui.label(tostring(report.provider or "")),
            ui.spacer(),
            ui.verbatim(string.format("%s  %d / %d", tostring(report.stage or ""), done, total)),
        }, { align = "center", gap = theme.spacing.sm }),
        ui.hstack({
            ui.slider("progress", {
                label = "Generation progress",
                value = total > 0 and done / total or 0,
                min = 0,
                max = 1,
                step = 0.001,
                enabled = false,
                progress = true,
                -- A progress, which nothing sets: its value bar and knob in the accent colour make it look like a
                -- progress bar, as in the export panel; the disabled look alone draws nothing to read.
                style = { background = colors.accent, foreground = colors.accent },
            }):frame(nil, theme.size.control_height):flex(1, 1, 0),
        }),
    }, { gap = theme.spacing.xs })
end

local function diagnostic_row(colors, diagnostic)
    return ui.vstack({
        ui.verbatim(tostring(diagnostic.code or "")):foreground(colors.text_secondary),
        ui.verbatim(tostring(diagnostic.message or "")):foreground(colors.text),
    }, {
        gap = 2,
        clip = true,
        frame = { height = ROW_HEIGHT },
        padding = { top = 2, right = 10, bottom = 0, left = 0 },
    })
end

local function diagnostics(colors, report)
    local list = report.diagnostics or {}
    return report_panel.list("diagnostics", colors, list, ROW_HEIGHT, math.min(#list * ROW_HEIGHT, MAX_LIST_HEIGHT),
        function(diagnostic)
            return diagnostic_row(colors, diagnostic)
        end)
end

local function footer(report)
    return ui.hstack({
        ui.spacer(),
        ui.when(report.state == "failed", function()
            return ui.button("retry", {
                icon = icons.magic_wand,
                text = "Retry",
                on_click = function()
                    generation_report.close()
                    generate_project.open()
                end,
            }):frame(nil, theme.size.control_height):justify("center")
        end),
        ui.button("done", {
            text = "Close",
            on_click = generation_report.close,
        }):frame(nil, theme.size.control_height):justify("center"),
    }, { align = "center", gap = theme.spacing.sm })
end

local function content(state, report)
    local colors = theme.colors(state)
    local message_color = report.state == "failed" and colors.danger or colors.text_secondary
    return ui.scope("generation_report", function()
        return ui.vstack({
            header(colors, report),
            progress(colors, report),
            ui.label(tostring(report.message or "")):foreground(message_color):notice(report.generation),
            ui.separator(),
            diagnostics(colors, report),
            footer(report),
        }, { padding = theme.spacing.sm, gap = theme.spacing.sm })
    end)
end

function generation_report.overlay(state)
    return panel.overlay(state, report_of(state), content)
end

return generation_report
