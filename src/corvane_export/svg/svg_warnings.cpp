#include "corvane_document/project/placement.hpp"
#include "corvane_export/svg/svg_export.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace corvane::exporting {
namespace {

using namespace document;

enum WarningKind : std::uint8_t { Lights, Flattened3d, Effects, Blend, Font };

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

std::string_view font_source(const Project& project, std::string_view family) {
    const bool embedded = std::ranges::any_of(
        project.fonts, [&](const FontAsset& font) { return equal_ignoring_ascii_case(font.family, family); });
    return embedded ? "embedded project font" : "font family reference";
}

} // namespace

std::vector<ExportWarning> collect_svg_warnings(const Project& project) {
    std::vector<ExportWarning> warnings;
    if (!project.lights_3d.empty()) warnings.push_back({"3D lights are omitted from static SVG", std::nullopt, Lights});
    for (const EntityPlacement& placement : entities_in_paint_order(project)) {
        const Entity& entity = *placement.entity;
        const std::string& name = entity.name;
        if (project.entities_3d.contains(placement.id)) {
            warnings.push_back(
                {fmt::format("3D perspective and material on '{}' are flattened", name), placement.id, Flattened3d});
        }
        if (!entity.effects.empty()) {
            warnings.push_back({fmt::format("effects on '{}' are omitted from SVG", name), placement.id, Effects});
        }
        if (entity.blend_mode != BlendMode::Normal) {
            warnings.push_back({fmt::format("blend mode on '{}' is omitted from SVG", name), placement.id, Blend});
        }
        if (const TextEntity* text = entity.text()) {
            const std::string& family = text->style.font_family;
            warnings.push_back(
                {fmt::format("{} '{}' used by '{}' is not packaged in SVG", font_source(project, family), family, name),
                 placement.id, Font});
        }
    }
    return warnings;
}

} // namespace corvane::exporting
