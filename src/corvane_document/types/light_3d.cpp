#include "corvane_document/types/light_3d.hpp"

#include "corvane_document/types/number_rules.hpp"

#include <bit>

namespace corvane::document {
namespace {

constexpr float max_intensity = 100'000;
constexpr float max_range = 1'000'000;
constexpr float max_cone_degrees = 179;
constexpr std::uint16_t min_shadow_resolution = 256;
constexpr std::uint16_t max_shadow_resolution = 1024;
constexpr std::uint8_t max_shadow_softness = 3;

constexpr FieldRange<Light3d> shadow_ranges[] = {
    {&Light3d::shadow_bias, 0, 0.05f},
    {&Light3d::shadow_normal_bias, 0, 10},
};

constexpr FieldRange<Light3d> area_ranges[] = {
    {&Light3d::area_width, 0.001f, 100'000},
    {&Light3d::area_height, 0.001f, 100'000},
};

bool has_finite_values(const Light3d& light) {
    return is_finite(light.color) && is_finite(light.position) && is_finite(light.direction) &&
           all_finite(light.intensity, light.range, light.inner_angle_degrees, light.outer_angle_degrees) &&
           fields_are_finite(light, area_ranges) && fields_are_finite(light, shadow_ranges);
}

bool has_valid_shadow_map(const Light3d& light) {
    return std::has_single_bit(light.shadow_map_resolution) &&
           in_range(light.shadow_map_resolution, min_shadow_resolution, max_shadow_resolution) &&
           fields_are_in_range(light, shadow_ranges) && light.shadow_softness <= max_shadow_softness;
}

bool has_valid_cone(const Light3d& light) {
    return light.outer_angle_degrees > 0 && light.outer_angle_degrees <= max_cone_degrees &&
           in_range(light.inner_angle_degrees, 0, light.outer_angle_degrees);
}

bool uses_range(LightKind3d kind) { return kind != LightKind3d::Ambient && kind != LightKind3d::Directional; }
bool uses_direction(LightKind3d kind) { return kind != LightKind3d::Ambient && kind != LightKind3d::Point; }

} // namespace

Result<void, Project3dError> validate_light_3d(const Light3d& light) {
    using enum Project3dError::Kind;
    if (!has_finite_values(light)) return fail(Project3dError{NonFiniteValue});
    if (!in_range(light.intensity, 0, max_intensity)) return fail(Project3dError{LightIntensityOutOfRange});
    if (light.casts_shadows && !has_valid_shadow_map(light)) return fail(Project3dError{ShadowMapOutOfRange});
    if (uses_range(light.kind) && !in_range(light.range, 0, max_range))
        return fail(Project3dError{LightRangeOutOfRange});
    if (uses_direction(light.kind) && !has_direction(light.direction)) return fail(Project3dError{ZeroLightDirection});
    if (light.kind == LightKind3d::Area && !fields_are_in_range(light, area_ranges))
        return fail(Project3dError{AreaLightSizeOutOfRange});
    if (light.kind == LightKind3d::Spot && !has_valid_cone(light)) return fail(Project3dError{InvalidSpotCone});
    return {};
}

} // namespace corvane::document
