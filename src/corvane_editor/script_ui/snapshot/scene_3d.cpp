#include "corvane_editor/script_ui/snapshot/scene_snapshot.hpp"

#include "corvane_editor/script_ui/snapshot/value_tables.hpp"
#include "corvane_intent/reference.hpp"

namespace corvane::editor::snapshot {
namespace {

using namespace document;

void write_texture(TableWriter& table, TableWriter::Key key, const std::optional<ContentID>& texture) {
    if (texture) table.set(key, intent::texture_reference_string(*texture));
}

std::string_view geometry_word(const EntityGeometry3d& geometry) {
    static constexpr std::string_view words[] = {"extruded", "plane", "sphere", "mesh"};
    static_assert(std::size(words) == std::variant_size_v<EntityGeometry3d>);
    return words[geometry.index()];
}

void write_material(TableWriter& table, const Material3d& material) {
    table.set("metallic", material.metallic);
    table.set("roughness", material.roughness);
    table.set("clearcoat", material.clearcoat);
    table.set("clearcoat_roughness", material.clearcoat_roughness);
    table.set("reflectivity", material.reflectivity);
    table.set("transmission", material.transmission);
    table.set("index_of_refraction", material.index_of_refraction);
    table.set("thickness", material.thickness);
    table.set_table("attenuation_color", material.attenuation_color, write_color);
    table.set("attenuation_distance", material.attenuation_distance);
    table.set("dispersion", material.dispersion);
    table.set("subsurface", material.subsurface);
    table.set_table("subsurface_color", material.subsurface_color, write_color);
    table.set("iridescence", material.iridescence);
    table.set("iridescence_thickness", material.iridescence_thickness);
    write_texture(table, "base_color_texture", material.base_color_texture);
    write_texture(table, "metallic_roughness_texture", material.metallic_roughness_texture);
    write_texture(table, "normal_texture", material.normal_texture);
    write_texture(table, "emissive_texture", material.emissive_texture);
    write_texture(table, "occlusion_texture", material.occlusion_texture);
    table.set("normal_scale", material.normal_scale);
    table.set("occlusion_strength", material.occlusion_strength);
    table.set_table("emissive", material.emissive, write_color);
    table.set("emissive_strength", material.emissive_strength);
    table.set("glow_radius", material.glow_radius);
    table.set("glow_intensity", material.glow_intensity);
    table.set_table("fresnel_color", material.fresnel_color, write_color);
    table.set("fresnel_strength", material.fresnel_strength);
    write_texture(table, "matcap_texture", material.matcap_texture);
    table.set("matcap_strength", material.matcap_strength);
    table.set("matcap_rotation_degrees", material.matcap_rotation_degrees);
}

/// What an entity without a 3D state shows. These are the snapshot's own constants, written as doubles.
void write_default_3d(TableWriter& table) {
    constexpr double white[] = {1, 1, 1, 1};
    const auto colour = [&](TableWriter::Key key, const double(&rgba)[4]) {
        table.set(key, [&](TableWriter& color) {
            color.set("r", rgba[0]);
            color.set("g", rgba[1]);
            color.set("b", rgba[2]);
            color.set("a", rgba[3]);
        });
    };
    table.set("enabled", false);
    table.set("geometry", "extruded");
    table.set("position_z", 0.0);
    table.set("rotation_x_degrees", 0.0);
    table.set("rotation_y_degrees", 0.0);
    table.set("extrusion_depth", 0.0);
    table.set("bevel_width", 0.0);
    table.set("bevel_segments", 3);
    table.set("subdivision_level", 0);
    table.set("smooth_normals", true);
    table.set("lighting_enabled", true);
    table.set("shading_model", "physical");
    table.set("metallic", 0.0);
    table.set("roughness", 0.55);
    table.set("clearcoat", 0.0);
    table.set("clearcoat_roughness", 0.15);
    table.set("reflectivity", 0.5);
    table.set("transmission", 0.0);
    table.set("index_of_refraction", 1.5);
    table.set("thickness", 0.5);
    colour("attenuation_color", white);
    table.set("attenuation_distance", 1000.0);
    table.set("dispersion", 0.0);
    table.set("subsurface", 0.0);
    colour("subsurface_color", white);
    table.set("iridescence", 0.0);
    table.set("iridescence_thickness", 400.0);
    table.set("emissive_strength", 0.0);
    table.set("glow_radius", 0.0);
    table.set("glow_intensity", 1.0);
    table.set("fresnel_strength", 0.0);
    table.set("matcap_strength", 0.0);
    table.set("matcap_rotation_degrees", 0.0);
    colour("fresnel_color", white);
    colour("emissive", {0, 0, 0, 0});
}

} // namespace

void write_camera_3d(TableWriter& table, const Camera3d& camera) {
    table.set("enabled", camera.enabled);
    table.set("position_x", camera.position.x);
    table.set("position_y", camera.position.y);
    table.set("position_z", camera.position.z);
    table.set("target_x", camera.target.x);
    table.set("target_y", camera.target.y);
    table.set("target_z", camera.target.z);
    table.set("field_of_view_degrees", camera.field_of_view_degrees);
    table.set("near", camera.near);
    table.set("far", camera.far);
}

void write_render_settings_3d(TableWriter& table, const RenderSettings3d& settings) {
    table.set("exposure_stops", settings.exposure_stops);
    table.set("bloom_enabled", settings.bloom_enabled);
    table.set("bloom_threshold", settings.bloom_threshold);
    table.set("bloom_intensity", settings.bloom_intensity);
    table.set("bloom_radius", settings.bloom_radius);
    table.set("ambient_occlusion", settings.ambient_occlusion);
    table.set("soft_shadows", settings.soft_shadows);
    table.set("vignette", settings.vignette);
    table.set("saturation", settings.saturation);
    table.set("contrast", settings.contrast);
    table.set("hue_degrees", settings.hue_degrees);
    table.set("brightness", settings.brightness);
    table.set("chromatic_aberration", settings.chromatic_aberration);
    table.set("noise", settings.noise);
    table.set("pixel_size", settings.pixel_size);
    table.set("screen_space_reflections", settings.screen_space_reflections);
    table.set("reflection_intensity", settings.reflection_intensity);
    table.set("reflection_max_distance", settings.reflection_max_distance);
    table.set("screen_space_global_illumination", settings.screen_space_global_illumination);
    table.set("global_illumination_intensity", settings.global_illumination_intensity);
    table.set("global_illumination_radius", settings.global_illumination_radius);
    table.set("temporal_antialiasing", settings.temporal_antialiasing);
    table.set("temporal_feedback", settings.temporal_feedback);
    table.set("environment_intensity", settings.environment_intensity);
    table.set("environment_rotation_degrees", settings.environment_rotation_degrees);
    write_texture(table, "environment_texture", settings.environment_texture);
    table.set("depth_of_field_enabled", settings.depth_of_field_enabled);
    table.set("focus_distance", settings.focus_distance);
    table.set("focus_range", settings.focus_range);
    table.set("depth_of_field_radius", settings.depth_of_field_radius);
    table.set("global_illumination_samples", settings.global_illumination_samples);
    table.set("volumetric_lighting", settings.volumetric_lighting);
    table.set("volumetric_density", settings.volumetric_density);
    table.set("volumetric_intensity", settings.volumetric_intensity);
    table.set("volumetric_anisotropy", settings.volumetric_anisotropy);
    table.set("volumetric_max_distance", settings.volumetric_max_distance);
}

void write_light_list(TableWriter& list, const LightMap& lights) {
    for (const auto& [id, light] : lights)
        list.append([&](TableWriter& row) {
            row.set("id", intent::reference_string(id));
            row.set("name", light.name);
            row.set("kind", light_kind_3d_words.text(light.kind));
            row.set("enabled", light.enabled);
            row.set_table("color", light.color, write_color);
            row.set("intensity", light.intensity);
            row.set("position_x", light.position.x);
            row.set("position_y", light.position.y);
            row.set("position_z", light.position.z);
            row.set("direction_x", light.direction.x);
            row.set("direction_y", light.direction.y);
            row.set("direction_z", light.direction.z);
            row.set("range", light.range);
            row.set("inner_angle_degrees", light.inner_angle_degrees);
            row.set("outer_angle_degrees", light.outer_angle_degrees);
            row.set("area_width", light.area_width);
            row.set("area_height", light.area_height);
            row.set("casts_shadows", light.casts_shadows);
            row.set("shadow_map_resolution", light.shadow_map_resolution);
            row.set("shadow_bias", light.shadow_bias);
            row.set("shadow_normal_bias", light.shadow_normal_bias);
            row.set("shadow_softness", light.shadow_softness);
        });
}

void write_entity_3d(TableWriter& table, const Entity3d* state) {
    if (!state) return write_default_3d(table);
    table.set("enabled", true);
    table.set("geometry", geometry_word(state->geometry));
    table.set("position_z", state->position_z);
    table.set("rotation_x_degrees", state->rotation_x);
    table.set("rotation_y_degrees", state->rotation_y);
    table.set("extrusion_depth", state->extrusion_depth);
    table.set("bevel_width", state->bevel_width);
    table.set("bevel_segments", state->bevel_segments);
    table.set("subdivision_level", state->subdivision_level);
    table.set("smooth_normals", state->smooth_normals);
    table.set("lighting_enabled", state->material.lighting_enabled);
    table.set("shading_model", shading_model_3d_words.text(state->material.shading_model));
    write_material(table, state->material);
}

} // namespace corvane::editor::snapshot
