-- The keyframe lanes of the inspected clip, one per track, and the editor of the selected keyframe: its value,
-- easing, curve and steps.

local intent = require("intent")
local labels = require("toolbar.timeline.labels")
local model = require("toolbar.timeline.model")
local rows = require("toolbar.properties.rows")
local selection = require("toolbar.timeline.selection")
local ui = require("ui")
local i18n = require("ui.i18n")
local controls = require("ui.components")
local icons = require("ui.icons")
local theme = require("ui.theme")

local lanes = {}

local CURVE_WIDTH, CURVE_HEIGHT = 240, 104
local SLIDER_BASIS = 120
local CHANNEL_WIDTH = 72
-- The inspector's edges and the editor's indent.
local INSPECTOR_EDGES = 44
local TOOL_SIZE = 22
-- What a button's own padding takes of its width beside its caption.
local CAPTION_INSET = 8

local blends = {
    { id = "replace", label = "R", tooltip = "Replace blend", width = 22 },
    { id = "add", label = "+", tooltip = "Add blend", width = 22 },
    { id = "multiply", label = "x", tooltip = "Multiply blend", width = 22 },
}

-- Handles of the keyframes inside the visible range only: the lane accepts no handle outside it.
function lanes.handles(clip, track, view)
    local handles = {}
    for _, keyframe in ipairs(track.keyframes or {}) do
        local time = model.number(keyframe.time_seconds, 0)
        if keyframe.keyframe ~= nil and time >= view.start and time <= view["end"] then
            handles[#handles + 1] = { id = keyframe.keyframe, value = time,
                selected = model.selected.keyframes[model.keyframe_key(clip.animation, track.track,
                    keyframe.keyframe)] == true }
        end
    end
    return handles
end

local function find_keyframe(track, id)
    for index, keyframe in ipairs(track.keyframes or {}) do
        if keyframe.keyframe == id then
            return keyframe, index
        end
    end
end

local function select_keyframe(clip, track, id, shift)
    local key = model.keyframe_key(clip.animation, track.track, id)
    if not shift then
        model.selected.keyframes = {}
    end
    model.selected.keyframes[key] = true
    model.selected.keyframe = { animation = clip.animation, track = track.track, keyframe = id }
    model.selected.track = track.track
end

local function can_add(data, clip, track)
    local playhead = model.number(data.time_seconds, 0)
    local start, finish = model.number(clip.start_seconds, 0), model.number(clip.end_seconds, 0)
    if playhead < start or playhead > finish then
        return false
    end
    local half = model.frame(data) / 2
    for _, keyframe in ipairs(track.keyframes or {}) do
        if math.abs(model.number(keyframe.time_seconds, 0) - playhead) < half then
            return false
        end
    end
    return true
end

-- The room beside a lane's tools for its property's name.
local function header_room(state, track)
    local tools = TOOL_SIZE + theme.spacing.xs
    if labels.track_blendable(track) then
        tools = tools + #blends * TOOL_SIZE + theme.spacing.xs
    end
    return controls.right_column_width(state) - INSPECTOR_EDGES - tools - CAPTION_INSET
end

local function lane_header(state, context, clip, track)
    local data = context.timeline
    local project = data.project
    local colors = theme.colors(state)
    -- A name too long for the line beside the tools breaks between its words, as the labels of the rows above do,
    -- and one word too long for it puts the tools on a line of their own under it.
    local room = header_room(state, track)
    local label, need = labels.property(track.property), 0
    if not rows.fits(label, room) then
        label, need = rows.broken_words(label, room)
    end
    local source = ui.id("property")
    context.drop_targets[source] = track
    local name = ui.button("property", { text = label, quiet = true, draggable = true, droppable = true,
        tooltip = "Drag to reorder this property lane", style = theme.row_button_style(state, false),
        on_drop = function(_, response)
            local target = context.drop_targets[response.drop_target or ""]
            if target == nil or target == track or target.track == nil then
                return nil
            end
            local before = target.track
            if response.drop_placement == "after" then
                before = nil
                for index, candidate in ipairs(clip.tracks) do
                    if candidate.track == target.track then
                        before = (clip.tracks[index + 1] or {}).track
                    end
                end
            end
            return intent.reorder_animation_track(project, clip.animation, track.track, before)
        end }):frame({ min_height = TOOL_SIZE }):foreground(colors.text)
    local tools = {
        ui.when(labels.track_blendable(track), function()
            return controls.segmented(state, "blend", blends, track.blend or "replace", function(id)
                return intent.set_animation_track_blend(project, clip.animation, track.track, id)
            end, { height = 22 })
        end),
        ui.button("add", { icon = icons.plus, tooltip = "Add keyframe at playhead", quiet = true,
            enabled = can_add(data, clip, track), style = theme.quiet_button_style(state, can_add(data, clip, track)),
            on_click = function()
                return intent.add_keyframe(project, clip.animation, track.track, model.number(data.time_seconds, 0))
            end }):frame(TOOL_SIZE, TOOL_SIZE):padding(0),
    }
    local line = { gap = theme.spacing.xs, align = "center", frame = { min_height = 26 } }
    if need > room then
        return ui.vstack({ name, ui.hstack({ ui.spacer(), tools }, line) }, { gap = 0, align = "stretch" })
    end
    return ui.hstack({ name:flex(1, 1, 0), tools }, line)
