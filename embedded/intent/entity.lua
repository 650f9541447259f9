-- Intents that add an entity or edit its transform, shape, image or media track.

local flattening = require("intent.flattening")

local intent = {}

-- `name` is the new layer's name in the interface's language.
function intent.add_primitive(primitive, name)
    return { type = "add_primitive", primitive = primitive, name = name }
end

function intent.set_entity_transform_properties(project, entity, properties)
    return {
        type = "set_entity_transform_properties",
        project = project,
        entity = entity,
        x = properties.x,
        y = properties.y,
        rotation_degrees = properties.rotation_degrees,
        opacity = properties.opacity,
    }
end

function intent.set_shape_geometry_properties(project, entity, properties)
    return {
        type = "set_shape_geometry_properties",
        project = project,
        entity = entity,
        geometry = properties.geometry,
        width = properties.width,
        height = properties.height,
        corner_radius = properties.corner_radius,
        center_x = properties.center_x,
        center_y = properties.center_y,
        radius_x = properties.radius_x,
        radius_y = properties.radius_y,
        start_angle_degrees = properties.start_angle_degrees,
        sweep_angle_degrees = properties.sweep_angle_degrees,
        inner_radius = properties.inner_radius,
        outer_radius = properties.outer_radius,
        point_count = properties.point_count,
        rotation_degrees = properties.rotation_degrees,
        x1 = properties.x1,
        y1 = properties.y1,
        x2 = properties.x2,
        y2 = properties.y2,
    }
end

function intent.set_shape_appearance_properties(project, entity, properties)
    local message = {
        type = "set_shape_appearance_properties",
        project = project,
        entity = entity,
        fill_enabled = properties.fill_enabled,
        border_enabled = properties.border_enabled,
        border_width = properties.border_width,
        border_alignment = properties.border_alignment,
        border_cap = properties.border_cap,
        border_join = properties.border_join,
        border_miter_limit = properties.border_miter_limit,
        border_dash_pattern = properties.border_dash_pattern,
        border_dash_offset = properties.border_dash_offset,
    }
    flattening.colour(message, "fill_", properties.fill)
    return flattening.colour(message, "border_", properties.border)
end

function intent.set_shape_fill_paint(project, entity, properties)
    return {
        type = "set_shape_fill_paint",
        project = project,
        entity = entity,
        enabled = properties.fill_enabled,
        kind = properties.fill_kind,
        color = properties.fill,
        stops = properties.fill_stops,
        angle_degrees = properties.fill_angle_degrees,
        center_x = properties.fill_center_x,
        center_y = properties.fill_center_y,
        radius = properties.fill_radius,
    }
end

function intent.set_image_properties(project, entity, properties)
    return {
        type = "set_image_properties",
        project = project,
        entity = entity,
        width = properties.width,
        height = properties.height,
        opacity = properties.opacity,
    }
end

function intent.set_media_track_properties(project, track, properties)
    return {
        type = "set_media_track_properties",
        project = project,
        media_track = track,
        start_seconds = properties.start_seconds,
        trim_start_seconds = properties.trim_start_seconds,
        trim_end_seconds = properties.trim_end_seconds,
        playback_rate = properties.playback_rate,
        end_behavior = properties.end_behavior,
        muted = properties.muted,
        volume = properties.volume,
        solo = properties.solo,
    }
end

function intent.replace_media(project, track)
    return { type = "replace_media", project = project, media_track = track }
end

function intent.replace_image(project, entity)
    return { type = "replace_image", project = project, entity = entity }
end

return intent
