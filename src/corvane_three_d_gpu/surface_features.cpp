#include "corvane_three_d_gpu/surface_features.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::three_d_gpu {
namespace {

using namespace surface_feature;

/// The shader's test of a small enumeration: a half-unit window around the kind.
bool is_kind(float value, three_d::LightKind kind) {
    const auto k = static_cast<float>(kind);
    return value > k - 0.5f && value < k + 0.5f;
}

/// Comparisons are written so that a value that is not a number keeps the feature: the shader decides then.
bool above_zero(float value) { return !(value <= 0.0f); }

SurfaceFeatures texture_features(float flags) {
    if (!std::isfinite(flags)) {
        return base_color_texture | metallic_roughness_texture | normal_texture | emissive_texture | occlusion_texture;
    }
    const long mask = std::lround(flags);
    SurfaceFeatures features = 0;
    if ((mask & 1) != 0) features |= base_color_texture;
    if ((mask & 2) != 0) features |= metallic_roughness_texture;
    if ((mask & 4) != 0) features |= normal_texture;
    if ((mask & 8) != 0) features |= emissive_texture;
    if ((mask & 16) != 0) features |= occlusion_texture;
    return features;
}

/// The shader's softness of a mapped shadow; filtered from 0.5 up. Taken a little wide, as the processor rounds
/// otherwise than the device.
bool soft_mapped(const three_d::Light& light) {
    float area_softness = 0.0f;
    if (is_kind(light.kind_enabled_intensity_range.x, three_d::LightKind::Area)) {
        area_softness = std::sqrt(std::max(light.area.x * light.area.y, 0.0f)) /
                        std::max(light.kind_enabled_intensity_range.w, 1.0f) * 18.0f;
    }
    return !(std::max(light.color.a, area_softness) < 0.49f);
}

} // namespace

SurfaceFeatures vertex_features(const std::vector<three_d::VertexInput>& vertices) {
    SurfaceFeatures features = 0;
    for (const three_d::VertexInput& v : vertices) {
        // Glow quads are drawn by the glow pipelines, whose shader reads nothing else.
        if (v.material.w > 1.5f) continue;
        if (v.material.w > 0.5f) features |= text;
        if (v.shadow.y > 0.5f) features |= shadow_only;
        features |= texture_features(v.texture_flags.x);
        if (v.emissive.r != 0.0f || v.emissive.g != 0.0f || v.emissive.b != 0.0f) features |= emissive;
        if (above_zero(v.shadow.z)) features |= clearcoat;
        if (above_zero(v.advanced.y)) features |= iridescent;
        if (above_zero(v.advanced.x)) features |= subsurface;
        if (above_zero(v.stylized.y)) features |= matcap;
        if (above_zero(v.stylized.x) && above_zero(v.fresnel_color.a)) features |= rim;
    }
    return features;
}

SurfaceFeatures lighting_features(const three_d::ThreeDFrame& frame, std::size_t light_count) {
    using three_d::LightKind;
    SurfaceFeatures features = 0;
    for (std::size_t i = 0; i < std::min(light_count, frame.lights.size()); ++i) {
        const three_d::Light& light = frame.lights[i];
        if (!(light.kind_enabled_intensity_range.y > 0.5f)) continue;
        const float kind = light.kind_enabled_intensity_range.x;
        if (is_kind(kind, LightKind::Ambient)) continue;
        const bool spot = is_kind(kind, LightKind::Spot);
        const bool directional = is_kind(kind, LightKind::Directional);
        const bool area = is_kind(kind, LightKind::Area);
        if (spot) {
            features |= spot_light;
        } else if (directional) {
            features |= directional_light;
        } else if (area) {
            features |= area_light;
        } else {
            // Point lights, emissive lights and any other kind take the point light's path.
            features |= point_light;
        }
        if (!(spot || directional || area || is_kind(kind, LightKind::Point))) continue;
        if (light.shadow.x >= 0.0f) {
            features |= mapped_shadow;
            if (soft_mapped(light)) features |= soft_mapped_shadow;
        } else if (light.shadow.x > -1.5f) {
            features |= traced_shadow;
        }
    }
    const document::RenderSettings3d& settings = frame.render_settings;
    if (!frame.shadow_casters.empty() && above_zero(settings.ambient_occlusion)) features |= contact_shadow;
    features |= settings.environment_texture ? authored_environment : studio_lighting;
    return features;
}

std::vector<std::uint32_t> feature_constants(SurfaceFeatures features) {
    std::vector<std::uint32_t> constants;
    for (std::uint32_t bit = 0; bit < count; ++bit) constants.push_back((features >> bit) & 1u);
    return constants;
}

} // namespace corvane::three_d_gpu