end

local function lane_widget(context, clip, track)
    local data = context.timeline
    local project = data.project
    local view = model.view(data)
    local handles = lanes.handles(clip, track, view)
    if #handles == 0 then
        return ui.spacer()
    end
    local navigation = model.navigation(data)
    local playhead = model.clamp(model.number(data.time_seconds, 0), view.start, view["end"])
    return ui.keyframe_lane("lane", {
        label = labels.property(track.property) .. " keyframes",
        handles = handles,
        min = view.start,
        max = view["end"],
        step = model.frame(data),
        playhead = playhead,
        on_scroll = navigation.on_scroll,
        on_zoom = navigation.on_zoom,
        on_drag_started = function(_, response)
            local shift = response.modifiers ~= nil and response.modifiers.shift == true
            if response.item ~= nil then
                local key = model.keyframe_key(clip.animation, track.track, response.item)
                if not model.selected.keyframes[key] then
                    select_keyframe(clip, track, response.item, shift)
                end
            end
            if response.value ~= nil then
                return intent.set_playhead(response.value)
            end
        end,
        on_change = function(_, response)
            local shift = response.modifiers ~= nil and response.modifiers.shift == true
            if response.item == nil and response.range ~= nil then
                if not shift then
                    model.selected.keyframes = {}
                end
                local last
                for _, keyframe in ipairs(track.keyframes or {}) do
                    local time = model.number(keyframe.time_seconds, 0)
                    if time >= response.range.start and time <= response.range["end"] then
                        select_keyframe(clip, track, keyframe.keyframe, true)
                        last = keyframe
                    end
                end
                if last == nil then
                    model.selected.keyframe = nil
                end
                return nil
            end
            local moved = find_keyframe(track, response.item)
            if moved == nil or response.value == nil then
                return nil
            end
            local delta = response.value - model.number(moved.time_seconds, 0)
            local entries = selection.entries(context)
            if #entries > 1 and model.selected.keyframes[model.keyframe_key(clip.animation, track.track,
                moved.keyframe)] then
                for _, entry in ipairs(entries) do
                    local low = model.number(entry.clip.start_seconds, 0) - entry.time
                    local high = model.number(entry.clip.end_seconds, 0) - entry.time
                    delta = model.clamp(delta, low, high)
                end
                local edits = {}
                for _, entry in ipairs(entries) do
                    edits[#edits + 1] = { animation = entry.animation, track = entry.track, keyframe = entry.keyframe,
                        time_seconds = entry.time + delta }
                end
                return intent.set_keyframes_time(project, edits)
            end
            return intent.set_keyframe_time(project, clip.animation, track.track, moved.keyframe, response.value)
        end,
        on_commit = function()
            return intent.commit_edit()
        end,
    }):frame(nil, 22):flex(1, 1, 0)
end

-- The keyframe editor -----------------------------------------------------------------------------------------

local function easing_choice(easing)
    local name = labels.easing_name(easing)
    for _, choice in ipairs(labels.easings) do
        if choice.id == name then
            return name
        end
    end
    return "custom"
end

local function curve_of(easing)
    if type(easing) == "table" and easing.type == "cubic_bezier" then
        return { x1 = model.number(easing.x1, 0), y1 = model.number(easing.y1, 0), x2 = model.number(easing.x2, 1),
            y2 = model.number(easing.y2, 1) }
    end
