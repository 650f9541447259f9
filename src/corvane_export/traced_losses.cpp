#include "corvane_export/traced_losses.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_export/export_frame.hpp"
#include "corvane_three_d/entity_geometry.hpp"
#include "corvane_three_d/frame_lights.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

namespace corvane::exporting {
namespace {

using namespace document;
namespace requests = export_requests;

constexpr std::string_view omitted = "is omitted from the ray-traced picture";

bool is_hdr(const Project& project, const std::optional<ContentID>& texture) {
    if (!texture) return false;
    const auto found = std::ranges::find(project.textures_3d, *texture, &WireTexture::id);
    return found != project.textures_3d.end() && found->format == TextureImageFormat::RadianceHdr;
}

/// Whether the entity's value of `property`, `base` where no clip animates it, rises above 0 at some time.
bool rises_above_zero(const Project& project, EntityID id, PropertyKind property, float base) {
    if (base > 0) return true;
    for (const auto& [clip_id, clip] : project.timeline->clips) {
        if (clip.target != HierarchyNode(id)) continue;
        for (const PropertyTrack& track : clip.tracks) {
            if (track.property.kind != property) continue;
            for (const Keyframe& keyframe : track.keyframes) {
                const float* value = std::get_if<float>(&keyframe.value);
                if (value && *value > 0) return true;
            }
        }
    }
    return false;
}

std::string_view shading_of(ShadingModel3d model) {
    switch (model) {
    case ShadingModel3d::Lambert: return "Lambert shading";
    case ShadingModel3d::Phong: return "Phong shading";
    case ShadingModel3d::Toon: return "toon shading";
    case ShadingModel3d::Physical: break;
    }
    return {};
}

/// The layers of the material that the raster path draws on the surface and the tracer's one model has no term for,
/// each under the conditions in which the raster path shows it.
std::vector<std::string_view> unmodelled_layers(const Material3d& material) {
    std::vector<std::string_view> layers;
    const bool lit = material.lighting_enabled;
    const bool physical = material.shading_model == ShadingModel3d::Physical;
    // Lambert, Phong and toon take the metal out of a surface.
    const float metallic = physical ? std::clamp(material.metallic, 0.0f, 1.0f) : 0.0f;
    const float transmission = std::clamp(material.transmission, 0.0f, 1.0f) * (1 - metallic);
    const bool glass = lit && transmission > 0;
    if (lit && !physical) layers.push_back(shading_of(material.shading_model));
    if (lit && metallic < 1 && transmission < 1 && material.subsurface > 0) layers.push_back("subsurface scattering");
    if (glass && material.dispersion > 0) layers.push_back("dispersion");
    const Color& tint = material.attenuation_color;
    if (glass && material.thickness > 0 && (tint.r < 1 || tint.g < 1 || tint.b < 1)) layers.push_back("absorption");
    return layers;
}

std::string listed(const std::vector<std::string_view>& items) {
    std::string text(items.front());
    for (std::size_t i = 1; i < items.size(); ++i) {
        text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

/// The effects the raster path lays on its 3D layer that the traced picture is not finished with, each where the
/// raster path runs it. The tracer's own paths take the place of the screen-space reflections and light.
std::vector<std::string_view> unfollowed_effects(const Project& project) {
    const RenderSettings3d& s = project.render_settings_3d;
    std::vector<std::string_view> effects;
    if (s.depth_of_field_enabled && s.depth_of_field_radius > 0) effects.push_back("depth of field");
    if (s.chromatic_aberration > 0.001f) effects.push_back("chromatic aberration");
    if (s.volumetric_lighting && s.volumetric_density > 0 && s.volumetric_intensity > 0)
        effects.push_back("volumetric light");
    if (std::round(s.pixel_size) >= 2) effects.push_back("pixelation");
    return effects;
}

/// The lights whose shadow edges the raster path softens, each quoted: as it filters their shadow maps, and, once
/// the twelve layers are spent and it traces their shadows, by the project's soft shadows. The tracer casts a point,
/// spot or directional light's shadows from one point or direction, hard; an area light's soften over its area in both.
std::vector<std::string> softened_shadows(const Project& project) {
    std::vector<std::string> lights;
    three_d::ShadowLayers layers;
    for (const auto& [id, light] : project.lights_3d) {
        const bool mapped = layers.take(light).has_value();
        const bool softened = mapped ? light.shadow_softness > 0
                                     : three_d::ShadowLayers::casts(light) && project.render_settings_3d.soft_shadows;
        if (softened && light.kind != LightKind3d::Area) lights.push_back(fmt::format("'{}'", light.name));
    }
    return lights;
}

void add_entity_losses(const Project& project, EntityID id, const Entity& entity, const Entity3d& state,
                       std::vector<ExportWarning>& warnings) {
    const Material3d& material = state.material;
    const auto add = [&](std::string message) {
        warnings.push_back({std::move(message), id, path_traced_loss_warning_kind});
    };
    if (material.matcap_texture &&
        rises_above_zero(project, id, PropertyKind::MaterialMatcapStrength, material.matcap_strength))
        add(fmt::format("the matcap of '{}' {}", entity.name, omitted));
    if (const auto layers = unmodelled_layers(material); !layers.empty()) {
        add(fmt::format("the {} of '{}' {} omitted from the ray-traced picture", listed(layers), entity.name,
                        layers.size() == 1 ? "is" : "are"));
    }
    if (const TextEntity* text = entity.text(); text && three_d::glow_source(entity, *text, material).shows())
        add(fmt::format("the glow of '{}' {}", entity.name, omitted));
    const std::array<std::pair<std::string_view, const std::optional<ContentID>*>, 5> slots{{
        {"base colour", &material.base_color_texture},
        {"metallic-roughness", &material.metallic_roughness_texture},
        {"normal", &material.normal_texture},
        {"emissive", &material.emissive_texture},
        {"occlusion", &material.occlusion_texture},
    }};
    for (const auto& [slot, texture] : slots) {
        if (is_hdr(project, *texture)) add(fmt::format("the HDR {} texture of '{}' {}", slot, entity.name, omitted));
    }
}

} // namespace

std::vector<ExportWarning> collect_path_traced_warnings(const Project& project) {
    std::vector<ExportWarning> warnings;
    if (!project.camera_3d.enabled) return warnings;
    bool traces = false;
    for (const auto& [id, state] : project.entities_3d) {
        const Entity* entity = project.entities.find(id);
        if (!entity || !is_path_traced(*entity, state)) continue;
        traces = true;
        add_entity_losses(project, id, *entity, state, warnings);
    }
    if (traces && project.render_settings_3d.environment_texture) {
        warnings.push_back({fmt::format("the environment image of '{}' {}; the tracer lights the 3D content with the "
                                        "studio light",
                                        project.name, omitted),
                            std::nullopt, path_traced_loss_warning_kind});
    }
    if (const auto effects = unfollowed_effects(project); traces && !effects.empty()) {
        warnings.push_back({fmt::format("the {} of '{}' {} omitted from the ray-traced picture", listed(effects),
                                        project.name, effects.size() == 1 ? "is" : "are"),
                            std::nullopt, path_traced_loss_warning_kind});
    }
    if (auto lights = softened_shadows(project); traces && !lights.empty()) {
        const bool one = lights.size() == 1;
        warnings.push_back({fmt::format("the shadow softness of {} is omitted from the ray-traced picture, which draws "
                                        "{} shadows with hard edges",
                                        listed({lights.begin(), lights.end()}), one ? "its" : "their"),
                            std::nullopt, path_traced_loss_warning_kind});
    }
    return warnings;
}

std::vector<ExportWarning> path_traced_warnings(const ExportRequest& request) {
    const auto of_project = [](const std::optional<RayTracingSettings>& mode, const Project& project) {
        return mode ? collect_path_traced_warnings(project) : std::vector<ExportWarning>{};
    };
    const auto of_timeline = [](const std::optional<RayTracingSettings>& mode, const CompositionTimeline& timeline) {
        std::vector<ExportWarning> warnings;
        if (!mode) return warnings;
        for (const CompositionSegment& segment : timeline.segments)
            std::ranges::move(collect_path_traced_warnings(segment.project), std::back_inserter(warnings));
        return warnings;
    };
    return std::visit(
        Overloaded{
            [&](const requests::PngStill& r) { return of_project(r.render_mode, r.project); },
            [&](const requests::PngSequence& r) { return of_project(r.job.render_mode, r.project); },
            [&](const requests::PngSequenceComposition& r) { return of_timeline(r.job.render_mode, r.timeline); },
            [&](const requests::Gif& r) { return of_project(r.job.render_mode, r.project); },
            [&](const requests::GifComposition& r) { return of_timeline(r.job.render_mode, r.timeline); },
            [&](const requests::Mp4& r) { return of_project(r.video.job.render_mode, r.project); },
            [&](const requests::ProResMov& r) { return of_project(r.video.job.render_mode, r.project); },
            [&](const requests::WebM& r) { return of_project(r.video.job.render_mode, r.project); },
            [&](const requests::Mp4Composition& r) { return of_timeline(r.video.job.render_mode, r.timeline); },
            [&](const requests::ProResComposition& r) { return of_timeline(r.video.job.render_mode, r.timeline); },
            [&](const requests::WebMComposition& r) { return of_timeline(r.video.job.render_mode, r.timeline); },
            [](const requests::Lottie&) { return std::vector<ExportWarning>{}; },
            [](const requests::Svg&) { return std::vector<ExportWarning>{}; },
        },
        request);
}

} // namespace corvane::exporting
