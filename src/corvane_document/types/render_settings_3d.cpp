#include "corvane_document/types/render_settings_3d.hpp"

#include "corvane_document/types/number_rules.hpp"

namespace corvane::document {
namespace {

constexpr std::uint8_t min_illumination_samples = 8;
constexpr std::uint8_t max_illumination_samples = 32;

constexpr FieldRange<RenderSettings3d> ranges[] = {
    {&RenderSettings3d::exposure_stops, -10, 10},
    {&RenderSettings3d::bloom_threshold, 0, 100},
    {&RenderSettings3d::bloom_intensity, 0, 16},
    {&RenderSettings3d::bloom_radius, 0, 64},
    {&RenderSettings3d::ambient_occlusion, 0, 1},
    {&RenderSettings3d::vignette, 0, 1},
    {&RenderSettings3d::saturation, 0, 2},
    {&RenderSettings3d::contrast, 0, 2},
    {&RenderSettings3d::hue_degrees, -180, 180},
    {&RenderSettings3d::brightness, -1, 1},
    {&RenderSettings3d::chromatic_aberration, 0, 32},
    {&RenderSettings3d::noise, 0, 1},
    {&RenderSettings3d::pixel_size, 1, 64},
    {&RenderSettings3d::reflection_intensity, 0, 1},
    {&RenderSettings3d::reflection_max_distance, 1, 10'000},
    {&RenderSettings3d::global_illumination_intensity, 0, 4},
    {&RenderSettings3d::global_illumination_radius, 1, 128},
    {&RenderSettings3d::temporal_feedback, 0, 0.98f},
    {&RenderSettings3d::volumetric_density, 0, 0.1f},
    {&RenderSettings3d::volumetric_intensity, 0, 16},
    {&RenderSettings3d::volumetric_anisotropy, -0.9f, 0.9f},
    {&RenderSettings3d::volumetric_max_distance, 1, 1'000'000},
    {&RenderSettings3d::environment_intensity, 0, 16},
    {&RenderSettings3d::environment_rotation_degrees, -360, 360},
    {&RenderSettings3d::focus_distance, 0.001f, 1'000'000},
    {&RenderSettings3d::focus_range, 0.001f, 1'000'000},
    {&RenderSettings3d::depth_of_field_radius, 0, 32},
};

} // namespace

Result<void, Project3dError> validate_render_settings_3d(const RenderSettings3d& settings) {
    using enum Project3dError::Kind;
    if (!fields_are_finite(settings, ranges)) return fail(Project3dError{NonFiniteValue});
    if (!fields_are_in_range(settings, ranges) ||
        !in_range(settings.global_illumination_samples, min_illumination_samples, max_illumination_samples))
        return fail(Project3dError{PostProcessingOutOfRange});
    return {};
}

} // namespace corvane::document
