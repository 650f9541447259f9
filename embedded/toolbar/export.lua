-- The export button of the top bar and the export window: delivery presets, format, size, frame rate, range, render
-- options, and the progress and outcome of the running or last export.

local intent = require("intent")
local scene_lookup = require("toolbar.scene_lookup")
local ui = require("ui")
local controls = require("ui.components")
local i18n = require("ui.i18n")
local icons = require("ui.icons")
local theme = require("ui.theme")

local export = {}

local MAX_SIDE = 16384
local MAX_PIXELS = 32 * 1024 * 1024
local MAX_FPS = 240
-- What one export can write: its frames, and the RGBA bytes of all of them together.
local MAX_FRAMES = 1000000
local MAX_TOTAL_BYTES = 2 ^ 41
local MAX_SAMPLES = 1024
local MAX_BOUNCES = 16
local SHORTEST_RANGE = 0.01
local PRESET_LIST_HEIGHT = 112
local FIELD_WIDTH = 132
local SCALE_WIDTH = 30
local BUTTON_WIDTH = 104
-- Room on the right of the settings for the scroll indicator.
local SETTINGS_INSET = 10
local DARK_TEXT = { r = 23 / 255, g = 23 / 255, b = 23 / 255, a = 1 }

local FORMATS = {
    { id = "png", label = "PNG" },
    { id = "svg", label = "SVG" },
    { id = "gif", label = "GIF" },
    { id = "mp4", label = "MP4" },
    { id = "prores", label = "ProRes 4444" },
    { id = "webm", label = "WebM" },
    { id = "lottie", label = "Lottie" },
}
local COMPOSITION_FORMATS = {
    { id = "gif", label = "GIF" },
    { id = "mp4", label = "MP4" },
    { id = "prores", label = "ProRes 4444" },
    { id = "webm", label = "WebM" },
}
local SCALES = { 1, 2, 3, 4 }
-- The formats that render frames, and so may be path-traced.
local RENDERED = { png = true, gif = true, mp4 = true, prores = true, webm = true }
local ANIMATED = { gif = true, mp4 = true, prores = true, webm = true }
-- The formats that write the frames of a range; the others show one instant.
local RANGED = { gif = true, mp4 = true, prores = true, webm = true, lottie = true }

local panel = {
    is_open = false,
    preset_query = "",
    target = nil,
    format = "png",
    width = "1920",
    height = "1080",
    base_width = 1920,
    base_height = 1080,
    scale = 2,
    fps = "60",
    start_seconds = "0",
    end_seconds = "5",
    -- The length whose range the fields offer, until the user types a range of their own: the timeline's as it now
    -- is, or the one a preset fixed.
    offered_duration = 5,
    fixed_duration = nil,
    range_typed = false,
    -- The text of the offered end, and the seconds it stands for.
    offered_end_text = "5",
    offered_end_seconds = 5,
    loop_playback = true,
    ray_tracing = false,
    ray_samples = "4",
    ray_bounces = "3",
    ray_denoise = true,
}

-- Target ---------------------------------------------------------------------------------------------------------

local find_project = scene_lookup.project

-- A playing composition, else the selected project; none when the project cannot be found.
local function target_of(state)
    if state == nil then
        return nil
    end
    local timeline = state.timeline or {}
    local selection = state.selection or {}
    local kind, id
    if timeline.available == true and timeline.composition == true then
        kind, id = "composition", timeline.project
    elseif selection.kind == "project" then
        kind, id = "project", selection.project
    end
    local project = id ~= nil and find_project(state, id) or nil
    if project == nil then
        return nil
    end
    local has_3d = (kind == "composition" and timeline.has_3d == true) or (kind == "project" and project.has_3d == true)
    return { key = id .. ":" .. kind, kind = kind, project = project, has_3d = has_3d }
end

-- Numbers --------------------------------------------------------------------------------------------------------

local function finite_number(text)
    local value = tonumber(text)
    if value == nil or value ~= value or value == math.huge or value == -math.huge then
        return nil
    end
    return value
end

