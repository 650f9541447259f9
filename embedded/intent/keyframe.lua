-- Intents on keyframes, their easing, and the text interpolation of a clip.

local flattening = require("intent.flattening")

local intent = {}

function intent.add_keyframe(project, animation, track, time_seconds)
    return {
        type = "add_keyframe",
        project = project,
        animation = animation,
        track = track,
        time_seconds = time_seconds,
    }
end

-- A keyframe is named by its project, clip, track and own handle; each edit adds its own fields to those four.
local function keyframe_edit(kind, project, animation, track, keyframe, fields)
    fields.type = kind
    fields.project = project
    fields.animation = animation
    fields.track = track
    fields.keyframe = keyframe
    return fields
end

-- The edits that set one field of a keyframe, by the field they set.
local SETTERS = {
    set_keyframe_time = "time_seconds",
    set_keyframe_scalar = "value",
    set_keyframe_visibility = "visible",
    set_keyframe_text = "value",
    set_keyframe_text_transition = "transition",
    set_keyframe_counter = "value",
    set_keyframe_easing = "easing",
}

for kind, field in pairs(SETTERS) do
    intent[kind] = function(project, animation, track, keyframe, value)
        return keyframe_edit(kind, project, animation, track, keyframe, { [field] = value })
    end
end

function intent.remove_keyframe(project, animation, track, keyframe)
    return keyframe_edit("remove_keyframe", project, animation, track, keyframe, {})
end

function intent.set_keyframes_time(project, edits)
    return { type = "set_keyframes_time", project = project, edits = edits }
end

function intent.remove_keyframes(project, keyframes)
    return { type = "remove_keyframes", project = project, keyframes = keyframes }
end

function intent.set_keyframe_color(project, animation, track, keyframe, color)
    return keyframe_edit("set_keyframe_color", project, animation, track, keyframe, flattening.colour({}, "", color))
end

function intent.set_keyframe_cubic_bezier(project, animation, track, keyframe, curve)
    return keyframe_edit("set_keyframe_cubic_bezier", project, animation, track, keyframe,
        { x1 = curve.x1, y1 = curve.y1, x2 = curve.x2, y2 = curve.y2 })
end

function intent.set_keyframe_steps(project, animation, track, keyframe, count, position)
    return keyframe_edit("set_keyframe_steps", project, animation, track, keyframe,
        { count = count, position = position })
end

function intent.set_text_interpolation_displacement(project, animation, displacement)
    return {
        type = "set_text_interpolation_displacement",
        project = project,
        animation = animation,
        displacement = displacement,
    }
end

function intent.set_text_interpolation_parameters(project, animation, parameters)
    return {
        type = "set_text_interpolation_parameters",
        project = project,
        animation = animation,
        blur_radius = parameters.blur_radius,
        motion_scale = parameters.motion_scale,
        delay = parameters.delay,
        settle_start = parameters.settle_start,
    }
end

function intent.chain_text_interpolation(project, animation)
    return { type = "chain_text_interpolation", project = project, animation = animation }
end

return intent
