-- Intents on the effects of an entity.

local flattening = require("intent.flattening")

local intent = {}

function intent.add_entity_effect(project, entity, kind)
    return { type = "add_entity_effect", project = project, entity = entity, kind = kind }
end

function intent.remove_entity_effect(project, entity, effect)
    return { type = "remove_entity_effect", project = project, entity = entity, effect = effect }
end

function intent.set_layer_blur_effect(project, entity, effect, radius)
    return { type = "set_layer_blur_effect", project = project, entity = entity, effect = effect, radius = radius }
end

function intent.set_glow_effect(project, entity, effect, glow)
    return flattening.colour({
        type = "set_glow_effect",
        project = project,
        entity = entity,
        effect = effect,
        radius = glow.radius,
        intensity = glow.intensity,
    }, "color_", glow.color)
end

function intent.set_drop_shadow_effect(project, entity, effect, shadow)
    return flattening.colour({
        type = "set_drop_shadow_effect",
        project = project,
        entity = entity,
        effect = effect,
        offset_x = shadow.offset_x,
        offset_y = shadow.offset_y,
        blur_radius = shadow.blur_radius,
        spread = shadow.spread,
    }, "color_", shadow.color)
end

function intent.animate_effect_parameter(project, entity, effect, parameter)
    return {
        type = "animate_effect_parameter",
        project = project,
        entity = entity,
        effect = effect,
        parameter = parameter,
    }
end

return intent
