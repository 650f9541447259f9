-- Intents on animation clips: timing, properties, grouping, the clipboard and saved easings.

local intent = {}

function intent.set_animation_clip_timing(project, animation, start_seconds, duration_seconds)
    return {
        type = "set_animation_clip_timing",
        project = project,
        animation = animation,
        start_seconds = start_seconds,
        duration_seconds = duration_seconds,
    }
end

function intent.set_animation_clips_timing(project, edits)
    return { type = "set_animation_clips_timing", project = project, edits = edits }
end

function intent.split_animation_scale_axes(project, animation)
    return { type = "split_animation_scale_axes", project = project, animation = animation }
end

function intent.set_animation_clip_properties(project, animation, properties)
    return {
        type = "set_animation_clip_properties",
        project = project,
        animation = animation,
        name = properties.name,
        phase = properties.phase,
        anchor = properties.anchor or "center",
        start_seconds = properties.start_seconds,
        duration_seconds = properties.duration_seconds,
        fill_before = properties.fill_before == true,
        fill_after = properties.fill_after == true,
        repeat_count = properties.repeat_count or 1,
        repeat_infinite = properties.repeat_infinite == true,
        alternate = properties.alternate == true,
        repeat_period_seconds = properties.repeat_period_seconds,
    }
end

function intent.set_type_on_appearance(project, animation, appearance)
    return { type = "set_type_on_appearance", project = project, animation = animation, appearance = appearance }
end

function intent.set_animation_motion_path(project, animation, enabled, positioning, orientation)
    return {
        type = "set_animation_motion_path",
        project = project,
        animation = animation,
        enabled = enabled == true,
        positioning = positioning or "relative",
        orientation = orientation or "fixed",
    }
end

function intent.set_animation_track_blend(project, animation, track, blend)
    return {
        type = "set_animation_track_blend",
        project = project,
        animation = animation,
        track = track,
        blend = blend,
    }
end

function intent.reorder_animation_track(project, animation, track, before)
    return {
        type = "reorder_animation_track",
        project = project,
        animation = animation,
        track = track,
        before = before,
    }
end

function intent.group_animation_clips(project, source, target)
    return { type = "group_animation_clips", project = project, source = source, target = target }
end

function intent.rename_animation_group(project, animations, name)
    return { type = "rename_animation_group", project = project, animations = animations, name = name }
end

function intent.ungroup_animation_clips(project, animations)
    return { type = "ungroup_animation_clips", project = project, animations = animations }
end

function intent.copy_animation_clips(project, animations)
    return { type = "copy_animation_clips", project = project, animations = animations }
end

function intent.cut_animation_clips(project, animations)
    return { type = "cut_animation_clips", project = project, animations = animations }
end

function intent.paste_animation_clips(project, options)
    options = options or {}
    return {
        type = "paste_animation_clips",
        project = project,
        stagger_seconds = options.stagger_seconds or 0,
        reverse = options.reverse == true,
        distribute = options.distribute == true,
        mapping = options.mapping or "auto",
    }
end

function intent.duplicate_animation_clips(project, animations)
    return { type = "duplicate_animation_clips", project = project, animations = animations }
end

function intent.remove_animation_clips(project, animations)
    return { type = "remove_animation_clips", project = project, animations = animations }
end

function intent.remove_animation_clip(project, animation)
    return { type = "remove_animation_clip", project = project, animation = animation }
end

function intent.copy_animation_easing(project, animation)
    return { type = "copy_animation_easing", project = project, animation = animation }
end

function intent.paste_animation_easing(project, animations)
    return { type = "paste_animation_easing", project = project, animations = animations }
end

function intent.save_animation_easing(project, animation, name)
    return { type = "save_animation_easing", project = project, animation = animation, name = name }
end

function intent.apply_saved_animation_easing(project, animations, name)
    return { type = "apply_saved_animation_easing", project = project, animations = animations, name = name }
end

return intent
