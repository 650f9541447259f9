#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/types/error_3d.hpp"

#include <cstdint>
#include <optional>

namespace corvane::document {

/// The lighting and post-processing of a project's 3D scene.
struct RenderSettings3d {
    float exposure_stops = 0;
    bool bloom_enabled = true;
    float bloom_threshold = 1;
    float bloom_intensity = 0.8f;
    float bloom_radius = 12;
    float ambient_occlusion = 0.34f;
    bool soft_shadows = false;
    float vignette = 0.08f;
    float saturation = 1;
    float contrast = 1;
    float hue_degrees = 0;
    float brightness = 0;
    float chromatic_aberration = 0;
    float noise = 0;
    float pixel_size = 1;
    bool screen_space_reflections = false;
    float reflection_intensity = 0.7f;
    float reflection_max_distance = 600;
    bool screen_space_global_illumination = false;
    float global_illumination_intensity = 0.7f;
    float global_illumination_radius = 28;
    std::uint8_t global_illumination_samples = 16;
    bool temporal_antialiasing = false;
    float temporal_feedback = 0.88f;
    bool volumetric_lighting = false;
    float volumetric_density = 0.002f;
    float volumetric_intensity = 1;
    float volumetric_anisotropy = 0.2f;
    float volumetric_max_distance = 2000;
    float environment_intensity = 0.18f;
    float environment_rotation_degrees = 0;
    std::optional<ContentID> environment_texture;
    bool depth_of_field_enabled = false;
    float focus_distance = 800;
    float focus_range = 180;
    float depth_of_field_radius = 8;
    bool operator==(const RenderSettings3d&) const = default;
};

/// Checks the numbers only; whether the environment texture exists is the project's concern.
Result<void, Project3dError> validate_render_settings_3d(const RenderSettings3d& settings);

} // namespace corvane::document
