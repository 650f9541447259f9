#pragma once

#include "corvane_ui_script/intent/intent_decoding.hpp"
#include "corvane_ui_script/lua/state.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace corvane::ui_script {

/// Valid arguments for the constructors, and `with(base, changes)` to spoil one field of an intent.
inline constexpr std::string_view intent_arguments = R"lua(
intent = require("intent")
P, E, G, L = "project:p", "entity:e", "group:g", "light:l"
A, T, K, M = "animation:a", "track:t", "keyframe:k", "mask:m"
white, black, clear = { r = 1, g = 1, b = 1, a = 1 }, { r = 0, g = 0, b = 0, a = 1 }, { r = 0, g = 0, b = 0, a = 0 }
item, group_item = { kind = "entity", id = E }, { kind = "group", id = G }

function with(base, changes)
    local copy = {}
    for key, value in pairs(base) do copy[key] = value end
    for key, value in pairs(changes) do copy[key] = value end
    return copy
end

function without(base, key)
    local copy = with(base, {})
    copy[key] = nil
    return copy
end

valid = {}
valid.export = { format = "mp4", width = 1920, height = 1080, fps = 30, start_seconds = 0, end_seconds = 5,
    loop_playback = true, ray_tracing = false, ray_samples = 4, ray_bounces = 3, ray_denoise = true }
valid.generation = { prompt = "A title card", name = "Title", width = 1920, height = 1080, duration_seconds = 5,
    frames_per_second = 30, seed = 7 }
valid.transform = { x = 10, y = 20, rotation_degrees = 45, opacity = 1 }
valid.star = { geometry = "star", center_x = 0, center_y = 0, outer_radius = 50, inner_radius = 20, point_count = 5,
    rotation_degrees = 0 }
valid.appearance = { fill_enabled = true, fill = white, border_enabled = true, border = black, border_width = 2,
    border_alignment = "inside", border_cap = "round", border_join = "bevel", border_miter_limit = 4,
    border_dash_pattern = { 4, 2 }, border_dash_offset = 0 }
valid.fill = { fill_enabled = true, fill_kind = "linear_gradient", fill = white,
    fill_stops = { { offset = 0, color = white }, { offset = 1, color = black } }, fill_angle_degrees = 90,
    fill_center_x = 0.5, fill_center_y = 0.5, fill_radius = 0.5 }
valid.image = { width = 200, height = 100, opacity = 0.5 }
valid.media = { start_seconds = 0, trim_start_seconds = 0, trim_end_seconds = 4, playback_rate = 1,
    end_behavior = "freeze", muted = false, volume = 1, solo = false }
valid.glow = { radius = 8, intensity = 1, color = white }
valid.shadow = { offset_x = 4, offset_y = 4, blur_radius = 8, spread = 0, color = black }
valid.text_style = { font_family = "Roboto", font_weight = 400, font_style = "normal", font_size = 32,
    line_height = 40, letter_spacing = 0, alignment = "start", fill = white, stroke_enabled = false, stroke = black,
    stroke_width = 1, opacity = 1 }
valid.solid = { enabled = true, position_z = 0, rotation_x_degrees = 10, rotation_y_degrees = -20,
    extrusion_depth = 40, bevel_width = 2, bevel_segments = 3, subdivision_level = 0, smooth_normals = true,
    lighting_enabled = true, shading_model = "physical", metallic = 0, roughness = 0.55, clearcoat = 0,
    clearcoat_roughness = 0.15, reflectivity = 0.5, transmission = 0, index_of_refraction = 1.5, thickness = 0.5,
    attenuation_color = white, attenuation_distance = 1000, dispersion = 0, subsurface = 0,
    subsurface_color = white, iridescence = 0, iridescence_thickness = 400, emissive = clear,
    emissive_strength = 0, glow_radius = 0, glow_intensity = 1, fresnel_color = white, fresnel_strength = 0,
    matcap_strength = 0, matcap_rotation_degrees = 0 }
