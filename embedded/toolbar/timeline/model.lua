-- The timeline's own state, kept across frames: the selection of clips and keyframes, the open rows and the view
-- range of each project; and the arithmetic of time that every part of the panel shares.

local controls = require("ui.components")

local model = {}

local MAX_SPAN = 12
local MIN_FRAMES = 12
local RUNWAY = 0.5
local PAN_POINTS = 600
local MAX_TIME = 3600

model.MAX_TIME = MAX_TIME

model.selected = { animation = nil, animations = {}, track = nil, keyframe = nil, keyframes = {} }
model.curve_selection = {}
model.expanded_groups = {}
model.scale_axis_modes = {}
model.viewports = {}
model.renaming = {}
model.name_drafts = {}
-- While a range bar is dragged from an unselected row: its id and the clip the inspector showed before.
model.deferred = nil

local function finite(value)
    return type(value) == "number" and value == value and value ~= math.huge and value ~= -math.huge
end

function model.number(value, fallback)
    if finite(value) then
        return value
    end
    return fallback
end

function model.clamp(value, low, high)
    return math.max(low, math.min(high, value))
end

function model.frame(timeline)
    return 1 / math.max(model.number(timeline.frames_per_second, 60), 1)
end

-- A file may hold a timeline far longer than one the timeline edits, and longer than its widgets' numbers hold.
function model.duration(timeline)
    return model.clamp(model.number(timeline.duration_seconds, 0), 0.001, MAX_TIME)
end

function model.seconds(value)
    return string.format("%.2fs", model.number(value, 0))
end

function model.keyframe_key(animation, track, keyframe)
    return animation .. "|" .. track .. "|" .. keyframe
end