local function whole_number(text)
    local value = finite_number(text)
    return value ~= nil and math.tointeger(value) or nil
end

local function two_decimals(value)
    return string.format("%.2f", value)
end

local function number_text(value)
    local whole = math.tointeger(value)
    if whole ~= nil then
        return string.format("%d", whole)
    end
    return string.format("%g", value)
end

-- A side as a whole number, however large: a frame read from a file may be wider than any integer.
local function side_text(value)
    return string.format("%.0f", value)
end

local function fits(width, height)
    return width <= MAX_SIDE and height <= MAX_SIDE and width * height <= MAX_PIXELS
end

-- Settings -------------------------------------------------------------------------------------------------------

local function show_scaled(scale)
    panel.scale = scale
    panel.width = side_text(panel.base_width * scale)
    panel.height = side_text(panel.base_height * scale)
end

local function apply_scale(scale)
    if fits(panel.base_width * scale, panel.base_height * scale) then
        show_scaled(scale)
    end
end

-- Twice the frame when that fits, else the frame itself.
local function default_png_scale()
    local scale = (panel.base_width * 2 <= MAX_SIDE and panel.base_height * 2 <= MAX_SIDE) and 2 or 1
    if panel.base_width * scale * panel.base_height * scale > MAX_PIXELS then
        scale = 1
    end
    return scale
end

local function show_base_size()
    panel.scale = nil
    panel.width = side_text(panel.base_width)
    panel.height = side_text(panel.base_height)
end

-- The size stays as it is: the user chose it, or the target gave it.
local function select_format(id)
    panel.format = id
end

-- The rate the fields offer for a timeline's: the timeline's own, as far as an export goes.
local function offered_rate(rate)
    return two_decimals(math.min(rate, MAX_FPS))
end

-- The whole of a timeline of `duration`, which the field shows to a hundredth and rounded up.
local function whole_timeline(duration)
    local seconds = (duration > 0 and duration or SHORTEST_RANGE) + 0.0
    return two_decimals(math.max(duration, SHORTEST_RANGE)), seconds
end

-- The range end the fields offer for a timeline of `duration`, as the field shows it and as the seconds it means: all
-- of the timeline, or as much of it from the start as one export of the format can write at the rate and size the
-- fields show. That part ends on a hundredth, rounded down.
local function offered_end(duration)
    if not RANGED[panel.format] then
        return whole_timeline(duration)
    end
    local fps = finite_number(panel.fps) or MAX_FPS
    local width, height = whole_number(panel.width) or MAX_SIDE, whole_number(panel.height) or MAX_SIDE
    local frames = math.min(MAX_FRAMES, math.floor(MAX_TOTAL_BYTES / (4 * math.max(width * height, 1))))
    local longest = math.floor(frames / fps * 100) / 100
    if duration > longest then
        return two_decimals(longest), longest
    end
    return whole_timeline(duration)
end

-- The field shows the offered end rounded, and stands for its exact seconds while it shows that text.
local function show_offered_end()
    panel.end_seconds, panel.offered_end_seconds = offered_end(panel.offered_duration)
    panel.offered_end_text = panel.end_seconds
end

local function offer_range(duration, fixed)
    panel.offered_duration = duration
    panel.fixed_duration = fixed
    panel.range_typed = false
    panel.start_seconds = "0"
    show_offered_end()
end

local function timeline_range(state)
    local timeline = state.timeline or {}
    if timeline.available == true then
        return tonumber(timeline.duration_seconds) or 5, tonumber(timeline.frames_per_second) or 60
    end
    return 5, 60
end

local function reset_for(state, target)
    if panel.target == target.key then
        return
    end
    panel.target = target.key
    if target.kind == "composition" and not ANIMATED[panel.format] then
        panel.format = "mp4"
    end
    local frame = target.project.frame or {}
    panel.base_width = math.max(1, math.floor((frame.max_x or 1) - (frame.min_x or 0)))
    panel.base_height = math.max(1, math.floor((frame.max_y or 1) - (frame.min_y or 0)))
    if panel.format == "png" then
        show_scaled(default_png_scale())
    else
        show_base_size()
    end
    local duration, rate = timeline_range(state)
    panel.fps = offered_rate(rate)
    offer_range(duration)
