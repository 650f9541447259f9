#include "corvane_document/types/material_3d.hpp"

#include "corvane_document/types/number_rules.hpp"

namespace corvane::document {
namespace {

constexpr FieldRange<Material3d> ranges[] = {
    {&Material3d::metallic, 0, 1},
    {&Material3d::roughness, 0, 1},
    {&Material3d::clearcoat, 0, 1},
    {&Material3d::clearcoat_roughness, 0, 1},
    {&Material3d::reflectivity, 0, 1},
    {&Material3d::transmission, 0, 1},
    {&Material3d::index_of_refraction, 1, 2.5f},
    {&Material3d::thickness, 0, 10'000},
    {&Material3d::attenuation_distance, 0.001f, 1'000'000},
    {&Material3d::dispersion, 0, 0.25f},
    {&Material3d::subsurface, 0, 1},
    {&Material3d::iridescence, 0, 1},
    {&Material3d::iridescence_thickness, 0, 2000},
    {&Material3d::normal_scale, 0, 2},
    {&Material3d::occlusion_strength, 0, 1},
    {&Material3d::emissive_strength, 0, 100'000},
    {&Material3d::glow_radius, 0, 256},
    {&Material3d::glow_intensity, 0, 16},
    {&Material3d::fresnel_strength, 0, 1},
    {&Material3d::matcap_strength, 0, 1},
    {&Material3d::matcap_rotation_degrees, -360, 360},
};

bool has_finite_colors(const Material3d& material) {
    return is_finite(material.attenuation_color) && is_finite(material.subsurface_color) &&
           is_finite(material.emissive) && is_finite(material.fresnel_color);
}

} // namespace

Result<void, Project3dError> validate_material_3d(const Material3d& material) {
    using enum Project3dError::Kind;
    if (!fields_are_finite(material, ranges) || !has_finite_colors(material))
        return fail(Project3dError{NonFiniteValue});
    if (!fields_are_in_range(material, ranges)) return fail(Project3dError{MaterialOutOfRange});
    return {};
}

} // namespace corvane::document
