-- Intents on keyframes, their easing, and the text interpolation of a clip.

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

function intent.remove_keyframe(project, animation, track, keyframe)
    return { type = "remove_keyframe", project = project, animation = animation, track = track, keyframe = keyframe }
end

function intent.set_keyframe_time(project, animation, track, keyframe, time_seconds)
    return {
        type = "set_keyframe_time",
        project = project,
        animation = animation,
        track = track,
        keyframe = keyframe,
        time_seconds = time_seconds,
    }
end

function intent.set_keyframes_time(project, edits)
    return { type = "set_keyframes_time", project = project, edits = edits }
end

function intent.remove_keyframes(project, keyframes)
    return { type = "remove_keyframes", project = project, keyframes = keyframes }
end

function intent.set_keyframe_scalar(project, animation, track, keyframe, value)
    return {
        type = "set_keyframe_scalar",
        project = project,
        animation = animation,
        track = track,
        keyframe = keyframe,
        value = value,
    }
end

function intent.set_keyframe_visibility(project, animation, track, keyframe, visible)
    return {
        type = "set_keyframe_visibility",
        project = project,
        animation = animation,
        track = track,
        keyframe = keyframe,
        visible = visible,
    }
end

function intent.set_keyframe_text(project, animation, track, keyframe, value)
    return {
        type = "set_keyframe_text",
        project = project,
        animation = animation,
        track = track,
        keyframe = keyframe,
        value = value,
    }
end

function intent.set_keyframe_text_transition(project, animation, track, keyframe, transition)
    return {
        type = "set_keyframe_text_transition",
        project = project,
        animation = animation,
        track = track,
        keyframe = keyframe,
        transition = transition,
    }
end

function intent.set_keyframe_counter(project, animation, track, keyframe, value)
    return {
        type = "set_keyframe_counter",
        project = project,
        animation = animation,
        track = track,
        keyframe = keyframe,
        value = value,
    }
end

function intent.set_keyframe_color(project, animation, track, keyframe, color)
    return {
        type = "set_keyframe_color",
        project = project,
        animation = animation,
        track = track,
        keyframe = keyframe,
        r = color.r,
        g = color.g,
        b = color.b,
        a = color.a,
    }
end

function intent.set_keyframe_easing(project, animation, track, keyframe, easing)
    return {
        type = "set_keyframe_easing",
        project = project,
        animation = animation,
        track = track,
        keyframe = keyframe,
        easing = easing,
    }
end

function intent.set_keyframe_cubic_bezier(project, animation, track, keyframe, curve)
    return {
        type = "set_keyframe_cubic_bezier",
        project = project,
        animation = animation,
        track = track,
        keyframe = keyframe,
        x1 = curve.x1,
        y1 = curve.y1,
        x2 = curve.x2,
        y2 = curve.y2,
    }
end

function intent.set_keyframe_steps(project, animation, track, keyframe, count, position)
    return {
        type = "set_keyframe_steps",
        project = project,
        animation = animation,
        track = track,
        keyframe = keyframe,
        count = count,
        position = position,
    }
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
