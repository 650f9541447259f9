-- Intents that animate a property. A `stagger` is nil or a table { seconds, reverse, distribute }.

local intent = {}

function intent.add_property_animation(property, stagger)
    stagger = stagger or {}
    return {
        type = "add_property_animation",
        property = property,
        stagger_seconds = stagger.seconds or 0,
        reverse = stagger.reverse == true,
        distribute = stagger.distribute == true,
    }
end

function intent.add_visibility_cue(visible, stagger)
    stagger = stagger or {}
    return {
        type = "add_visibility_cue",
        visible = visible == true,
        stagger_seconds = stagger.seconds or 0,
        reverse = stagger.reverse == true,
        distribute = stagger.distribute == true,
    }
end

function intent.create_path_morph()
    return { type = "create_path_morph" }
end

function intent.capture_path_morph()
    return { type = "capture_path_morph" }
end

function intent.set_scalar_at_playhead(project, animation, track, time_seconds, value, auto_key)
    return {
        type = "set_scalar_at_playhead",
        project = project,
        animation = animation,
        track = track,
        time_seconds = time_seconds,
        value = value,
        auto_key = auto_key == true,
    }
end

function intent.auto_key_scalar_property(project, entity, property, value, auto_key)
    return {
        type = "auto_key_scalar_property",
        project = project,
        entity = entity,
        property = property,
        value = value,
        auto_key = auto_key == true,
    }
end

function intent.auto_key_group_scalar_property(project, group, property, value, auto_key)
    return {
        type = "auto_key_group_scalar_property",
        project = project,
        group = group,
        property = property,
        value = value,
        auto_key = auto_key == true,
    }
end

function intent.auto_key_color_property(project, entity, property, color, auto_key)
    return {
        type = "auto_key_color_property",
        project = project,
        entity = entity,
        property = property,
        r = color.r,
        g = color.g,
        b = color.b,
        a = color.a,
        auto_key = auto_key == true,
    }
end

return intent