function model.sorted(set)
    local list = {}
    for key in pairs(set) do
        list[#list + 1] = key
    end
    table.sort(list)
    return list
end

-- View range ------------------------------------------------------------------------------------------------------

local function viewport_key(timeline)
    return tostring(timeline.project or "none") .. (timeline.composition and ":composition" or ":project")
end

local function spans(timeline)
    local minimum = MIN_FRAMES * model.frame(timeline)
    return minimum, math.max(minimum, MAX_SPAN)
end
model.spans = spans

local function start_limit(timeline, span)
    return math.max(0, model.duration(timeline) - span * RUNWAY)
end

-- The view of the timeline's project: made on first use, its span kept within bounds, following the playhead
-- while playing.
function model.view(timeline)
    local key = viewport_key(timeline)
    local minimum, maximum = spans(timeline)
    local view = model.viewports[key]
    if view == nil then
        view = { start = 0, ["end"] = math.max(minimum, math.min(MAX_SPAN, 2 * model.duration(timeline))) }
        model.viewports[key] = view
    end
    local span = model.clamp(view["end"] - view.start, minimum, maximum)
    view.start = math.max(0, model.number(view.start, 0))
    view["end"] = view.start + span
    local playhead = model.number(timeline.time_seconds, 0)
    if timeline.playing then
        local limit = start_limit(timeline, span)
        if playhead < view.start then
            view.start = math.max(0, math.min(playhead, limit))
        elseif playhead > view["end"] then
            view.start = math.max(0, math.min(playhead - span, limit))
        end
        view["end"] = view.start + span
    end
    return view
end

function model.zoom(timeline, factor)
    if not (finite(factor) and factor > 0) then
        return
    end
    local view = model.view(timeline)
    local minimum, maximum = spans(timeline)
    local span = model.clamp((view["end"] - view.start) / factor, minimum, maximum)
    local centre = model.clamp(model.number(timeline.time_seconds, 0), view.start, view["end"])
    view.start = math.max(0, math.min(start_limit(timeline, span), centre - span / 2))
    view["end"] = view.start + span
end

function model.set_span(timeline, span)
    local view = model.view(timeline)
    model.zoom(timeline, (view["end"] - view.start) / span)
end

function model.pan(timeline, points)
    local view = model.view(timeline)
    local span = view["end"] - view.start
    view.start = math.max(0, math.min(start_limit(timeline, span), view.start - points / PAN_POINTS * span))
    view["end"] = view.start + span
end

function model.scroll_to(timeline, start)
    local view = model.view(timeline)
    local span = view["end"] - view.start
    view.start = math.max(0, start)
    view["end"] = view.start + span
end

-- The shared handlers of bars, lanes and the ruler: scrolling pans, pinching zooms.
function model.navigation(timeline)
    return {
        on_scroll = function(_, response)
            local delta = response.scroll_delta or {}
            local x, y = model.number(delta.x, 0), model.number(delta.y, 0)
            model.pan(timeline, math.abs(x) > math.abs(y) and x or y)
        end,
        on_zoom = function(_, response)
            model.zoom(timeline, model.number(response.zoom_factor, 1) ^ 0.15)
        end,
    }
end

-- Selection -----------------------------------------------------------------------------------------------------

local function reset_selection()
    model.selected = { animation = nil, animations = {}, track = nil, keyframe = nil, keyframes = {} }
    model.curve_selection = {}
end

-- However the selection is cleared, a dropdown left open would edit what is no longer selected: it closes too.
function model.clear_selection()
    reset_selection()
    controls.dismiss_dropdown()
end

function model.clear_keyframes()
    model.selected.keyframes = {}
    model.selected.keyframe = nil
    model.selected.track = nil
end

function model.select_clip(handle, shift)
    local selected = model.selected
    if not shift then
        reset_selection()
        model.selected.animation = handle
        model.selected.animations[handle] = true
        return
    end
    if selected.animations[handle] then
        selected.animations[handle] = nil
        for key in pairs(selected.keyframes) do
            if key:sub(1, #handle + 1) == handle .. "|" then
                selected.keyframes[key] = nil
            end
        end
        if selected.keyframe ~= nil and selected.keyframe.animation == handle then
            selected.keyframe = nil
        end
        if selected.animation == handle then
            selected.animation = model.sorted(selected.animations)[1]
        end
        return
    end
    selected.animations[handle] = true
    selected.animation = handle
end

function model.select_clips(handles, shift)
    if not shift then
        model.selected.animations = {}
    end
    for _, handle in ipairs(handles) do
        model.selected.animations[handle] = true
    end
    model.selected.animation = handles[1] or model.selected.animation
    model.clear_keyframes()
end

function model.forget(handles)
    for _, handle in ipairs(handles) do
        model.selected.animations[handle] = nil
        if model.selected.animation == handle then
            model.selected.animation = nil
        end
    end
    if model.selected.animation == nil then
        model.selected.animation = model.sorted(model.selected.animations)[1]
    end
    model.clear_keyframes()
end

function model.all_selected(handles)
    if #handles == 0 then
        return false
    end
    for _, handle in ipairs(handles) do
        if not model.selected.animations[handle] then
            return false
        end
    end
    return true
end

-- Drops what the snapshot no longer holds.
function model.reconcile(clips_by_handle, keyframe_exists)
    local selected = model.selected
    for handle in pairs(selected.animations) do
        if clips_by_handle[handle] == nil then
            selected.animations[handle] = nil
        end
    end
    for key in pairs(selected.keyframes) do
        if not keyframe_exists(key) then
            selected.keyframes[key] = nil
        end
    end
    if selected.animation ~= nil and not selected.animations[selected.animation] then
        selected.animation = model.sorted(selected.animations)[1]
        selected.keyframe = nil
    end
    local keyframe = selected.keyframe
    if keyframe ~= nil and not selected.keyframes[model.keyframe_key(keyframe.animation, keyframe.track,
        keyframe.keyframe)] then
        selected.keyframe = nil
    end
end

function model.selected_handles()
    return model.sorted(model.selected.animations)
end

return model