end

local function editor_body(state, context, clip, track, keyframe, index)
    local data = context.timeline
    local project = data.project
    local colors = theme.colors(state)
    local kind = labels.value_type(keyframe)
    local label = labels.property(track.property)
    local keyframes = track.keyframes
    local function keyed(make, ...)
        return make(project, clip.animation, track.track, keyframe.keyframe, ...)
    end
    local row = { ui.label(model.seconds(keyframe.time_seconds)):foreground(colors.text_secondary):flex(0, 0) }
    -- A colour's four channel sliders take a line of their own under its swatch.
    local channels
    if kind == "scalar" then
        local range = labels.range(track.property)
        local shown = model.clamp(range.to_display(model.number(keyframe.value.value, 0)), range.min, range.max)
        row[#row + 1] = ui.slider("value", { label = label .. " value", value = shown, min = range.min, max = range.max,
            step = range.step, on_change = function(_, response)
                if response.value ~= nil then
                    return keyed(intent.set_keyframe_scalar, range.to_document(response.value))
                end
            end, on_commit = function()
                return intent.commit_edit()
            end }):frame(nil, 22):flex(1, 1, SLIDER_BASIS)
        row[#row + 1] = ui.label(string.format("%.2f", shown) .. (track.property == "rotation" and " deg" or ""))
            :foreground(colors.text):flex(0, 0)
    elseif kind == "color" then
        local color = keyframe.value.value or { r = 0, g = 0, b = 0, a = 1 }
        row[#row + 1] = ui.label(""):frame(24, 24):background(color):border(1, {
            r = math.max(color.r, 0.3), g = math.max(color.g, 0.3), b = math.max(color.b, 0.3), a = 1 })
        channels = {}
        for _, channel in ipairs({ "r", "g", "b", "a" }) do
            channels[#channels + 1] = ui.slider(channel, { label = channel:upper() .. " color channel",
                value = model.clamp(model.number(color[channel], 0), 0, 1), min = 0, max = 1, step = 0.01,
                on_change = function(_, response)
                    if response.value == nil then
                        return nil
                    end
                    local edited = { r = color.r, g = color.g, b = color.b, a = color.a }
                    edited[channel] = model.clamp(response.value, 0, 1)
                    return keyed(intent.set_keyframe_color, edited)
                end, on_commit = function()
                    return intent.commit_edit()
                end }):frame(nil, 20):flex(1, 1, CHANNEL_WIDTH)
        end
    elseif kind == "path" then
        -- Beside the time and the delete button, broken between its words where the line is too short for it.
        local room = controls.right_column_width(state) - INSPECTOR_EDGES - TOOL_SIZE - 3 * theme.spacing.xs
            - controls.text_width(model.seconds(keyframe.time_seconds))
        local contours = math.floor(model.number(keyframe.value.subpath_count, 0))
        local text = "Path geometry  " .. i18n.count(contours, "contours")
        local shown = rows.fits(text, room) and ui.label(text) or ui.verbatim((rows.broken_words(text, room)))
        row[#row + 1] = shown:foreground(colors.text)
    end
    row[#row + 1] = ui.spacer()
    row[#row + 1] = ui.button("delete", { icon = icons.trash, tooltip = "Delete keyframe", quiet = true,
        enabled = #keyframes > 1, style = theme.quiet_button_style(state, #keyframes > 1), on_click = function()
            model.clear_selection()
            return keyed(intent.remove_keyframe)
        end }):frame(22, 22):padding(0)
    local items = { ui.hstack(row, { gap = theme.spacing.xs, align = "center" }) }
    if channels ~= nil then
        items[#items + 1] = ui.hstack(channels, { gap = theme.spacing.xs, align = "center" })
    end
    if index < #keyframes and labels.segment_easable(keyframe, keyframes[index + 1]) then
        local choices = {}
        for _, choice in ipairs(labels.easings) do
            choices[#choices + 1] = { id = choice.id, label = choice.label }
        end
        local columns = rows.segment_columns(choices, controls.right_column_width(state) - INSPECTOR_EDGES)
        items[#items + 1] = controls.segmented(state, "easing", choices, easing_choice(keyframe.easing), function(id)
            return { keyed(intent.set_keyframe_easing, id), intent.commit_edit() }
        end, { basis = 58, columns = columns })
        local curve = curve_of(keyframe.easing)
        if curve ~= nil then
            local dragged = model.curve_selection[keyframe.keyframe] or "control_1"
            items[#items + 1] = ui.cubic_bezier_editor("curve", {
                label = "Cubic Bezier easing controls",
                tooltip = "Drag either control point to shape the easing curve",
                handles = {
                    { id = "control_1", x = model.clamp(curve.x1, 0, 1), y = model.clamp(curve.y1, -4, 4),
                        selected = dragged == "control_1" },
                    { id = "control_2", x = model.clamp(curve.x2, 0, 1), y = model.clamp(curve.y2, -4, 4),
                        selected = dragged == "control_2" },
                },
                x_step = 0.01, y_step = 0.01,
                on_drag_started = function(_, response)
                    if response.item ~= nil then
                        model.curve_selection[keyframe.keyframe] = response.item
                    end
                end,
                on_change = function(_, response)
                    local point = response.point
                    if point == nil or response.item == nil then
                        return nil
                    end
                    model.curve_selection[keyframe.keyframe] = response.item
                    local edited = { x1 = curve.x1, y1 = curve.y1, x2 = curve.x2, y2 = curve.y2 }
                    if response.item == "control_2" then
                        edited.x2, edited.y2 = model.clamp(point.x, 0, 1), point.y
                    else
                        edited.x1, edited.y1 = model.clamp(point.x, 0, 1), point.y
                    end
                    return keyed(intent.set_keyframe_cubic_bezier, edited)
                end,
                on_commit = function()
                    return intent.commit_edit()
                end,
            }):frame(CURVE_WIDTH, CURVE_HEIGHT)
            items[#items + 1] = ui.label(string.format("P1 %.2f, %.2f  P2 %.2f, %.2f", curve.x1, curve.y1, curve.x2,
                curve.y2)):foreground(colors.text_secondary)
        elseif type(keyframe.easing) == "table" and keyframe.easing.type == "steps" then
            local count = math.floor(model.clamp(model.number(keyframe.easing.count, 1), 1, 64))
            local position = keyframe.easing.position == "start" and "start" or "end"
            -- The slider shows no number of its own, so the count stands beside it, as a value does beside its own.
            items[#items + 1] = ui.hstack({
                ui.slider("count", { label = "Easing step count", value = count, min = 1, max = 64,
                    step = 1, on_change = function(_, response)
                        if response.value ~= nil then
                            return keyed(intent.set_keyframe_steps, math.floor(response.value + 0.5), position)
                        end
                    end, on_commit = function()
                        return intent.commit_edit()
                    end }):frame(nil, 22):flex(1, 1, 0),
                ui.label(tostring(count)):foreground(colors.text),
            }, { gap = theme.spacing.sm, align = "center" })
            items[#items + 1] = controls.segmented(state, "position", {
                { id = "start", label = "Start" }, { id = "end", label = "End" },
            }, position, function(id)
                return { keyed(intent.set_keyframe_steps, count, id), intent.commit_edit() }
            end)
        end
    end
    return ui.vstack(items, { gap = theme.spacing.xs, padding = { top = 0, right = 0, bottom = 0,
        left = theme.spacing.sm } })
end

local function editor(state, context, clip, track, keyframe, index)
    return ui.scope("keyframe." .. keyframe.keyframe, function()
        return editor_body(state, context, clip, track, keyframe, index)
    end)
end

function lanes.view(state, context, clip, track)
    return ui.scope("lane." .. track.track, function()
        local selected = model.selected.keyframe
        local editor_view
        if selected ~= nil and selected.animation == clip.animation and selected.track == track.track then
            local keyframe, index = find_keyframe(track, selected.keyframe)
            if keyframe ~= nil then
                editor_view = editor(state, context, clip, track, keyframe, index)
            end
        end
        -- The inspector is at most 340 wide as the dock lays it out, so beside a header of the timeline's label
        -- column the lane would have no room: it takes the whole width under its header, as the editor does
        -- under it.
        return ui.vstack({
            lane_header(state, context, clip, track),
            -- In a line of its own, where it grows to the width as it would beside the header.
            ui.hstack({ lane_widget(context, clip, track) }),
            editor_view,
        }, { gap = theme.spacing.xs, align = "stretch" })
    end)
end

return lanes