end

local function ray_tracing_offered(target)
    return target ~= nil and target.has_3d and RENDERED[panel.format] == true
end

-- The request the fields describe, or nothing while one of them is not valid. A range is sent as it was typed; a
-- composition refuses one that ends past its own end. The offered end, which the field shows rounded up to a
-- hundredth, is sent as the seconds it stands for.
local function validated(target)
    local width, height = whole_number(panel.width), whole_number(panel.height)
    if width == nil or height == nil or width < 1 or height < 1 or not fits(width, height) then
        return nil
    end
    local fps = finite_number(panel.fps)
    if fps == nil or fps <= 0 or fps > MAX_FPS then
        return nil
    end
    local start_seconds, end_seconds = finite_number(panel.start_seconds), finite_number(panel.end_seconds)
    if start_seconds == nil or end_seconds == nil or start_seconds < 0 then
        return nil
    end
    if panel.end_seconds == panel.offered_end_text then
        end_seconds = panel.offered_end_seconds
    end
    if end_seconds <= start_seconds then
        return nil
    end
    local tracing = panel.ray_tracing == true and ray_tracing_offered(target)
    local samples, bounces = 4, 3
    if tracing then
        samples, bounces = whole_number(panel.ray_samples), whole_number(panel.ray_bounces)
        if samples == nil or bounces == nil or samples < 1 or samples > MAX_SAMPLES or bounces < 1
            or bounces > MAX_BOUNCES then
            return nil
        end
    end
    return {
        format = panel.format,
        width = width,
        height = height,
        fps = fps,
        start_seconds = start_seconds,
        end_seconds = end_seconds,
        loop_playback = panel.loop_playback == true,
        ray_tracing = tracing,
        ray_samples = samples,
        ray_bounces = bounces,
        ray_denoise = panel.ray_denoise ~= false,
    }
end

-- Presets --------------------------------------------------------------------------------------------------------

local function trimmed_lower(text)
    return (tostring(text or ""):lower():gsub("^%s+", ""):gsub("%s+$", ""))
end

