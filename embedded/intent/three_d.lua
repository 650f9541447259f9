-- Intents on the 3D side of a project: solids, materials, lights, the camera and the render settings.

local intent = {}

-- `name` is the new layer's name in the interface's language.
function intent.add_3d_primitive(project, primitive, name)
    return { type = "add_3d_primitive", project = project, primitive = primitive, name = name }
end

function intent.set_entity_3d_properties(project, entity, properties)
    return {
        type = "set_entity_3d_properties",
        project = project,
        entity = entity,
        enabled = properties.enabled,
        position_z = properties.position_z,
        rotation_x_degrees = properties.rotation_x_degrees,
        rotation_y_degrees = properties.rotation_y_degrees,
        extrusion_depth = properties.extrusion_depth,
        bevel_width = properties.bevel_width,
        bevel_segments = properties.bevel_segments,
        subdivision_level = properties.subdivision_level,
        smooth_normals = properties.smooth_normals,
        lighting_enabled = properties.lighting_enabled,
        shading_model = properties.shading_model,
        metallic = properties.metallic,
        roughness = properties.roughness,
        clearcoat = properties.clearcoat,
        clearcoat_roughness = properties.clearcoat_roughness,
        reflectivity = properties.reflectivity,
        transmission = properties.transmission,
        index_of_refraction = properties.index_of_refraction,
        thickness = properties.thickness,
        attenuation_color = properties.attenuation_color,
        attenuation_distance = properties.attenuation_distance,
        dispersion = properties.dispersion,
        subsurface = properties.subsurface,
        subsurface_color = properties.subsurface_color,
        iridescence = properties.iridescence,
        iridescence_thickness = properties.iridescence_thickness,
        emissive = properties.emissive,
        emissive_strength = properties.emissive_strength,
        glow_radius = properties.glow_radius,
        glow_intensity = properties.glow_intensity,
        fresnel_color = properties.fresnel_color,
        fresnel_strength = properties.fresnel_strength,
        matcap_strength = properties.matcap_strength,
        matcap_rotation_degrees = properties.matcap_rotation_degrees,
    }
end

function intent.import_material_texture_3d(project, entity, slot)
    return { type = "import_material_texture_3d", project = project, entity = entity, slot = slot }
end

function intent.clear_material_texture_3d(project, entity, slot)
    return { type = "clear_material_texture_3d", project = project, entity = entity, slot = slot }
end

function intent.import_environment_3d(project)
    return { type = "import_environment_3d", project = project }
end

function intent.clear_environment_3d(project)
    return { type = "clear_environment_3d", project = project }
end

-- `name` is the new light's name in the interface's language.
function intent.add_light_3d(project, kind, name)
    return { type = "add_light_3d", project = project, kind = kind, name = name }
end

function intent.remove_light_3d(project, light)
    return { type = "remove_light_3d", project = project, light = light }
end

function intent.set_light_3d_properties(project, light, properties)
    return {
        type = "set_light_3d_properties",
        project = project,
        light = light,
        name = properties.name,
        kind = properties.kind,
        enabled = properties.enabled,
        color = properties.color,
        intensity = properties.intensity,
        position_x = properties.position_x,
        position_y = properties.position_y,
        position_z = properties.position_z,
        direction_x = properties.direction_x,
        direction_y = properties.direction_y,
        direction_z = properties.direction_z,
        range = properties.range,
        inner_angle_degrees = properties.inner_angle_degrees,
        outer_angle_degrees = properties.outer_angle_degrees,
        area_width = properties.area_width,
        area_height = properties.area_height,
        casts_shadows = properties.casts_shadows,
        shadow_map_resolution = properties.shadow_map_resolution,
        shadow_bias = properties.shadow_bias,
        shadow_normal_bias = properties.shadow_normal_bias,
        shadow_softness = properties.shadow_softness,
    }
end

function intent.set_camera_3d_properties(project, properties)
    return {
        type = "set_camera_3d_properties",
        project = project,
        enabled = properties.enabled,
        position_x = properties.position_x,
        position_y = properties.position_y,
        position_z = properties.position_z,
        target_x = properties.target_x,
        target_y = properties.target_y,
        target_z = properties.target_z,
        field_of_view_degrees = properties.field_of_view_degrees,
        near = properties.near,
        far = properties.far,
    }
end

function intent.set_render_settings_3d(project, properties)
    return {
        type = "set_render_settings_3d",
        project = project,
        exposure_stops = properties.exposure_stops,
        bloom_enabled = properties.bloom_enabled,
        bloom_threshold = properties.bloom_threshold,
        bloom_intensity = properties.bloom_intensity,
        bloom_radius = properties.bloom_radius,
        ambient_occlusion = properties.ambient_occlusion,
        soft_shadows = properties.soft_shadows,
        vignette = properties.vignette,
        saturation = properties.saturation,
        contrast = properties.contrast,
        hue_degrees = properties.hue_degrees,
        brightness = properties.brightness,
        chromatic_aberration = properties.chromatic_aberration,
        noise = properties.noise,
        pixel_size = properties.pixel_size,
        screen_space_reflections = properties.screen_space_reflections,
        reflection_intensity = properties.reflection_intensity,
        reflection_max_distance = properties.reflection_max_distance,
        screen_space_global_illumination = properties.screen_space_global_illumination,
        global_illumination_intensity = properties.global_illumination_intensity,
        global_illumination_radius = properties.global_illumination_radius,
        global_illumination_samples = properties.global_illumination_samples,
        temporal_antialiasing = properties.temporal_antialiasing,
        temporal_feedback = properties.temporal_feedback,
        volumetric_lighting = properties.volumetric_lighting,
        volumetric_density = properties.volumetric_density,
        volumetric_intensity = properties.volumetric_intensity,
        volumetric_anisotropy = properties.volumetric_anisotropy,
        volumetric_max_distance = properties.volumetric_max_distance,
        environment_intensity = properties.environment_intensity,
        environment_rotation_degrees = properties.environment_rotation_degrees,
        depth_of_field_enabled = properties.depth_of_field_enabled,
        focus_distance = properties.focus_distance,
        focus_range = properties.focus_range,
        depth_of_field_radius = properties.depth_of_field_radius,
    }
end

return intent
