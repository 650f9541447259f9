-- The range bars of the timeline's rows, and what dragging them does: snapping, the symmetric edge drag, moving the
-- selected clips together and scaling a stack or cohort into its new range.

local intent = require("intent")
local model = require("toolbar.timeline.model")
local ui = require("ui")
local theme = require("ui.theme")

local bars = {}

local SNAP_DIVISIONS = 240

-- A bar's values, kept valid for a clip shorter than a frame and for anything past the timeline's end. A clip
-- that a file places or stretches beyond the longest timeline is shown reaching as far as that.
function bars.values(timeline, start, finish)
    local view = model.view(timeline)
    local frame = model.frame(timeline)
    start = model.clamp(model.number(start, 0), 0, model.MAX_TIME)
    finish = math.max(math.min(model.number(finish, start), model.MAX_TIME), start + frame)
    local bound = math.max(model.duration(timeline), view["end"], finish, frame)
    local playhead = model.clamp(model.number(timeline.time_seconds, 0), 0, bound)
    return { start = start, ["end"] = finish, min = view.start, max = view["end"], bound_min = 0, bound_max = bound,
        step = frame, playhead = playhead }
end

-- A bar that cannot be moved shows its span faded half-way into the panel under it, as a control that cannot be used
-- shows its value dimmed.
local function faded(color, ground)
    return { r = (color.r + ground.r) / 2, g = (color.g + ground.g) / 2, b = (color.b + ground.b) / 2, a = color.a }
end

function bars.bar(state, timeline, id, options)
    local colors = theme.colors(state)
    local values = bars.values(timeline, options.start, options["end"])
    local navigation = model.navigation(timeline)
    local background = options.selected and colors.accent or colors.accent_soft
    if options.enabled == false then
        background = faded(background, colors.timeline_panel)
    end
    local view = ui.animation_range_bar(id, {
        label = options.label,
        tooltip = options.tooltip,
        start = values.start,
        ["end"] = values["end"],
        min = values.min,
        max = values.max,
        bound_min = values.bound_min,
        bound_max = values.bound_max,
        step = values.step,
        playhead = values.playhead,
        extend_end = options.extend_end,
        fixed = options.fixed,
        selected = options.selected,
        enabled = options.enabled,
        on_drag_started = options.on_drag_started,
        on_change = options.on_change,
        on_commit = options.on_commit,
        on_scroll = navigation.on_scroll,
        on_zoom = navigation.on_zoom,
        style = { background = background },
    })
    return view:frame(nil, 22):flex(1, 1, 0)
end

-- Snapping --------------------------------------------------------------------------------------------------------

function bars.snap_candidates(timeline, excluded)
    local candidates = { 0, model.duration(timeline), model.number(timeline.time_seconds, 0) }
    for _, clip in ipairs(timeline.clips or {}) do
        if not excluded[clip.animation] and not model.selected.animations[clip.animation] then
            candidates[#candidates + 1] = model.number(clip.start_seconds, 0)
            candidates[#candidates + 1] = model.number(clip.end_seconds, 0)
        end
    end
    return candidates
end

-- The nearest candidate within the threshold, the later one on a tie; the value itself without one.
function bars.snap(value, candidates, threshold)
    local best, distance = value, nil
    for _, candidate in ipairs(candidates) do
        local gap = math.abs(candidate - value)
        if gap <= threshold and (distance == nil or gap <= distance) then
            best, distance = candidate, gap
        end
    end
    return best, distance
end

function bars.threshold(timeline)
    local view = model.view(timeline)
    return math.max(2 * model.frame(timeline), (view["end"] - view.start) / SNAP_DIVISIONS)
end

-- The dragged range after the symmetric edge, snapping, the one-frame minimum and the outer limits.
function bars.dragged_range(timeline, old, range, part, alt, excluded)
    local frame = model.frame(timeline)
    local duration = model.duration(timeline)
    local start, finish = model.number(range.start, old.start), model.number(range["end"], old["end"])
    if alt and (part == "start" or part == "end") then
        local a, b = start, finish
        if part == "end" then
            a = old.start - (finish - old["end"])
        else
            b = old["end"] - (start - old.start)
        end
        if a >= 0 and b <= model.MAX_TIME and b - a >= frame then
            start, finish = a, b
        end
    end
    local candidates = bars.snap_candidates(timeline, excluded or {})
    local threshold = bars.threshold(timeline)
    if part == "start" then
        start = bars.snap(start, candidates, threshold)
    elseif part == "end" then
        finish = bars.snap(finish, candidates, threshold)
    else
        local snapped_start, start_gap = bars.snap(start, candidates, threshold)
        local snapped_end, end_gap = bars.snap(finish, candidates, threshold)
        local shift = 0
        if start_gap ~= nil and (end_gap == nil or start_gap <= end_gap) then
            shift = snapped_start - start
        elseif end_gap ~= nil then
            shift = snapped_end - finish
        end
        start, finish = start + shift, finish + shift
        local length = finish - start
        if start < 0 then
            start, finish = 0, length
        end
        if finish > duration then
            finish = math.max(duration, length)
            start = finish - length
        end
    end
    if finish - start < frame then
        if part == "start" then
            start = finish - frame
        else
            finish = start + frame
        end
    end
    start = math.max(0, start)
    if part == "end" then
        finish = math.min(model.MAX_TIME, finish)
    else
        finish = math.min(math.max(duration, start + frame), finish)
    end
    return start, finish
end

-- Every selected clip shifted by the change of the dragged one's start and end.
function bars.shifted_clips(clips_by_handle, handles, delta_start, delta_end, frame)
    local edits = {}
    for _, handle in ipairs(handles) do
        local clip = clips_by_handle[handle]
        if clip ~= nil then
            local start = math.max(0, model.number(clip.start_seconds, 0) + delta_start)
            local finish = math.min(model.MAX_TIME, model.number(clip.end_seconds, 0) + delta_end)
            if finish - start < frame then
                finish = math.min(model.MAX_TIME, start + frame)
            end
            if finish - start >= frame - 1e-9 then
                edits[#edits + 1] = { animation = handle, start_seconds = start, duration_seconds = finish - start }
            end
        end
    end
    return edits
end

-- The clips of a stack or cohort scaled from their old span into a new one.
function bars.scaled_clips(clips, old_start, old_end, new_start, new_end, frame)
    local old_span = math.max(old_end - old_start, frame)
    local new_span = math.max(new_end - new_start, frame)
    local edits = {}
    for _, clip in ipairs(clips) do
        local start = new_start + (model.number(clip.start_seconds, 0) - old_start) / old_span * new_span
        local duration = math.max(frame, model.number(clip.duration_seconds, 0) / old_span * new_span)
        duration = math.min(duration, model.MAX_TIME - start)
        edits[#edits + 1] = { animation = clip.animation, start_seconds = start, duration_seconds = duration }
    end
    return edits
end

function bars.timing_intent(project, edits)
    if #edits == 0 then
        return nil
    end
    if #edits == 1 then
        local edit = edits[1]
        return intent.set_animation_clip_timing(project, edit.animation, edit.start_seconds, edit.duration_seconds)
    end
    return intent.set_animation_clips_timing(project, edits)
end

return bars