valid.light = { name = "Key", kind = "spot", enabled = true, color = white, intensity = 1000, position_x = 0,
    position_y = 0, position_z = 500, direction_x = 0, direction_y = 0, direction_z = -1, range = 2000,
    inner_angle_degrees = 25, outer_angle_degrees = 40, area_width = 300, area_height = 200, casts_shadows = true,
    shadow_map_resolution = 1024, shadow_bias = 0.0002, shadow_normal_bias = 0.75, shadow_softness = 1 }
valid.camera = { enabled = true, position_x = 0, position_y = 0, position_z = 1000, target_x = 0, target_y = 0,
    target_z = 0, field_of_view_degrees = 45, near = 0.1, far = 100000 }
valid.render = { exposure_stops = 0, bloom_enabled = true, bloom_threshold = 1, bloom_intensity = 0.8,
    bloom_radius = 12, ambient_occlusion = 0.34, soft_shadows = false, vignette = 0.08, saturation = 1,
    contrast = 1, hue_degrees = 0, brightness = 0, chromatic_aberration = 0, noise = 0, pixel_size = 1,
    screen_space_reflections = false, reflection_intensity = 0.7, reflection_max_distance = 600,
    screen_space_global_illumination = false, global_illumination_intensity = 0.7,
    global_illumination_radius = 28, global_illumination_samples = 16, temporal_antialiasing = false,
    temporal_feedback = 0.88, volumetric_lighting = false, volumetric_density = 0.002, volumetric_intensity = 1,
    volumetric_anisotropy = 0.2, volumetric_max_distance = 2000, environment_intensity = 0.18,
    environment_rotation_degrees = 0, depth_of_field_enabled = false, focus_distance = 800, focus_range = 180,
    depth_of_field_radius = 8 }
valid.counter = { from = 0, to = 100, decimals = 0, duration_seconds = 2 }
valid.clip = { name = "Clip", phase = "in", anchor = "center", start_seconds = 0, duration_seconds = 1,
    fill_before = false, fill_after = true, repeat_count = 1 }
valid.mask = { x = 0, y = 0, scale = 1, rotation_degrees = 0, opacity = 1 }
valid.interpolation = { blur_radius = 12, motion_scale = 1, delay = 0, settle_start = 0.5 }
)lua";

/// A sandboxed state with the scripts' `intent` module and `intent_arguments` loaded.
class IntentScripts : public testing::Test {
protected:
    IntentScripts() {
        const std::filesystem::path folder = LUMENFOLD_EMBEDDED_DIR;
        sources.push_back(read(folder / "intent.lua"));
        const auto loaded = lua.protect([&] {
            lua.preload("intent", sources.back(), "@embedded/intent.lua");
            for (const auto& entry : std::filesystem::directory_iterator(folder / "intent")) {
                const std::string family = entry.path().stem();
                sources.push_back(read(entry.path()));
                lua.preload("intent." + family, sources.back(), "@embedded/intent/" + family + ".lua");
            }
            lua.run(intent_arguments);
        });
        if (!loaded) ADD_FAILURE() << loaded.error();
    }

    /// The intent that a Lua expression gives, or the decoder's message.
    Result<intent::Intent> decode(std::string_view expression) {
        return lua.protect([&] { return decode_intent(lua.run("return " + std::string(expression)).table()); });
    }

    Result<DecodedIntents> decode_list(std::string_view expression) {
        return lua.protect([&] { return decode_intent_list(lua.run("return " + std::string(expression)).table()); });
    }

    /// The message of a decode that must fail.
    std::string error_of(std::string_view expression) {
        const auto decoded = decode(expression);
        if (decoded) return "decoded as " + std::string(intent::intent_name(*decoded));
        return decoded.error();
    }

    /// The intent of a decode that must succeed, as `Kind`.
    template <class Kind>
    Kind decoded(std::string_view expression) {
        const auto result = decode(expression);
        if (!result) {
            ADD_FAILURE() << expression << ": " << result.error();
            return {};
        }
        const Kind* kind = result->get_if<Kind>();
        if (!kind) {
            ADD_FAILURE() << expression << " decoded as " << intent::intent_name(*result);
            return {};
        }
        return *kind;
    }

    // `preload` keeps views of the sources, which must outlive the state.
    std::deque<std::string> sources;
    LuaState lua = LuaState::create().value();

private:
    static std::string read(const std::filesystem::path& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

} // namespace corvane::ui_script
