-- Intents that animate a property. A `stagger` is nil or a table { seconds, reverse, distribute }.

local flattening = require("intent.flattening")

local intent = {}

function intent.add_property_animation(property, stagger)
    return flattening.stagger({ type = "add_property_animation", property = property }, stagger)
end

function intent.add_visibility_cue(visible, stagger)
    return flattening.stagger({ type = "add_visibility_cue", visible = visible == true }, stagger)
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
    return flattening.colour({
        type = "auto_key_color_property",
        project = project,
        entity = entity,
        property = property,
        auto_key = auto_key == true,
    }, "", color)
end

return intent
