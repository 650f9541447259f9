#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_document/project/placement.hpp"
#include "corvane_export/content_losses.hpp"
#include "corvane_export/svg/svg_export.hpp"
#include "corvane_text_layout/grapheme_ranges.hpp"
#include "corvane_text_motion/unit_motion.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>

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

/// The stroke of a path that the instant draws only in part; the file draws all of it.
bool stroke_drawn_in_part(const Entity& entity) {
    const Shape* shape = entity.shape();
    return shape && std::holds_alternative<PathGeometry>(shape->geometry) && shape->stroke &&
           shape->stroke->width > 0 && !(shape->stroke_reveal >= 1);
}

/// A text that the instant shows in part, or with a unit not yet at rest; the file shows all of it at rest.
bool text_revealed_in_part(const Entity& entity) {
    const TextEntity* text = entity.text();
    if (!text || text->content.empty()) return false;
    if (const auto& reveal = text->reveal; reveal && reveal->parameters.appearance != TextRevealStyle::Normal) {
        const std::size_t units = text_layout::grapheme_ranges(text->content).size();
        for (std::size_t unit = 0; unit < units; ++unit)
            if (text_motion::unit_reveal_progress(reveal->progress, reveal->parameters, unit, units) < 1) return true;
        return false;
    }
    return std::isfinite(text->reveal_fraction) && std::abs(text->reveal_fraction) < 1;
}

/// A text that the instant shows between its old and its new content; the file shows one of them.
bool text_changing(const Entity& entity) {
    const TextEntity* text = entity.text();
    return text && text->transition && text->transition->progress > 0 && text->transition->progress < 1;
}

} // namespace

std::vector<ExportWarning> collect_svg_warnings(const Project& project, double time_seconds) {
    std::vector<ExportWarning> warnings;
    if (!project.lights_3d.empty()) warnings.push_back({"3D lights are omitted from static SVG", std::nullopt, Lights});
    MediaTrackLosses media = media_track_losses(project, " from SVG");
    std::ranges::move(media.sound, std::back_inserter(warnings));
    const ParentIndex parents(project);
    const Project evaluated = evaluate_project_at(project, time_seconds);
    for (const EntityPlacement& placement : entities_in_paint_order(project)) {
        const Entity& entity = *placement.entity;
        const std::string& name = entity.name;
        // The file has no element for it, so nothing else of it is lost.
        if (drawn_only_in_3d(project, placement.id)) {
            warnings.push_back(mesh_loss(name, placement.id, " from static SVG"));
            continue;
        }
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
        if (auto tracks = media.pictures.extract(placement.id))
            std::ranges::move(tracks.mapped(), std::back_inserter(warnings));
        if (const TextEntity* text = entity.text()) {
            const std::string& family = text->style.font_family;
            warnings.push_back(
                {fmt::format("{} '{}' used by '{}' is not packaged in SVG", font_source(project, family), family, name),
                 placement.id, Font});
        }
        if (const auto masks = masking_groups(project, parents, placement.id); !masks.empty())
            warnings.push_back({group_mask_message(masks, name, " from SVG"), placement.id, GroupMaskLoss});
        const Entity* instant = evaluated.entities.find(placement.id);
        if (!instant) continue;
        if (stroke_drawn_in_part(*instant)) {
            warnings.push_back(
                {fmt::format("stroke reveal on '{}' is omitted from SVG", name), placement.id, StrokeRevealLoss});
        }
        if (text_revealed_in_part(*instant)) {
            warnings.push_back(
                {fmt::format("text reveal on '{}' is omitted from SVG", name), placement.id, TextRevealLoss});
        }
        if (text_changing(*instant)) {
            warnings.push_back(
                {fmt::format("text transition on '{}' is omitted from SVG", name), placement.id, TextChangeLoss});
        }
    }
    return warnings;
}

} // namespace corvane::exporting
