-- Intents that edit a text entity.

local flattening = require("intent.flattening")

local intent = {}

function intent.set_text_content(project, entity, content)
    return { type = "set_text_content", project = project, entity = entity, content = content }
end

function intent.set_text_typography(project, entity, font_size, line_height)
    return {
        type = "set_text_typography",
        project = project,
        entity = entity,
        font_size = font_size,
        line_height = line_height,
    }
end

function intent.set_text_color(project, entity, color)
    return flattening.colour({ type = "set_text_color", project = project, entity = entity }, "color_", color)
end

function intent.set_text_opacity(project, entity, opacity)
    return { type = "set_text_opacity", project = project, entity = entity, opacity = opacity }
end

function intent.set_text_box_size(project, entity, width, height)
    return { type = "set_text_box_size", project = project, entity = entity, width = width, height = height }
end

function intent.set_text_fit_content(project, entity, enabled)
    return { type = "set_text_fit_content", project = project, entity = entity, enabled = enabled == true }
end

function intent.set_text_style_properties(project, entity, style)
    return {
        type = "set_text_style_properties",
        project = project,
        entity = entity,
        font_family = style.font_family,
        font_weight = style.font_weight,
        font_style = style.font_style,
        font_size = style.font_size,
        line_height = style.line_height,
        letter_spacing = style.letter_spacing,
        alignment = style.alignment,
        fill = style.fill,
        stroke_enabled = style.stroke_enabled == true,
        stroke = style.stroke,
        stroke_width = style.stroke_width,
        opacity = style.opacity,
    }
end

function intent.set_text_sizing_mode(project, entity, sizing)
    return { type = "set_text_sizing_mode", project = project, entity = entity, sizing = sizing }
end

return intent
