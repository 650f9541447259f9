-- Intents of the presets panel: built-in presets, saved motion presets and text motion.

local flattening = require("intent.flattening")

local intent = {}

-- With `options` ({ seconds, reverse, distribute }) the preset is staggered over the whole selection.
function intent.apply_animation_preset(preset, options)
    if options == nil then
        return { type = "apply_animation_preset", preset = preset }
    end
    return flattening.stagger({ type = "apply_animation_preset_to_selection", preset = preset }, options)
end

function intent.apply_animation_preset_grouped(preset, project, animation)
    return { type = "apply_animation_preset_grouped", preset = preset, project = project, animation = animation }
end

function intent.save_motion_preset(project, animations, name, description)
    return {
        type = "save_motion_preset",
        project = project,
        animations = animations,
        name = name,
        description = description or "",
    }
end

function intent.apply_motion_preset(preset)
    return { type = "apply_motion_preset", preset = preset }
end

function intent.set_motion_preset_favorite(preset, favorite)
    return { type = "set_motion_preset_favorite", preset = preset, favorite = favorite == true }
end

function intent.delete_motion_preset(preset)
    return { type = "delete_motion_preset", preset = preset }
end

function intent.apply_text_motion_preset(preset, target, order, stagger_seconds, appearance)
    return {
        type = "apply_text_motion_preset",
        preset = preset,
        target = target,
        order = order,
        appearance = appearance or "normal",
        stagger_seconds = stagger_seconds or 0,
    }
end

function intent.add_text_content_animation(from, to, duration_seconds, transition)
    return {
        type = "add_text_content_animation",
        from = from,
        to = to,
        duration_seconds = duration_seconds,
        transition = transition or "fade",
    }
end

function intent.add_text_counter_animation(options)
    return {
        type = "add_text_counter_animation",
        from = options.from,
        to = options.to,
        prefix = options.prefix or "",
        suffix = options.suffix or "",
        decimals = options.decimals or 0,
        use_grouping = options.use_grouping == true,
        minimum_integer_digits = options.minimum_integer_digits or 0,
        duration_seconds = options.duration_seconds,
    }
end

function intent.begin_animation_preset_drag(preset)
    return { type = "begin_animation_preset_drag", preset = preset }
end

function intent.begin_text_interpolation_drag()
    return { type = "begin_text_interpolation_drag" }
end

return intent
