-- The autosave notice: tells once that the recovery snapshot can no longer be written, as on a full disk, while
-- the user works on past the last one, and once more when it is written again. It opens by itself for each new
-- notice and closes until the next one.

local report_panel = require("toolbar.report_panel")
local ui = require("ui")
local controls = require("ui.components")
local theme = require("ui.theme")

local autosave_notice = {}

local PANEL_WIDTH = 440

local panel = report_panel.new("shell.autosave_notice", PANEL_WIDTH, "autosave_notice.close")

autosave_notice.close = panel.close
autosave_notice.is_open = panel.is_open

local function notice_of(state)
    local notice = state ~= nil and state.autosave or nil
    if notice == nil or notice.kind ~= "autosave" then
        return nil
    end
    return notice
end

local function failing(notice)
    return notice.state == "error"
end

-- The system's own words for what went wrong, such as "No space left on device (os error 28)": the end of the
-- sentence, after the file it names. Standard error has the whole sentence.
local function cause_of(message)
    local text = ui.single_line(message)
    return text:match("^.*': (.+)$") or text
end

-- The system's error numbers of a full disk and of a used-up quota: only then does room on the disk help. The
-- number ends the system's words, before the file they may name.
local FULL_DISK_ERRORS = { ["28"] = true, ["122"] = true }

local function disk_is_full(message)
    local number = nil
    for found in message:gmatch("%(os error (%d+)%)") do
        number = found
    end
    return number ~= nil and FULL_DISK_ERRORS[number] == true
end

local function header(colors, notice)
    local title = failing(notice) and "Autosave failed" or "Autosave works again"
    local color = failing(notice) and colors.danger or colors.text
    return controls.dialog_header(ui.label(title):foreground(color), autosave_notice.close)
end

local function body(colors, notice)
    if not failing(notice) then
        return { ui.label("Unsaved changes are backed up again.") }
    end
    local advice = "Save the document."
    if disk_is_full(notice.message) then
        advice = "Save the document, or make room on the disk."
    end
    return {
        ui.label("Unsaved changes are not being backed up."),
        ui.label(advice),
        ui.verbatim(cause_of(notice.message)):foreground(colors.text_secondary),
    }
end

local function content(state, notice)
    local colors = theme.colors(state)
    -- The title names the panel; what it tells below it is spoken as it appears.
    local rows = { header(colors, notice), ui.vstack(body(colors, notice), { gap = theme.spacing.xs })
        :notice(notice.generation) }
    return ui.scope("autosave_notice", function()
        return ui.vstack(rows, { padding = theme.spacing.sm, gap = theme.spacing.xs, clip = true })
            :frame(PANEL_WIDTH, nil)
    end)
end

function autosave_notice.overlay(state)
    return panel.overlay(state, notice_of(state), content)
end

return autosave_notice
