-- The timeline panel: the transport header with its ruler and zoom, the rows of the active project's clips and
-- media, the bar of selected keyframes, and the read-only chain of a composition. The animation inspector beside it
-- shares its selection and view.

local bars = require("toolbar.timeline.bars")
local inspector = require("toolbar.timeline.inspector")
local intent = require("intent")
local model = require("toolbar.timeline.model")
local scene_lookup = require("toolbar.scene_lookup")
local rows = require("toolbar.timeline.rows")
local selection = require("toolbar.timeline.selection")
local ui = require("ui")
local controls = require("ui.components")
local i18n = require("ui.i18n")
local icons = require("ui.icons")
local theme = require("ui.theme")

local timeline = {}

local HEADER_HEIGHT = 42
local RATE_WIDTH = 44
local ZOOM_STEP_FRAMES = 3
local ZOOM_STEP_FRACTION = 0.05
local ACTION_SIZE = 24
-- Seconds between labelled ticks, the first that leaves a label this much room on the ruler.
local MAJOR_STEPS = { 1, 2, 5, 10, 30, 60 }
local MIN_LABEL_ROOM = 36
local DEFAULT_VIEWPORT_WIDTH = 1280

local function indicator(state)
    return { width = 4, inset = 3, min_thumb_length = 24, color = theme.colors(state).scroll_indicator }
end

local function next_rate(rate)
    if rate < 0.75 then
        return 1
    end
    if rate < 1.5 then
        return 2
    end
    return 0.5
end

-- The snapshot's clips by handle, remembered while the clips' tables stay the same.
local remembered_handles = { clips = nil, by_handle = {} }

local function clips_by_handle_of(data)
    local clips = data.clips or {}
    local meta = getmetatable(clips)
    local find = type(meta) == "table" and rawget(meta, "find") or nil
    if find ~= nil then
        -- The snapshot's list finds a clip by its handle, so a long timeline is not walked for the few looked up; a
        -- new list is one whose clips changed.
        if remembered_handles.clips == clips then
            return remembered_handles.by_handle
        end
        local by_handle = setmetatable({}, { __index = function(found, handle)
            local clip = find(clips, handle)
            if clip ~= nil then
                rawset(found, handle, clip)
            end
            return clip
        end })
        remembered_handles = { clips = clips, by_handle = by_handle }
        return by_handle
    end
    if scene_lookup.same_elements(remembered_handles.clips, clips) then
        return remembered_handles.by_handle
    end
    local by_handle = {}
    for _, clip in ipairs(clips) do
        if clip.animation ~= nil then
            by_handle[clip.animation] = clip
        end
    end
    remembered_handles = { clips = clips, by_handle = by_handle }
    return by_handle
end

-- The context of one frame: the snapshot's clips by handle and what the rows need to build their intents.
local function frame_context(data)
    local clips_by_handle, keyframes = clips_by_handle_of(data), {}
    model.reconcile(clips_by_handle, function(key)
        if keyframes[key] == nil then
            local animation, track, keyframe = key:match("^(.-)|(.-)|(.*)$")
            local found = false
            for _, candidate in ipairs((clips_by_handle[animation] or {}).tracks or {}) do
                if candidate.track == track then
                    for _, entry in ipairs(candidate.keyframes or {}) do
                        found = found or entry.keyframe == keyframe
                    end
                end
            end
            keyframes[key] = found
        end
        return keyframes[key]
    end)
    return {
        timeline = data,
        clips_by_handle = clips_by_handle,
        read_only = data.composition == true,
        drop_targets = {},
        clip_properties = inspector.clip_properties,
    }
end

-- Header --------------------------------------------------------------------------------------------------------

local function action_button(state, id, icon, tooltip, enabled, make)
    return ui.button(id, { icon = icon, tooltip = tooltip, quiet = true, enabled = enabled,
        style = theme.quiet_button_style(state, enabled), on_click = make }):frame(ACTION_SIZE, ACTION_SIZE):padding(0)
end

