#include "corvane_document/project/parent_index.hpp"
#include "corvane_export/lottie/lottie_export.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace corvane::exporting {
namespace {

using namespace document;

enum WarningKind : std::uint8_t {
    Lights = 0,
    Flattened3d = 1,
    Effects = 2,
    GroupClip = 3,
    StrokeAlignmentLost = 5,
    TextLayout = 6,
    EmbeddedFont = 7,
    BakedTimeline = 8,
};

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

} // namespace

std::vector<ExportWarning> collect_lottie_warnings(const Project& project) {
    std::vector<ExportWarning> warnings;
    if (!project.timeline->clips.empty())
        warnings.push_back(
            {"timeline curves are baked at the selected export frame rate", std::nullopt, BakedTimeline});
    if (!project.lights_3d.empty())
        warnings.push_back({"3D lights are omitted from Lottie JSON", std::nullopt, Lights});
    const ParentIndex parents(project);
    for (const EntityPlacement& placement : entities_in_paint_order(project)) {
        const Entity& entity = *placement.entity;
        const std::string& name = entity.name;
        const auto warn = [&](std::string message, WarningKind kind) {
            warnings.push_back({std::move(message), placement.id, kind});
        };
        if (project.entities_3d.contains(placement.id))
            warn(fmt::format("3D perspective and material on '{}' are flattened", name), Flattened3d);
        if (!ancestor_group_clips(project, parents, placement.id).empty())
            warn(fmt::format("group clipping for '{}' is omitted", name), GroupClip);
        if (!entity.effects.empty()) warn(fmt::format("effects on '{}' are omitted", name), Effects);
        if (const Shape* shape = entity.shape();
            shape && shape->stroke && shape->stroke->alignment != StrokeAlignment::Center)
            warn(fmt::format("inside/outside stroke on '{}' is centered for Lottie compatibility", name),
                 StrokeAlignmentLost);
        if (const TextEntity* text = entity.text()) {
            warn(fmt::format("text layout for '{}' depends on the Lottie player's font engine", name), TextLayout);
            const std::string& family = text->style.font_family;
            if (std::ranges::any_of(project.fonts, [&](const FontAsset& font) {
                    return equal_ignoring_ascii_case(font.family, family);
                }))
                warn(fmt::format("embedded font '{}' is referenced but not packaged in Lottie JSON", family),
                     EmbeddedFont);
        }
    }
    return warnings;
}

} // namespace corvane::exporting