local function matching_presets(state)
    local query = trimmed_lower(panel.preset_query)
    local found = {}
    for _, preset in ipairs(state.export_presets or {}) do
        local haystack = string.format("%s %s %s %sx%s", preset.id, preset.name, preset.category,
            number_text(preset.width), number_text(preset.height)):lower()
        if query == "" or haystack:find(query, 1, true) ~= nil then
            found[#found + 1] = preset
        end
    end
    return found
end

local function apply_preset(state, preset)
    panel.width = number_text(preset.width)
    panel.height = number_text(preset.height)
    panel.fps = number_text(preset.fps)
    panel.scale = nil
    local fixed = tonumber(preset.fixed_duration_seconds)
    offer_range(fixed or (timeline_range(state)), fixed)
    panel.loop_playback = preset.supports_looping == true
end

-- Views ----------------------------------------------------------------------------------------------------------

local function status_of(state)
    return state.export or { state = "idle" }
end

local function is_running(state)
    return status_of(state).state == "running"
end

local function progress_value(status)
    local total = tonumber(status.total_frames) or 0
    if total <= 0 then
        return 0
    end
    local done = (tonumber(status.completed_frames) or 0) + (tonumber(status.current_frame_progress) or 0)
    return math.min(1, done / total)
end

local function preset_controls(state, running)
    local presets = matching_presets(state)
    return {
        ui.hstack({
            ui.text_field("preset_search", {
                label = "Search export presets",
                value = panel.preset_query,
                placeholder = "Search delivery presets",
                search = true,
                enabled = not running,
                on_change = function(_, response)
                    if response.text ~= nil then
                        panel.preset_query = response.text
                    end
                end,
            }):frame(nil, theme.size.control_height):flex(1, 1, 0),
        }),
        ui.virtual_list("preset_list", presets, {
            item_extent = theme.size.control_height + theme.spacing.hairline,
            key = "id",
            overscan = 2,
            style = { frame = { height = PRESET_LIST_HEIGHT }, clip = true },
        }, function(preset)
            return ui.button("apply", {
                text = string.format("%s  %sx%s @ %sfps", preset.name, number_text(preset.width),
                    number_text(preset.height), number_text(preset.fps)),
                quiet = true,
                enabled = not running and (tonumber(preset.width) or 0) * (tonumber(preset.height) or 0) <= MAX_PIXELS,
                on_click = function(current)
                    apply_preset(current, preset)
                end,
            }):frame(nil, theme.size.control_height):justify("start")
        end),
    }
end

local function format_control(state, target, running)
    local options = target.kind == "composition" and COMPOSITION_FORMATS or FORMATS
    return controls.segmented(state, "format", options, panel.format, select_format,
        { height = theme.size.control_height, enabled = not running, basis = "caption" })
end

local function scale_row(state, running)
    local buttons = {}
    for _, scale in ipairs(SCALES) do
        buttons[#buttons + 1] = ui.scope(tostring(scale), function()
            local selected = panel.scale == scale
            return ui.button("scale", {
                text = string.format("%dx", scale),
                selected = selected,
                announces = "checked",
                style = theme.segment_button_style(state, selected),
                enabled = not running and fits(panel.base_width * scale, panel.base_height * scale),
                on_click = function()
                    apply_scale(scale)
                end,
            }):frame(SCALE_WIDTH, theme.size.control_height):padding(0):justify("center")
        end)
    end
    return ui.hstack({ ui.label("PNG scale"):flex(1, 1, 100), ui.hstack(buttons, { gap = theme.spacing.xs }) },
        { align = "center", gap = theme.spacing.sm })
end

local function number_field(id, label, clears_scale)
    local function keep(_, response)
        if response.text == nil or response.text == panel[id] then
            return
        end
        panel[id] = response.text
        if clears_scale then
            panel.scale = nil
        end
        if id == "start_seconds" or id == "end_seconds" then
            panel.range_typed = true
        end
    end
    return ui.hstack({
        ui.label(label):flex(1, 1, 100),
        ui.text_field(id, { label = label, value = panel[id], on_change = keep, on_commit = keep })
            :frame(FIELD_WIDTH, theme.size.control_height),
    }, { align = "center", gap = theme.spacing.sm })
end

local function checkbox(state, id, label, enabled)
    return ui.checkbox(id, {
        label = label,
        style = theme.checkbox_style(state),
        checked = panel[id] == true,
        enabled = enabled,
        on_change = function(_, response)
            if response.checked ~= nil then
                panel[id] = response.checked == true
            end
        end,
    })
end

local function ray_tracing_controls(state, colors, running)
    return {
        ui.separator(),
        checkbox(state, "ray_tracing", "Ray traced rendering", not running),
        ui.when(panel.ray_tracing == true, function()
            return ui.vstack({
                number_field("ray_samples", "Samples"),
                number_field("ray_bounces", "Light bounces"),
                ui.label("4 samples / 3 bounces is recommended for animation; increase samples for final stills.")
                    :foreground(colors.text_secondary),
                checkbox(state, "ray_denoise", "Denoise", not running),
            }, { gap = theme.spacing.sm })
        end),
    }
end

-- The slider is a progress, which nothing sets; drawn as a disabled one, with its value bar and knob in the accent
-- colour, it looks like a progress bar.
local function running_status(state, status, colors)
    local stage = status.stage
    if stage == nil or stage == "" then
        stage = "render"
    end
    local detail = ""
    local within = tonumber(status.current_frame_progress) or 0
    if within > 0 and within < 1 then
        detail = string.format(i18n.t(state, "export_frame_share"), math.floor(within * 100 + 0.5))
    end
    return {
        ui.verbatim(string.format(i18n.t(state, "export_running"), i18n.ui(stage),
            math.tointeger(status.completed_frames or 0) or 0, math.tointeger(status.total_frames or 0) or 0, detail)),
        ui.hstack({
            ui.slider("progress", {
                label = "Export progress",
                value = progress_value(status),
                min = 0,
                max = 1,
                step = 0.001,
                enabled = false,
                progress = true,
                style = { background = colors.accent, foreground = colors.accent },
            }):frame(nil, theme.size.control_height):flex(1, 1, 0),
        }),
    }
end

-- Whether the status was made for this target: an outcome and its warnings belong to what was exported.
local function status_is_for(status, target)
    return status.project ~= nil and status.project == target.project.id
        and (status.composition == true) == (target.kind == "composition")
end

-- Names the target of an export that runs for another one, since only one export runs at a time: a project of
-- this document by its name now, one of a document since closed by the name it had.
local function other_target_line(state, status, colors)
    local project = status.project ~= nil and find_project(state, status.project) or nil
    local name = project ~= nil and project.name or status.closed_project_name or ""
    local key = status.composition == true and "exporting_composition" or "exporting_project"
    return ui.label(string.format(i18n.t(state, key), name)):foreground(colors.text_secondary)
end

-- A rate shown without trailing zeros, to a tenth: 40, 39.6.
local function rate_text(rate)
    local text = string.format("%.1f", tonumber(rate) or 0)
    return (text:gsub("%.0$", ""))
end

-- Outcomes are broken into lines of the window's width: a long path or error would otherwise widen the settings
-- beyond the window and push the fields out of sight.
local function outcome_rows(state, status, colors, text_width)
    local function message_or(fallback)
        local message = status.message ~= nil and status.message ~= "" and status.message or fallback
        return ui.verbatim(controls.wrapped_text(message, text_width))
    end
    local function verbatim(text)
        return ui.verbatim(controls.wrapped_verbatim(text, text_width))
    end
    if status.state == "finished" then
        local rows = {
            -- A success in its own colour: the accent's orange stands too near the red of a failure.
            message_or("Export completed"):foreground(colors.success),
            verbatim(status.destination):foreground(colors.text_secondary),
        }
        if status.rate_written ~= nil then
            local line = string.format(i18n.t(state, "slower_rate"), rate_text(status.rate_written),
                rate_text(status.rate_asked))
            rows[#rows + 1] = verbatim(line):foreground(colors.warning)
        end
        for _, warning in ipairs(status.warnings or {}) do
            rows[#rows + 1] = ui.verbatim(controls.wrapped_text(warning, text_width)):foreground(colors.warning)
        end
        return rows
    end
    if status.state == "failed" or status.state == "cancelled" then
        return {
            message_or("Export failed"):foreground(colors.danger),
            verbatim(status.diagnostic_code):foreground(colors.text_secondary),
        }
    end
    return nil
end

-- The outcome is told to a screen reader as it appears, whole; the running stage and count only restate the progress
-- bar, and are not.
local function outcome_view(state, status, colors, text_width, own)
    if own then
        return outcome_rows(state, status, colors, text_width)
    end
    -- An export that still ran when its document was closed was followed here: its end is told too, under its name.
    local rows = status.closed_project_name ~= nil and outcome_rows(state, status, colors, text_width) or nil
    if rows ~= nil then
        local key = status.composition == true and "export_of_composition" or "export_of_project"
        table.insert(rows, 1, ui.label(string.format(i18n.t(state, key), status.closed_project_name))
            :foreground(colors.text_secondary))
    end
    return rows
end

local function status_view(state, target, colors, text_width)
    local status = status_of(state)
    local own = status_is_for(status, target)
    if status.state == "running" then
        local rows = running_status(state, status, colors)
        if not own and (status.project ~= nil or status.closed_project_name ~= nil) then
            table.insert(rows, 1, other_target_line(state, status, colors))
        end
        return rows
    end
    local rows = outcome_view(state, status, colors, text_width, own)
    return rows ~= nil and ui.vstack(rows, { gap = theme.spacing.sm }):notice() or nil
end

local function settings_view(state, target, colors, running, text_width)
    if not ray_tracing_offered(target) then
        panel.ray_tracing = false
    end
    return ui.vstack({
        preset_controls(state, running),
        ui.separator(),
        format_control(state, target, running),
        ui.when(panel.format == "png", function()
            return scale_row(state, running)
        end),
        number_field("width", "Width", true),
        number_field("height", "Height", true),
        number_field("fps", "FPS"),
        number_field("start_seconds", "Range start"),
        number_field("end_seconds", "Range end"),
        ui.when(ray_tracing_offered(target), function()
            return ray_tracing_controls(state, colors, running)
        end),
        ui.when(panel.format == "gif", function()
            return checkbox(state, "loop_playback", "Loop GIF", true)
        end),
        status_view(state, target, colors, text_width),
    }, { gap = theme.spacing.sm, padding = { top = 0, right = SETTINGS_INSET, bottom = 0, left = 0 } })
end

local function actions_row(state, target, running)
    local settings = validated(target)
    local can_start = settings ~= nil and not running
    local composition = target.kind == "composition"
    local buttons = { ui.spacer() }
    if running then
        buttons[#buttons + 1] = ui.button("cancel", { text = "Cancel", on_click = intent.cancel_export })
            :frame(nil, theme.size.control_height):justify("center")
    end
    buttons[#buttons + 1] = ui.button("start", {
        icon = icons.export,
        text = composition and "Export composition..." or "Export...",
        highlighted = true,
        enabled = can_start,
        style = theme.accent_style(theme.colors(state), can_start),
        on_click = function(current)
            local now = target_of(current)
            local request = now ~= nil and validated(now) or nil
            if request == nil or is_running(current) then
                return nil
            end
            return intent.start_export(request)
        end,
    }):frame(nil, theme.size.control_height):justify("center")
    return ui.hstack(buttons, { align = "center", gap = theme.spacing.sm })
end

function export.has_target(state)
    return target_of(state) ~= nil
end

function export.open(state)
    if state == nil or export.has_target(state) then
        panel.is_open = true
    end
end

function export.overlay(state)
    if state ~= nil and state.open_export == true then
        export.open(state)
    end
    if not panel.is_open then
        return nil
    end
    local target = target_of(state)
    if target == nil then
        return nil
    end
    reset_for(state, target)
    -- An offered range follows the timeline as it is edited, and the format, size and rate chosen since.
    if not panel.range_typed then
        if panel.fixed_duration == nil then
            panel.offered_duration = (timeline_range(state))
        end
        show_offered_end()
    end
    local colors = theme.colors(state)
    local running = is_running(state)
    return controls.floating_window(state, "export", {
        title = target.kind == "composition" and "Export composition" or "Export project",
        icon = icons.export,
        width = 520,
        height = 600,
        min_width = 420,
        min_height = 420,
        default_button = "export.start",
        on_close = function()
            panel.is_open = false
        end,
    }, function(window)
        local text_width = window.width - 2 * theme.spacing.md - SETTINGS_INSET
        return {
            ui.scroll("settings", settings_view(state, target, colors, running, text_width), {
                axis = "vertical",
                indicator = theme.scroll_indicator(colors),
                style = { flex = { grow = 1, shrink = 1, basis = 0 }, clip = true },
            }),
            ui.separator(),
            actions_row(state, target, running),
        }
    end)
end

function export.toolbar_button(state)
    local target = target_of(state)
    local colors = theme.colors(state)
    local tooltip = "Select a project or composition to export"
    -- Greyed while there is nothing to export, as other buttons that cannot be pressed are.
    local style = { foreground = colors.text_disabled }
    if target ~= nil then
        tooltip = target.kind == "composition" and "Export selected composition" or "Export selected project"
        style = {
            background = colors.accent,
            foreground = DARK_TEXT,
            border = { width = 1, color = colors.accent },
            corner_radius = theme.radius.control,
        }
    end
    return ui.scope("shell", function()
        return ui.button("top_export", {
            icon = icons.export,
            text = "Export",
            enabled = target ~= nil,
            tooltip = tooltip,
            style = style,
            on_click = function(current)
                export.open(current)
            end,
        }):frame(BUTTON_WIDTH, theme.size.control_height):justify("center"):corner_radius(theme.radius.control)
    end)
end

return export