local function clip_actions(state, context)
    local data = context.timeline
    local handles = model.selected_handles()
    local editable = not context.read_only
    local some = editable and #handles > 0
    local project = data.project
    return controls.popover(state, "timeline_actions", function(open, toggle)
        return ui.button("trigger", { icon = icons.sliders, tooltip = "Timeline actions", quiet = true,
            highlighted = open,
            style = theme.icon_button_style(state, open), on_click = function(_, response)
                return toggle(response)
            end }):frame(theme.size.control_height, theme.size.control_height):padding(0)
    end, function(close)
        local function run(make)
            return function()
                close()
                return make()
            end
        end
        return ui.hstack({
            action_button(state, "copy_clips", icons.copy, "Copy selected animations", some, run(function()
                return intent.copy_animation_clips(project, handles)
            end)),
            action_button(state, "cut_clips", icons.scissors, "Cut selected animations", some, run(function()
                model.forget(handles)
                return intent.cut_animation_clips(project, handles)
            end)),
            action_button(state, "paste_clips", icons.clipboard, "Paste animations at the playhead", editable,
                run(function()
                    return intent.paste_animation_clips(project)
                end)),
            action_button(state, "duplicate_clips", icons.duplicate, "Duplicate selected animations", some,
                run(function()
                    return intent.duplicate_animation_clips(project, handles)
                end)),
            action_button(state, "delete_clips", icons.trash, "Delete selected animations", some, run(function()
                model.forget(handles)
                return intent.remove_animation_clips(project, handles)
            end)),
            ui.when(#handles >= 2, function()
                return action_button(state, "group", icons.group, "Group selected animations", editable, run(function()
                    local source = {}
                    for index = 1, #handles - 1 do
                        source[index] = handles[index]
                    end
                    return intent.group_animation_clips(project, source, { handles[#handles] })
                end))
            end),
        }, { gap = theme.spacing.xs, align = "center" })
    end, { width = theme.size.control_height, height = theme.size.control_height,
        menu_width = #handles > 1 and 184 or 156, menu_height = 40, portal = true })
end

-- The ends of every clip and media track, remembered while their tables stay the same.
local remembered_end = { clips = nil, media = nil, seconds = 0 }

local function latest_end(data)
    local clips, media = data.clips or {}, data.media_tracks or {}
    if scene_lookup.same_elements(remembered_end.clips, clips)
        and scene_lookup.same_elements(remembered_end.media, media) then
        return remembered_end.seconds
    end
    -- The snapshot gives a project's latest clip end, so that a long timeline is not read through for it.
    local latest = model.number(data.clips_end_seconds, 0)
    if data.clips_end_seconds == nil then
        for _, clip in ipairs(clips) do
            latest = math.max(latest, model.number(clip.end_seconds, 0))
        end
    end
    for _, track in ipairs(media) do
        local duration = math.max(0, model.number(track.duration_seconds, 0))
        latest = math.max(latest, model.number(track.start_seconds, 0) + duration)
    end
    remembered_end = { clips = clips, media = media, seconds = latest }
    return latest
end

-- The least duration the handle may take: a frame, and the end of every clip and media track.
local function duration_floor(data)
    return math.min(math.max(model.frame(data), latest_end(data)), model.MAX_TIME)
end

-- About how wide the ruler is: the window less the column beside the timeline, the panel's insets and the
-- timeline's own columns.
local function ruler_width(state)
    local width = ((state.viewport or {}).width) or DEFAULT_VIEWPORT_WIDTH
    local beside = math.max(240, math.min(340, 0.24 * width))
    local insets = 3 * theme.size.dock_panel_inset + theme.size.dock_divider_width
    return width - beside - insets - rows.LABEL_WIDTH - rows.trailing_width(state.timeline) - 2 * theme.spacing.sm
        - 2 * theme.spacing.xs
end

function timeline.major_step(span, width)
    for _, step in ipairs(MAJOR_STEPS) do
        if width / (span / step) >= MIN_LABEL_ROOM then
            return step
        end
    end
    return MAJOR_STEPS[#MAJOR_STEPS]
end

local function ruler(state, context)
    local data = context.timeline
    local view = model.view(data)
    local frame = model.frame(data)
    local navigation = model.navigation(data)
    local floor = duration_floor(data)
    -- The handle stands at the length that plays, even where content, as a file may hold it, runs on past it: then
    -- it cannot be shortened, and lengthening it makes it at least as long as its content.
    local duration = not context.read_only and model.duration(data) or nil
    local overrun = duration ~= nil and duration < floor
    return ui.timeline_ruler("playhead", {
        label = "Timeline playhead",
        value = model.clamp(model.number(data.time_seconds, 0), view.start, view["end"]),
        min = view.start,
        max = view["end"],
        step = frame,
        major_step = timeline.major_step(view["end"] - view.start, ruler_width(state)),
        minor_divisions = 5,
        duration = duration,
        duration_min = overrun and duration or floor,
        duration_max = model.MAX_TIME,
        on_change = function(_, response)
            if response.item == "duration" then
                if response.value == nil or context.read_only then
                    return nil
                end
                local frames = math.floor(response.value / frame + 0.5)
                if overrun and frames * frame <= duration then
                    return nil
                end
                local seconds = model.clamp(frames * frame, floor, model.MAX_TIME)
                if seconds > view["end"] then
                    model.scroll_to(data, view.start + (seconds - view["end"]))
                end
                return intent.set_timeline_duration(data.project, seconds)
            end
            if response.value == nil then
                return nil
            end
            return intent.set_playhead(response.value)
        end,
        on_commit = function(_, response)
            if response.item == "duration" then
                return intent.commit_edit()
            end
        end,
        on_scroll = navigation.on_scroll,
        on_zoom = navigation.on_zoom,
    }):frame(nil, HEADER_HEIGHT - 6):flex(1, 1, 0)
end

local function zoom_control(data)
    local minimum, maximum = model.spans(data)
    local view = model.view(data)
    local span = view["end"] - view.start
    local level = maximum > minimum and (maximum - span) / (maximum - minimum) or 0
    local step = math.max(ZOOM_STEP_FRAMES * model.frame(data), ZOOM_STEP_FRACTION * (maximum - minimum))
    local size = theme.size.control_height
    return ui.scope("timeline_zoom", function()
        return ui.hstack({
            ui.button("decrease", { icon = icons.magnifying_glass_minus, tooltip = "Zoom out", quiet = true,
                on_click = function()
                    model.set_span(data, math.min(maximum, span + step))
                end }):frame(size, size):padding(0),
            ui.slider("level", { label = "Timeline zoom", value = model.clamp(level, 0, 1), min = 0, max = 1,
                step = 0.01, tooltip = "Drag to resize the timeline precisely", on_change = function(_, response)
                    if response.value ~= nil then
                        model.set_span(data, maximum - (maximum - minimum) * model.clamp(response.value, 0, 1))
                    end
                end }):frame(72, size),
            ui.button("increase", { icon = icons.magnifying_glass_plus, tooltip = "Zoom in", quiet = true,
                on_click = function()
                    model.set_span(data, math.max(minimum, span - step))
                end }):frame(size, size):padding(0),
        }, { gap = 2, align = "center", frame = { width = rows.trailing_width(data) },
            flex = { grow = 0, shrink = 0, basis = rows.trailing_width(data) } })
    end)
end

local function header(state, context)
    local data = context.timeline
    local colors = theme.colors(state)
    local size = theme.size.control_height
    local playing = data.playing == true
    local looping = data.playback == "loop"
    local rate = model.number(data.playback_rate, 1)
    local title = data.composition and "Composition" or i18n.t(state, "timeline")
    -- A composition's looping and rate are its projects' own: greyed, as every control that cannot be used is.
    local loop_style = theme.icon_button_style(state, looping)
    if context.read_only then
        loop_style.foreground = colors.text_disabled
    end
    local bar = ui.hstack({
        ui.hstack({
            ui.label(title):foreground(colors.text),
            ui.spacer(),
            ui.button("play", { icon = playing and icons.pause or icons.play, tooltip = playing and "Pause" or "Play",
                quiet = true, on_click = intent.toggle_playback }):frame(size, size):padding(0),
            ui.button("loop", { icon = icons["repeat"], tooltip = "Loop playback", quiet = true, selected = looping,
                enabled = not context.read_only, style = loop_style, on_click = function()
                    return intent.set_looping(not looping)
                end }):frame(size, size):padding(0),
            ui.button("playback_rate", { text = string.format("%.1fx", rate), tooltip = "Playback rate", quiet = true,
                enabled = not context.read_only, style = theme.quiet_button_style(state, not context.read_only),
                on_click = function()
                    return intent.set_playback_rate(next_rate(rate))
                end }):frame(RATE_WIDTH, size):padding(0):justify("center"),
            clip_actions(state, context),
        }, { gap = 2, align = "center", frame = { width = rows.LABEL_WIDTH },
            flex = { grow = 0, shrink = 0, basis = rows.LABEL_WIDTH } }),
        ruler(state, context),
        zoom_control(data),
    }, {
        gap = theme.spacing.xs,
        align = "center",
        padding = { x = theme.spacing.sm, y = 0 },
        frame = { height = HEADER_HEIGHT },
        flex = { grow = 0, shrink = 0, basis = HEADER_HEIGHT },
        background = colors.timeline_header,
    })
    bar.style.corner_radii = theme.top_corner_radii()
    return bar
end

-- Keyframe selection ----------------------------------------------------------------------------------------------

local selected_keyframes = selection.entries

local function keyframe_bar(state, context)
    local entries = selected_keyframes(context)
    if #entries < 2 then
        return nil
    end
    local data = context.timeline
    local colors = theme.colors(state)
    local frame = model.frame(data)
    local first, last = entries[1].time, entries[#entries].time
    local function edits_for(map)
        local edits = {}
        for _, entry in ipairs(entries) do
            local clip = entry.clip
            local time = model.clamp(map(entry.time), model.number(clip.start_seconds, 0),
                model.number(clip.end_seconds, 0))
            edits[#edits + 1] = { animation = entry.animation, track = entry.track, keyframe = entry.keyframe,
                time_seconds = time }
        end
        return intent.set_keyframes_time(data.project, edits)
    end
    return ui.scope("keyframe_selection", function()
        local middle
        if last - first >= frame then
            middle = bars.bar(state, data, "selection_range", {
                label = "Selected keyframe range",
                tooltip = "Drag to move; drag either edge to scale selected keyframes",
                start = first, ["end"] = last,
                on_change = function(_, response)
                    if response.range == nil then
                        return nil
                    end
                    local start, finish = response.range.start, response.range["end"]
                    if response.item == "start" then
                        local factor = (last - start) / (last - first)
                        return edits_for(function(time) return last - (last - time) * factor end)
                    elseif response.item == "end" then
                        local factor = (finish - first) / (last - first)
                        return edits_for(function(time) return first + (time - first) * factor end)
                    end
                    return edits_for(function(time) return time + (start - first) end)
                end,
                on_commit = function()
                    return intent.commit_edit()
                end,
            })
        else
            middle = ui.label(model.seconds(first)):foreground(colors.text_secondary):flex(1, 1, 0)
        end
        return ui.hstack({
            ui.hstack({
                ui.label(i18n.count(#entries, "keyframes")):foreground(colors.text),
                ui.spacer(),
                ui.button("delete", { icon = icons.trash, tooltip = "Delete selected keyframes", quiet = true,
                    on_click = function()
                        local list = {}
                        for index, entry in ipairs(entries) do
                            list[index] = { animation = entry.animation, track = entry.track,
                                keyframe = entry.keyframe }
                        end
                        model.clear_keyframes()
                        return intent.remove_keyframes(data.project, list)
                    end }):frame(22, 22):padding(0),
            }, { align = "center", frame = { width = rows.LABEL_WIDTH },
                flex = { grow = 0, shrink = 0, basis = rows.LABEL_WIDTH } }),
            middle,
            ui.hstack({ ui.button("clear", { icon = icons.x, tooltip = "Clear keyframe selection", quiet = true,
                on_click = function()
                    model.clear_keyframes()
                end }):frame(22, 22):padding(0) }, { justify = "end", frame = { width = rows.trailing_width(data) },
                flex = { grow = 0, shrink = 0, basis = rows.trailing_width(data) } }),
        }, { gap = theme.spacing.xs, align = "center", padding = { x = theme.spacing.sm, y = 0 },
            frame = { height = rows.ROW_HEIGHT }, flex = { grow = 0, shrink = 0, basis = rows.ROW_HEIGHT },
            background = colors.control })
    end)
end

-- Body ----------------------------------------------------------------------------------------------------------

local function empty_text(state, text)
    return ui.label(text):foreground(theme.colors(state).text_secondary):padding(theme.spacing.md)
end

local function composition_rows(state, context)
    local data = context.timeline
    local colors = theme.colors(state)
    local view = model.view(data)
    local frame = model.frame(data)
    return ui.virtual_list("composition_rows", data.projects or {}, {
        item_extent = rows.ROW_HEIGHT, key = "id", overscan = 5, indicator = indicator(state),
        style = { flex = { grow = 1, shrink = 1, basis = 0 }, clip = true },
    }, function(project)
        local start = math.max(view.start, model.number(project.offset_seconds, 0))
        local finish = math.min(view["end"], model.number(project.end_seconds, 0))
        local bar = ui.spacer()
        if finish - start >= frame then
            bar = bars.bar(state, data, "range", { label = ui.single_line(project.name),
                tooltip = "Complete project animation", start = start, ["end"] = finish, enabled = false })
        end
        return ui.hstack({
            ui.hstack({ ui.label(icons.rectangle):foreground(colors.text_secondary),
                ui.verbatim(ui.single_line(project.name)):foreground(colors.text) },
                { gap = theme.spacing.xs, align = "center", frame = { width = rows.LABEL_WIDTH },
                    flex = { grow = 0, shrink = 0, basis = rows.LABEL_WIDTH } }),
            bar,
            ui.hstack({ ui.label("Read only"):foreground(colors.text_disabled) }, { justify = "end",
                frame = { width = rows.trailing_width(data) },
                flex = { grow = 0, shrink = 0, basis = rows.trailing_width(data) } }),
        }, { gap = theme.spacing.xs, align = "center", padding = { x = theme.spacing.sm, y = 0 },
            frame = { height = rows.ROW_HEIGHT } })
    end)
end

local function clip_rows(state, context)
    local list = rows.build(context.timeline)
    if #list == 0 then
        return empty_text(state, "No animations or media in this project")
    end
    local clear = ui.button("clear_selection", { text = " ", quiet = true, pointer_only = true,
        tooltip = "Clear animation selection",
        style = { background = theme.colors(state).transparent }, on_click = function()
            model.clear_selection()
        end })
    -- Under the rows, so that only the empty space clears the selection.
    clear:flex(1, 1, 0)
    local virtual = ui.virtual_list("clips", list, {
        item_extent = rows.ROW_HEIGHT, key = "id", overscan = 5, indicator = indicator(state),
        style = { flex = { grow = 1, shrink = 1, basis = 0 }, clip = true },
    }, function(row)
        return rows.view(state, context, row)
    end)
    return ui.zstack({ clear, virtual }, { flex = { grow = 1, shrink = 1, basis = 0 }, clip = true })
end

function timeline.view(state)
    local data = state.timeline or {}
    if data.available ~= true then
        return ui.vstack({
            ui.label("Timeline"):foreground(theme.colors(state).text),
            ui.label("Select a project to use the timeline"):foreground(theme.colors(state).text_secondary),
        }, { gap = theme.spacing.sm, padding = theme.spacing.md })
    end
    local context = frame_context(data)
    return ui.scope("timeline", function()
        local body
        if context.read_only then
            body = composition_rows(state, context)
        else
            body = clip_rows(state, context)
        end
        return ui.vstack({ header(state, context), keyframe_bar(state, context), body },
            { gap = 0, flex = { grow = 1, shrink = 1, basis = 0 } })
    end)
end

function timeline.inspector(state)
    local data = state.timeline or {}
    if data.available ~= true or data.composition == true then
        return nil
    end
    return inspector.view(state, frame_context(data))
end

function timeline.motion_preset_selection(state)
    local data = state.timeline or {}
    local handles = model.selected_handles()
    if data.project == nil or #handles == 0 then
        return nil
    end
    return { project = data.project, animations = handles }
end

return timeline
