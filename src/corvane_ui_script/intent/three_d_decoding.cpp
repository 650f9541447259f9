#include "corvane_base/numeric.hpp"
#include "corvane_ui_script/intent/intent_decoders.hpp"
#include "corvane_ui_script/intent/intent_fields.hpp"

#include <array>

// Intents on the 3D side of a project. The panels send every value at once, so every field is required.
namespace corvane::ui_script {
namespace {

using namespace intent;

constexpr std::size_t max_light_name_bytes = 1024;

constexpr float max_position = 1000000;
constexpr float max_depth = 100000;
constexpr float max_strength = 100000;

/// Rejects with the document's own words what it would not hold.
void require_valid(const Result<void, document::Project3dError>& verdict) {
    if (!verdict) reject(document::describe(verdict.error()));
}

Intent decode_add_light_3d(const LuaTable& table) {
    AddLight3d add;
    add.project = read_handle(table, "project");
    add.kind = read_word_or(table, "kind", document::light_kind_3d_words, "unknown 3D light kind");
    add.name = read_optional_bounded_name(table, "name", "light name", max_light_name_bytes);
    return add;
}

Intent decode_remove_light_3d(const LuaTable& table) {
    RemoveLight3d remove;
    remove.project = read_handle(table, "project");
    remove.light = read_handle(table, "light");
    return remove;
}

void read_material(const LuaTable& table, document::Material3d& material) {
    material.lighting_enabled = read_flag(table, "lighting_enabled");
    material.shading_model =
        read_word_or(table, "shading_model", document::shading_model_3d_words, "unknown 3D shading model");
    material.metallic = read_unit_f32(table, "metallic", "material metallic");
    material.roughness = read_unit_f32(table, "roughness", "material roughness");
    material.clearcoat = read_unit_f32(table, "clearcoat", "material clearcoat");
    material.clearcoat_roughness = read_unit_f32(table, "clearcoat_roughness", "material clearcoat roughness");
    material.reflectivity = read_unit_f32(table, "reflectivity", "material reflectivity");
    material.transmission = read_unit_f32(table, "transmission", "material transmission");
    material.index_of_refraction =
        read_ranged_f32(table, "index_of_refraction", "material index of refraction", 1, 2.5f);
    material.thickness = read_ranged_f32(table, "thickness", "material thickness", 0, 10000);
    material.attenuation_color = read_colour(table, "attenuation_color", "glass attenuation color");
    material.attenuation_distance =
        read_ranged_f32(table, "attenuation_distance", "glass attenuation distance", 0.001f, 1000000);
    material.dispersion = read_ranged_f32(table, "dispersion", "glass dispersion", 0, 0.25f);
    material.subsurface = read_unit_f32(table, "subsurface", "material subsurface");
    material.subsurface_color = read_colour(table, "subsurface_color", "material subsurface color");
    material.iridescence = read_unit_f32(table, "iridescence", "material iridescence");
    material.iridescence_thickness = read_ranged_f32(table, "iridescence_thickness", "iridescence thickness", 0, 2000);
    material.emissive = read_colour(table, "emissive", "material emissive");
    material.emissive_strength =
        read_ranged_f32(table, "emissive_strength", "material emissive strength", 0, max_strength);
    material.glow_radius = read_ranged_f32(table, "glow_radius", "material glow radius", 0, 256);
    material.glow_intensity = read_ranged_f32(table, "glow_intensity", "material glow intensity", 0, 16);
    material.fresnel_color = read_colour(table, "fresnel_color", "material Fresnel color");
    material.fresnel_strength = read_unit_f32(table, "fresnel_strength", "material Fresnel strength");
    material.matcap_strength = read_unit_f32(table, "matcap_strength", "material Matcap strength");
    material.matcap_rotation_degrees =
        read_ranged_f32(table, "matcap_rotation_degrees", "material Matcap rotation", -360, 360);
}

Intent decode_set_entity_3d_properties(const LuaTable& table) {
    SetEntity3dProperties edit;
    edit.project = read_handle(table, "project");
    edit.entity = read_handle(table, "entity");
    edit.enabled = read_flag(table, "enabled");
    document::Entity3d& solid = edit.properties;
    solid.position_z = read_ranged_f32(table, "position_z", "entity 3D position", -max_depth, max_depth);
    // Turned as far as a document holds it: each change of another row sends the rotations back as they stand.
    solid.rotation_x = read_finite_f32(table, "rotation_x_degrees", "entity X rotation");
    solid.rotation_y = read_finite_f32(table, "rotation_y_degrees", "entity Y rotation");
    solid.extrusion_depth = read_ranged_f32(table, "extrusion_depth", "entity extrusion", 0, max_depth);
    solid.bevel_width = read_ranged_f32(table, "bevel_width", "entity bevel width", 0, max_depth);
    solid.bevel_segments =
        static_cast<std::uint8_t>(read_integer_u16(table, "bevel_segments", "entity bevel segments", 1, 8));
    solid.subdivision_level =
        static_cast<std::uint8_t>(read_integer_u16(table, "subdivision_level", "mesh subdivision level", 0, 2));
    solid.smooth_normals = read_flag(table, "smooth_normals");
    read_material(table, solid.material);
    return edit;
}

document::Vector3 read_vector(const LuaTable& table, const std::array<const char*, 3>& keys, std::string_view label) {
    return {.x = read_finite_f32(table, keys[0], label),
            .y = read_finite_f32(table, keys[1], label),
            .z = read_finite_f32(table, keys[2], label)};
}

// A light and a camera come back whole with each change of one of their rows, so they are held to the document's own
// rules: a light far out, or with values that its kind does not use, is as a file may hold it.
Intent decode_set_light_3d_properties(const LuaTable& table) {
    SetLight3dProperties edit;
    edit.project = read_handle(table, "project");
    edit.light = read_handle(table, "light");
    document::Light3d& light = edit.properties;
    light.name = read_non_blank_text(table, "name", "light name");
    light.kind = read_word_or(table, "kind", document::light_kind_3d_words, "unknown 3D light kind");
    light.enabled = read_flag(table, "enabled");
    light.color = read_colour(table, "color", "light color");
    light.intensity = read_finite_f32(table, "intensity", "light intensity");
    light.position = read_vector(table, {"position_x", "position_y", "position_z"}, "light position");
    light.direction = read_vector(table, {"direction_x", "direction_y", "direction_z"}, "light direction");
    light.range = read_finite_f32(table, "range", "light range");
    light.inner_angle_degrees = read_finite_f32(table, "inner_angle_degrees", "spot inner angle");
    light.outer_angle_degrees = read_finite_f32(table, "outer_angle_degrees", "spot outer angle");
    light.area_width = read_finite_f32(table, "area_width", "area light width");
    light.area_height = read_finite_f32(table, "area_height", "area light height");
    light.casts_shadows = read_flag(table, "casts_shadows");
    light.shadow_map_resolution =
        read_integer_u16(table, "shadow_map_resolution", "shadow map resolution", 0, UINT16_MAX);
    light.shadow_bias = read_finite_f32(table, "shadow_bias", "shadow bias");
    light.shadow_normal_bias = read_finite_f32(table, "shadow_normal_bias", "shadow normal bias");
    light.shadow_softness = static_cast<std::uint8_t>(read_integer_u32(table, "shadow_softness", 0, UINT8_MAX));
    require_valid(document::validate_light_3d(light));
    return edit;
}

Intent decode_set_camera_3d_properties(const LuaTable& table) {
    SetCamera3dProperties edit;
    edit.project = read_handle(table, "project");
    document::Camera3d& camera = edit.camera;
    camera.enabled = read_flag(table, "enabled");
    camera.position = read_vector(table, {"position_x", "position_y", "position_z"}, "camera position");
    camera.target = read_vector(table, {"target_x", "target_y", "target_z"}, "camera target");
    camera.field_of_view_degrees = read_finite_f32(table, "field_of_view_degrees", "camera field of view");
    camera.near = read_finite_f32(table, "near", "camera near plane");
    camera.far = read_finite_f32(table, "far", "camera far plane");
    require_valid(document::validate_camera_3d(camera));
    return edit;
}

void read_post_processing(const LuaTable& table, document::RenderSettings3d& settings) {
    settings.exposure_stops = read_ranged_f32(table, "exposure_stops", "3D exposure", -10, 10);
    settings.bloom_enabled = read_flag(table, "bloom_enabled");
    settings.bloom_threshold = read_ranged_f32(table, "bloom_threshold", "bloom threshold", 0, 100);
    settings.bloom_intensity = read_ranged_f32(table, "bloom_intensity", "bloom intensity", 0, 16);
    settings.bloom_radius = read_ranged_f32(table, "bloom_radius", "bloom radius", 0, 64);
    settings.ambient_occlusion = read_unit_f32(table, "ambient_occlusion", "ambient occlusion");
    settings.soft_shadows = read_flag(table, "soft_shadows");
    settings.vignette = read_unit_f32(table, "vignette", "vignette");
    settings.saturation = read_ranged_f32(table, "saturation", "saturation", 0, 2);
    settings.contrast = read_ranged_f32(table, "contrast", "contrast", 0, 2);
    settings.hue_degrees = read_ranged_f32(table, "hue_degrees", "hue", -180, 180);
    settings.brightness = read_ranged_f32(table, "brightness", "brightness", -1, 1);
    settings.chromatic_aberration = read_ranged_f32(table, "chromatic_aberration", "chromatic aberration", 0, 32);
    settings.noise = read_unit_f32(table, "noise", "noise");
    settings.pixel_size = read_ranged_f32(table, "pixel_size", "pixel size", 1, 64);
}

void read_reflections_and_illumination(const LuaTable& table, document::RenderSettings3d& settings) {
    settings.screen_space_reflections = read_flag(table, "screen_space_reflections");
    settings.reflection_intensity = read_unit_f32(table, "reflection_intensity", "reflection intensity");
    settings.reflection_max_distance =
        read_ranged_f32(table, "reflection_max_distance", "reflection distance", 1, 10000);
    settings.screen_space_global_illumination = read_flag(table, "screen_space_global_illumination");
    settings.global_illumination_intensity =
        read_ranged_f32(table, "global_illumination_intensity", "global illumination intensity", 0, 4);
    settings.global_illumination_radius =
        read_ranged_f32(table, "global_illumination_radius", "global illumination radius", 1, 128);
    settings.global_illumination_samples =
        static_cast<std::uint8_t>(read_integer_u32(table, "global_illumination_samples", 8, 32));
    settings.temporal_antialiasing = read_flag(table, "temporal_antialiasing");
    settings.temporal_feedback = read_ranged_f32(table, "temporal_feedback", "temporal feedback", 0, 0.98f);
}

void read_volumetrics_and_focus(const LuaTable& table, document::RenderSettings3d& settings) {
    settings.volumetric_lighting = read_flag(table, "volumetric_lighting");
    settings.volumetric_density = read_ranged_f32(table, "volumetric_density", "volumetric density", 0, 0.1f);
    settings.volumetric_intensity = read_ranged_f32(table, "volumetric_intensity", "volumetric intensity", 0, 16);
    settings.volumetric_anisotropy =
        read_ranged_f32(table, "volumetric_anisotropy", "volumetric anisotropy", -0.9f, 0.9f);
    settings.volumetric_max_distance =
        read_ranged_f32(table, "volumetric_max_distance", "volumetric distance", 1, max_position);
    settings.environment_intensity = read_ranged_f32(table, "environment_intensity", "environment intensity", 0, 16);
    settings.environment_rotation_degrees =
        read_ranged_f32(table, "environment_rotation_degrees", "environment rotation", -360, 360);
    settings.depth_of_field_enabled = read_flag(table, "depth_of_field_enabled");
    settings.focus_distance = read_ranged_f32(table, "focus_distance", "focus distance", 0.001f, max_position);
    settings.focus_range = read_ranged_f32(table, "focus_range", "focus range", 0.001f, max_position);
    settings.depth_of_field_radius = read_ranged_f32(table, "depth_of_field_radius", "depth of field radius", 0, 32);
}

Intent decode_set_render_settings_3d(const LuaTable& table) {
    SetRenderSettings3d edit;
    edit.project = read_handle(table, "project");
    read_post_processing(table, edit.settings);
    read_reflections_and_illumination(table, edit.settings);
    read_volumetrics_and_focus(table, edit.settings);
    return edit;
}

constexpr IntentDecoder decoders[] = {
    decoded_intent<SetEntity3dProperties>(decode_set_entity_3d_properties),
    decoded_intent<AddLight3d>(decode_add_light_3d),
    decoded_intent<RemoveLight3d>(decode_remove_light_3d),
    decoded_intent<SetLight3dProperties>(decode_set_light_3d_properties),
    decoded_intent<SetCamera3dProperties>(decode_set_camera_3d_properties),
    decoded_intent<SetRenderSettings3d>(decode_set_render_settings_3d),
};

} // namespace

std::span<const IntentDecoder> three_d_intent_decoders() { return decoders; }

} // namespace corvane::ui_script
