-- The inspector's 3D sections: an entity's 3D state and material, the project's lights, and the camera with the
-- render settings. Every row sends the complete value set of its intent with one value changed.

local intent = require("intent")
local rows = require("toolbar.properties.rows")
local ui = require("ui")
local theme = require("ui.theme")

local three_d_sections = {}

local POSITION_LIMIT = 1000000
local WHITE = { r = 1, g = 1, b = 1, a = 1 }
local NO_EMISSION = { r = 0, g = 0, b = 0, a = 0 }
local LIGHT_INTENT = "set_light_3d_properties"
local CAMERA_INTENT = "set_camera_3d_properties"
local RENDER_INTENT = "set_render_settings_3d"

local entity_defaults = {
    enabled = false, geometry = "extruded", position_z = 0, rotation_x_degrees = 0, rotation_y_degrees = 0,
    extrusion_depth = 0, bevel_width = 0, bevel_segments = 3, subdivision_level = 0, smooth_normals = true,
    lighting_enabled = true, shading_model = "physical", metallic = 0, roughness = 0.55, clearcoat = 0,
    clearcoat_roughness = 0.15, reflectivity = 0.5, transmission = 0, index_of_refraction = 1.5, thickness = 0.5,
    attenuation_color = WHITE, attenuation_distance = 1000, dispersion = 0, subsurface = 0,
    subsurface_color = WHITE, iridescence = 0, iridescence_thickness = 400, emissive = NO_EMISSION,
    emissive_strength = 0, glow_radius = 0, glow_intensity = 1, fresnel_color = WHITE, fresnel_strength = 0,
    matcap_strength = 0, matcap_rotation_degrees = 0,
}

-- The values of the entity's 3D state, or the defaults of an entity without one.
function three_d_sections.entity_values(entity)
    local source = type(entity.three_d) == "table" and entity.three_d or {}
    local values = {}
    for key, default in pairs(entity_defaults) do
        local value = source[key]
        if type(default) == "table" then
            values[key] = rows.color(value, default)
        elseif type(default) == "number" then
            values[key] = rows.number(value, default)
        elseif type(default) == "boolean" then
            if type(value) == "boolean" then
                values[key] = value
            else
                values[key] = default
            end
        else
            values[key] = type(value) == "string" and value or default
        end
    end
    return values
end

-- The fields that auto-key in animate mode, by the animated property they key. No colour of a material is among
-- them: the editor records only a fill's and a stroke's colour as keyframes.
local keyed_scalars = {
    position_z = "position_z",
    rotation_x_degrees = "rotation_x",
    rotation_y_degrees = "rotation_y",
    extrusion_depth = "extrusion_depth",
    metallic = "material_metallic",
    roughness = "material_roughness",
    fresnel_strength = "material_fresnel_strength",
    matcap_strength = "material_matcap_strength",
    matcap_rotation_degrees = "material_matcap_rotation",
}

local texture_slots = {
    { "base_color", "base_color_texture", "Base texture" },
    { "metallic_roughness", "metallic_roughness_texture", "Metal / rough" },
    { "normal", "normal_texture", "Normal map" },
    { "emissive", "emissive_texture", "Emission map" },
    { "occlusion", "occlusion_texture", "Occlusion map" },
    { "matcap", "matcap_texture", "Matcap" },
}

-- `choose` and `clear` are the options of the two buttons: the intent each sends and its click.
local function texture_row(state, id, label, is_set, choose, clear, choose_text)
    local caption = is_set and "Replace" or choose_text or "Choose"
    -- The buttons share the line equally, so the longer caption decides what they need beside the label.
    local needed = rows.button_width(caption)
    if is_set then
        needed = 2 * math.max(needed, rows.button_width("Remove")) + theme.spacing.xs
    end
    return rows.fitted_row(state, label, ui.scope(id, function()
        return ui.hstack({
            rows.button(state, "choose", caption, choose):flex(1, 1, 0),
            is_set and rows.button(state, "remove", "Remove", clear):flex(1, 1, 0) or nil,
        }, { gap = theme.spacing.xs, flex = { grow = 1, shrink = 1, basis = 0 } })
    end), needed, not rows.usable(state, choose))
end

function three_d_sections.entity(state, context)
    local entity = context.entity
    local values = three_d_sections.entity_values(entity)
    local project = context.project
    local edit = "set_entity_3d_properties"
    local function send(field)
        return function(value)
            if context.animate then
                if keyed_scalars[field] then
                    return intent.auto_key_scalar_property(project, entity.id, keyed_scalars[field], value,
                        context.auto_key)
                end
                return nil
            end
            return intent.set_entity_3d_properties(project, entity.id, rows.with(values, field, value))
        end
    end
    local function slider(id, label, field, min, max, step, extra)
        extra = extra or {}
        return rows.slider(state, id, label, { value = values[field], min = min, max = max, step = step,
            places = extra.places or (step < 1 and 2 or 0), suffix = extra.suffix, intent = edit,
            keys = keyed_scalars[field], send = send(field) })
    end
    local function checkbox(id, label, text, field)
        return rows.checkbox(state, id, label, text, values[field], { intent = edit, send = send(field) })
    end
    local function color(id, label, field)
        return rows.color_row(state, id, label, values[field], { intent = edit, send = send(field) })
    end
    local items = { rows.section(state, "3D & Lighting"), checkbox("enabled", "3D", "Enable 3D", "enabled") }
    if not values.enabled then
        return items
    end
    local extruded, mesh = values.geometry == "extruded", values.geometry == "mesh"
    local add = function(row)
        items[#items + 1] = row
    end
    add(rows.numeric(state, "position_z", "Z", { value = values.position_z, places = 1, min = -100000, max = 100000,
        intent = edit, keys = "position_z", send = send("position_z") }))
    add(slider("rotation_x", "Rotate X", "rotation_x_degrees", -360, 360, 1, { suffix = " deg" }))
    add(slider("rotation_y", "Rotate Y", "rotation_y_degrees", -360, 360, 1, { suffix = " deg" }))
    if extruded then
        add(slider("extrusion", "Extrusion", "extrusion_depth", 0, 2000, 1))
        add(slider("bevel", "Bevel", "bevel_width", 0, math.max(0, values.extrusion_depth / 2), 0.5, { places = 1 }))
        if values.bevel_width > 0 then
            add(slider("bevel_segments", "Bevel quality", "bevel_segments", 1, 8, 1))
        end
    end
    if mesh then
        add(slider("subdivision", "Subdivision", "subdivision_level", 0, 2, 1))
        add(checkbox("smooth_normals", "Normals", "Smooth surface", "smooth_normals"))
    end
    add(checkbox("lighting", "Lighting", "Receive lights", "lighting_enabled"))
    if values.lighting_enabled then
        add(rows.dropdown(state, "shading", "Shading", {
            { id = "lambert", label = "Lambert" }, { id = "phong", label = "Phong" },
            { id = "physical", label = "Physical" }, { id = "toon", label = "Toon" },
        }, values.shading_model, { intent = edit, max_height = 180, send = function(choice)
            return rows.committed(send("shading_model")(choice))
        end }))
    end
    add(slider("metallic", "Metallic", "metallic", 0, 1, 0.01))
    add(slider("roughness", "Roughness", "roughness", 0, 1, 0.01))
    add(slider("clearcoat", "Clear coat", "clearcoat", 0, 1, 0.01))
    if values.clearcoat > 0 then
        add(slider("clearcoat_roughness", "Coat roughness", "clearcoat_roughness", 0, 1, 0.01))
    end
    add(slider("reflectivity", "Reflectivity", "reflectivity", 0, 1, 0.01))
    local source = type(entity.three_d) == "table" and entity.three_d or {}
    for _, slot in ipairs(texture_slots) do
        add(texture_row(state, slot[1], slot[3], source[slot[2]] ~= nil, { intent = "import_material_texture_3d",
            on_click = function()
                return intent.import_material_texture_3d(project, entity.id, slot[1])
            end }, { intent = "clear_material_texture_3d", on_click = function()
                return intent.clear_material_texture_3d(project, entity.id, slot[1])
            end }))
    end
    add(slider("fresnel", "Fresnel", "fresnel_strength", 0, 1, 0.01))
    if values.fresnel_strength > 0 then
        add(color("fresnel_color", "Fresnel color", "fresnel_color"))
    end
    if source.matcap_texture ~= nil then
        add(slider("matcap_strength", "Matcap strength", "matcap_strength", 0, 1, 0.01))
        add(slider("matcap_rotation", "Matcap rotation", "matcap_rotation_degrees", -360, 360, 1, { suffix = " deg" }))
    end
    add(slider("transmission", "Transmission", "transmission", 0, 1, 0.01))
    if values.transmission > 0 then
        add(slider("ior", "Refraction index", "index_of_refraction", 1, 2.5, 0.01))
        add(slider("thickness", "Glass thickness", "thickness", 0, 1000, 0.1, { places = 1 }))
        add(color("attenuation_color", "Glass tint", "attenuation_color"))
        add(slider("attenuation_distance", "Tint distance", "attenuation_distance", 0.001, 1000000, 1))
        add(slider("dispersion", "Dispersion", "dispersion", 0, 0.25, 0.001, { places = 3 }))
    end
    add(slider("subsurface", "Subsurface", "subsurface", 0, 1, 0.01))
    if values.subsurface > 0 then
        add(color("subsurface_color", "Subsurface color", "subsurface_color"))
    end
    add(slider("iridescence", "Iridescence", "iridescence", 0, 1, 0.01))
    if values.iridescence > 0 then
        add(slider("iridescence_thickness", "Film thickness", "iridescence_thickness", 0, 2000, 1, { suffix = " nm" }))
    end
    add(color("emissive", "Emissive", "emissive"))
    add(slider("emissive_strength", "Emission", "emissive_strength", 0, 100000, 10))
    return items
end

-- Lights --------------------------------------------------------------------------------------------------------

local light_fields = {
    "name", "kind", "enabled", "color", "intensity", "position_x", "position_y", "position_z", "direction_x",
    "direction_y", "direction_z", "range", "inner_angle_degrees", "outer_angle_degrees", "area_width", "area_height",
    "casts_shadows", "shadow_map_resolution", "shadow_bias", "shadow_normal_bias", "shadow_softness",
}

local light_defaults = {
    name = "Light", kind = "point", enabled = true, color = WHITE, intensity = 1, position_x = 0, position_y = 0,
    position_z = 0, direction_x = 0, direction_y = 0, direction_z = -1, range = 1000, inner_angle_degrees = 30,
    outer_angle_degrees = 45, area_width = 100, area_height = 100, casts_shadows = false,
    shadow_map_resolution = 512, shadow_bias = 0.0005, shadow_normal_bias = 1, shadow_softness = 1,
}

local function light_values(light)
    local values = {}
    for _, field in ipairs(light_fields) do
        local default, value = light_defaults[field], light[field]
        if type(default) == "table" then
            values[field] = rows.color(value, default)
        elseif type(default) == "number" then
            values[field] = rows.number(value, default)
        elseif type(value) == type(default) then
            values[field] = value
        else
            values[field] = default
        end
    end
    -- Sent back as they stand with a change of another row: a file may hold a light far out, or values that a
    -- light of its kind does not use.
    return values
end

local function light_rows(state, project, light)
    local values = light_values(light)
    local kind = values.kind
    local function send(field)
        return function(value)
            if field == "inner_angle_degrees" then
                value = math.min(value, values.outer_angle_degrees)
            elseif field == "outer_angle_degrees" then
                value = math.max(value, values.inner_angle_degrees)
            end
            return intent.set_light_3d_properties(project, light.id, rows.with(values, field, value))
        end
    end
    local function slider(id, label, field, min, max, step, extra)
        extra = extra or {}
        return rows.slider(state, id, label, { value = values[field], min = min, max = max, step = step,
            places = extra.places or (step < 1 and 2 or 0), suffix = extra.suffix, intent = LIGHT_INTENT,
            send = send(field) })
    end
    local function numeric(id, label, field, min, max, places)
        return rows.numeric(state, id, label, { value = rows.clamp(values[field], min, max), places = places or 1,
            min = min, max = max, intent = LIGHT_INTENT, send = send(field) })
    end
    local name = ui.single_line(values.name)
    local renamable = rows.allows(state, LIGHT_INTENT)
    local items = {
        ui.separator(),
        ui.hstack({
            ui.scope("name", function()
                return ui.text_field("field", {
                    label = "Light name",
                    value = name,
                    enabled = renamable,
                    style = not renamable and { foreground = theme.colors(state).text_disabled } or nil,
                    on_commit = function(_, response)
                        local text = response.text
                        if text == nil or text == name or not text:find("%S") then
                            return nil
                        end
                        return rows.committed(send("name")(text))
                    end,
                }):frame(nil, theme.size.control_height):flex(1, 1, 0)
            end),
            rows.button(state, "remove", "Remove", { intent = "remove_light_3d", on_click = function()
                return intent.remove_light_3d(project, light.id)
            end }),
        }, { gap = theme.spacing.xs, align = "center" }),
        rows.checkbox(state, "enabled", "Enabled", "Illuminate scene", values.enabled,
            { intent = LIGHT_INTENT, send = send("enabled") }),
        rows.segmented(state, "kind", "Type", {
            { id = "ambient", label = "Ambient" }, { id = "directional", label = "Sun" },
            { id = "point", label = "Point" }, { id = "spot", label = "Spot" }, { id = "area", label = "Area" },
        }, kind, { intent = LIGHT_INTENT, send = send("kind"), basis = 36 }),
        rows.color_row(state, "color", "Color", values.color, { intent = LIGHT_INTENT, send = send("color") }),
    }
    local add = function(row)
        items[#items + 1] = row
    end
    if kind == "ambient" then
        add(slider("intensity", "Intensity", "intensity", 0, 4, 0.01))
    else
        add(slider("intensity", "Intensity", "intensity", 0, 10000, 25))
        add(rows.checkbox(state, "shadows", "Shadows", "Cast shadows", values.casts_shadows,
            { intent = LIGHT_INTENT, send = send("casts_shadows") }))
        if values.casts_shadows then
            add(rows.segmented(state, "quality", "Quality", {
                { id = "256", label = "256" }, { id = "512", label = "512" }, { id = "1024", label = "1K" },
            }, tostring(math.floor(values.shadow_map_resolution)), { intent = LIGHT_INTENT, send = function(choice)
                return send("shadow_map_resolution")(tonumber(choice))
            end }))
            add(rows.slider(state, "softness", "Softness", { value = values.shadow_softness, min = 0, max = 3, step = 1,
                suffix = " px", intent = LIGHT_INTENT, send = function(value)
                    return send("shadow_softness")(math.floor(value + 0.5))
                end }))
            add(slider("bias", "Depth bias", "shadow_bias", 0, 0.01, 0.0001, { places = 4 }))
            add(slider("normal_bias", "Normal bias", "shadow_normal_bias", 0, 10, 0.05))
        end
    end
    if kind ~= "ambient" and kind ~= "directional" then
        add(numeric("x", "X", "position_x", -POSITION_LIMIT, POSITION_LIMIT))
        add(numeric("y", "Y", "position_y", -POSITION_LIMIT, POSITION_LIMIT))
        add(numeric("z", "Z", "position_z", -POSITION_LIMIT, POSITION_LIMIT))
        add(slider("range", "Range", "range", 0, 100000, 10))
    end
    if kind == "spot" or kind == "directional" or kind == "area" then
        add(numeric("dir_x", "Dir X", "direction_x", -1, 1, 2))
        add(numeric("dir_y", "Dir Y", "direction_y", -1, 1, 2))
        add(numeric("dir_z", "Dir Z", "direction_z", -1, 1, 2))
    end
    if kind == "spot" then
        add(slider("inner", "Inner", "inner_angle_degrees", 0, 178, 1, { suffix = " deg" }))
        add(slider("outer", "Outer", "outer_angle_degrees", 1, 179, 1, { suffix = " deg" }))
    end
    if kind == "area" then
        add(slider("area_width", "Width", "area_width", 0.001, 100000, 1))
        add(slider("area_height", "Height", "area_height", 0.001, 100000, 1))
    end
    return items
end
three_d_sections.light_rows = light_rows

function three_d_sections.lights(state, project)
    local items = { rows.section(state, "3D Lights") }
    local lights = project.lights_3d or {}
    if #lights == 0 then
        items[#items + 1] = rows.note(state, "Add lights from the 3D toolbar")
        return items
    end
    for _, light in ipairs(lights) do
        if light.id ~= nil then
            items[#items + 1] = ui.scope(tostring(light.id), function()
                return ui.vstack(light_rows(state, project.id, light), { gap = theme.spacing.xs })
            end)
        end
    end
    return items
end

-- Camera and render settings --------------------------------------------------------------------------------------

local camera_defaults = { enabled = false, position_x = 0, position_y = 0, position_z = 1000, target_x = 0,
    target_y = 0, target_z = 0, field_of_view_degrees = 45, near = 0.1, far = 10000 }

local render_defaults = {
    exposure_stops = 0, bloom_enabled = false, bloom_threshold = 1, bloom_intensity = 0.5, bloom_radius = 8,
    ambient_occlusion = 0, soft_shadows = false, vignette = 0, saturation = 1, contrast = 1, hue_degrees = 0,
    brightness = 0, chromatic_aberration = 0, noise = 0, pixel_size = 1, screen_space_reflections = false,
    reflection_intensity = 0.5, reflection_max_distance = 1000, screen_space_global_illumination = false,
    global_illumination_intensity = 1, global_illumination_radius = 16, global_illumination_samples = 16,
    temporal_antialiasing = false, temporal_feedback = 0.9, volumetric_lighting = false, volumetric_density = 0.01,
    volumetric_intensity = 1, volumetric_anisotropy = 0, volumetric_max_distance = 1000, environment_intensity = 1,
    environment_rotation_degrees = 0, depth_of_field_enabled = false, focus_distance = 1000, focus_range = 500,
    depth_of_field_radius = 4,
}

local function values_of(source, defaults)
    local values = {}
    source = type(source) == "table" and source or {}
    for key, default in pairs(defaults) do
        if type(default) == "boolean" then
            values[key] = default
            if type(source[key]) == "boolean" then
                values[key] = source[key]
            end
        else
            values[key] = rows.number(source[key], default)
        end
    end
    return values
end

function three_d_sections.camera(state, project)
    local camera = values_of(project.camera_3d, camera_defaults)
    local render = values_of(project.render_settings_3d, render_defaults)
    local has_environment = type(project.render_settings_3d) == "table"
        and project.render_settings_3d.environment_texture ~= nil
    local function send_camera(field)
        return function(value)
            return intent.set_camera_3d_properties(project.id, rows.with(camera, field, value))
        end
    end
    local function send_render(field)
        return function(value)
            return intent.set_render_settings_3d(project.id, rows.with(render, field, value))
        end
    end
    local function numeric(id, label, field, min, max, places)
        return rows.numeric(state, id, label, { value = rows.clamp(camera[field], min, max), places = places or 1,
            min = min, max = max, intent = CAMERA_INTENT, send = send_camera(field) })
    end
    local function slider(id, label, field, min, max, step, extra)
        extra = extra or {}
        return rows.slider(state, id, label, { value = render[field], min = min, max = max, step = step,
            places = extra.places or (step < 1 and 2 or 0), suffix = extra.suffix, intent = RENDER_INTENT,
            send = send_render(field) })
    end
    local function check(id, label, text, field)
        return rows.checkbox(state, id, label, text, render[field],
            { intent = RENDER_INTENT, send = send_render(field) })
    end
    local near_max = math.max(0.002, camera.far - 0.001)
    local items = {
        rows.title(state, "Properties"),
        rows.section(state, "Camera"),
        rows.checkbox(state, "enabled", "Enabled", "Use for final render", camera.enabled,
            { intent = CAMERA_INTENT, send = send_camera("enabled") }),
        rows.section(state, "Position"),
        numeric("position_x", "X", "position_x", -POSITION_LIMIT, POSITION_LIMIT),
        numeric("position_y", "Y", "position_y", -POSITION_LIMIT, POSITION_LIMIT),
        numeric("position_z", "Z", "position_z", -POSITION_LIMIT, POSITION_LIMIT),
        rows.section(state, "Point of Interest"),
        numeric("target_x", "X", "target_x", -POSITION_LIMIT, POSITION_LIMIT),
        numeric("target_y", "Y", "target_y", -POSITION_LIMIT, POSITION_LIMIT),
        numeric("target_z", "Z", "target_z", -POSITION_LIMIT, POSITION_LIMIT),
        rows.section(state, "Projection"),
        rows.slider(state, "fov", "Field of view", { value = camera.field_of_view_degrees, min = 1, max = 179,
            step = 1, suffix = " deg", intent = CAMERA_INTENT, send = send_camera("field_of_view_degrees") }),
        numeric("near", "Near", "near", 0.001, near_max, 3),
        numeric("far", "Far", "far", math.min(camera.near + 0.001, POSITION_LIMIT), POSITION_LIMIT),
        rows.section(state, "HDR & Bloom"),
        slider("exposure", "Exposure", "exposure_stops", -10, 10, 0.1, { places = 1, suffix = " EV" }),
        check("bloom", "Bloom", "Enabled", "bloom_enabled"),
    }
    local add = function(row)
        items[#items + 1] = row
    end
    if render.bloom_enabled then
        add(slider("bloom_threshold", "Threshold", "bloom_threshold", 0, 100, 0.05))
        add(slider("bloom_intensity", "Intensity", "bloom_intensity", 0, 16, 0.05))
        add(slider("bloom_radius", "Radius", "bloom_radius", 0, 64, 1, { suffix = " px" }))
    end
    add(rows.section(state, "Image Quality"))
    add(texture_row(state, "environment", "HDR environment", has_environment, { intent = "import_environment_3d",
        on_click = function()
            return intent.import_environment_3d(project.id)
        end }, { intent = "clear_environment_3d", on_click = function()
            return intent.clear_environment_3d(project.id)
        end }, "Choose .hdr"))
    add(slider("environment_intensity", "Studio environment", "environment_intensity", 0, 16, 0.05))
    add(slider("environment_rotation", "Environment rotation", "environment_rotation_degrees", -360, 360, 1,
        { suffix = " deg" }))
    add(check("depth_of_field", "Depth of field", "Enabled", "depth_of_field_enabled"))
    if render.depth_of_field_enabled then
        add(slider("focus_distance", "Focus distance", "focus_distance", 0.001, 1000000, 1))
        add(slider("focus_range", "Focus range", "focus_range", 0.001, 1000000, 1))
        add(slider("lens_blur", "Lens blur", "depth_of_field_radius", 0, 32, 0.5, { places = 1, suffix = " px" }))
    end
    add(slider("ambient_occlusion", "Contact depth", "ambient_occlusion", 0, 1, 0.01))
    add(check("soft_shadows", "Soft shadows", "Higher quality (slower)", "soft_shadows"))
    add(slider("vignette", "Vignette", "vignette", 0, 1, 0.01))
    add(slider("saturation", "Saturation", "saturation", 0, 2, 0.01))
    add(slider("contrast", "Contrast", "contrast", 0, 2, 0.01))
    add(slider("hue", "Hue", "hue_degrees", -180, 180, 1, { suffix = " deg" }))
    add(slider("brightness", "Brightness", "brightness", -1, 1, 0.01))
    add(slider("aberration", "Aberration", "chromatic_aberration", 0, 32, 0.25, { suffix = " px" }))
    add(slider("noise", "Noise", "noise", 0, 1, 0.01))
    add(slider("pixelation", "Pixelation", "pixel_size", 1, 64, 1, { suffix = " px" }))
    add(check("reflections", "Reflections", "Reflect visible objects", "screen_space_reflections"))
    if render.screen_space_reflections then
        add(slider("reflection_strength", "Reflection strength", "reflection_intensity", 0, 1, 0.01))
        add(slider("reflection_distance", "Reflection distance", "reflection_max_distance", 1, 10000, 10))
    end
    add(check("global_illumination", "Global illumination", "Diffuse color bounce", "screen_space_global_illumination"))
    if render.screen_space_global_illumination then
        add(slider("bounce_strength", "Bounce strength", "global_illumination_intensity", 0, 4, 0.05))
        add(slider("bounce_radius", "Bounce radius", "global_illumination_radius", 1, 128, 1, { suffix = " px" }))
        add(rows.segmented(state, "gi_quality", "GI quality", {
            { id = "8", label = "Low" }, { id = "16", label = "High" }, { id = "32", label = "Ultra" },
        }, tostring(math.floor(render.global_illumination_samples)), { intent = RENDER_INTENT, send = function(choice)
            return send_render("global_illumination_samples")(tonumber(choice))
        end }))
    end
    add(check("temporal_aa", "Temporal AA", "Stabilize motion", "temporal_antialiasing"))
    if render.temporal_antialiasing then
        add(slider("history_strength", "History strength", "temporal_feedback", 0, 0.98, 0.01))
    end
    add(check("volumetrics", "Volumetrics", "Light scattering", "volumetric_lighting"))
    if render.volumetric_lighting then
        add(slider("fog_density", "Fog density", "volumetric_density", 0, 0.1, 0.0005, { places = 4 }))
        add(slider("scattering", "Scattering", "volumetric_intensity", 0, 16, 0.05))
        add(slider("directionality", "Directionality", "volumetric_anisotropy", -0.9, 0.9, 0.05))
        add(slider("fog_distance", "Fog distance", "volumetric_max_distance", 1, 1000000, 10))
    end
    return items
end

return three_d_sections
