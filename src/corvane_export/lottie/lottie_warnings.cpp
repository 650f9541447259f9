#include "corvane_document/project/parent_index.hpp"
#include "corvane_export/content_losses.hpp"
#include "corvane_export/lottie/lottie_export.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bitset>
#include <iterator>
#include <unordered_map>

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

using PropertySet = std::bitset<animatable_properties.size()>;

/// What the clips that target each entity animate. The file keeps an entity's geometry, text and text style as
/// stored; only its placement and a shape's fill and stroke follow the timeline.
std::unordered_map<EntityID, PropertySet> animated_properties(const Project& project) {
    std::unordered_map<EntityID, PropertySet> animated;
    for (const AnimationClip& clip : project.timeline->clips.values()) {
        const auto entity = clip.target.entity();
        if (!entity) continue;
        for (const PropertyTrack& track : clip.tracks)
            if (!track.keyframes.empty()) animated[*entity].set(static_cast<std::size_t>(track.property.kind));
    }
    return animated;
}

/// What the timeline changes of a text that the file keeps as stored.
constexpr struct {
    PropertyKind property;
    std::string_view message;
    ContentLossKind kind;
} text_losses[] = {
    {PropertyKind::TextReveal, "text reveal on '{}' is omitted", TextRevealLoss},
    {PropertyKind::TextCounter, "counter on '{}' is omitted", CounterLoss},
    {PropertyKind::TextContent, "text changes on '{}' are omitted", TextChangeLoss},
    {PropertyKind::LetterSpacing, "animated letter spacing on '{}' is omitted", LetterSpacingLoss},
    {PropertyKind::LineHeight, "animated line height on '{}' is omitted", LineHeightLoss},
    {PropertyKind::FillColor, "animated text color on '{}' is omitted", TextColorLoss},
    {PropertyKind::StrokeWidth, "animated text outline on '{}' is omitted", TextOutlineLoss},
};

} // namespace

std::vector<ExportWarning> collect_lottie_warnings(const Project& project) {
    std::vector<ExportWarning> warnings;
    if (!project.timeline->clips.empty())
        warnings.push_back(
            {"timeline curves are baked at the selected export frame rate", std::nullopt, BakedTimeline});
    if (!project.lights_3d.empty())
        warnings.push_back({"3D lights are omitted from Lottie JSON", std::nullopt, Lights});
    MediaTrackLosses media = media_track_losses(project, "");
    std::ranges::move(media.sound, std::back_inserter(warnings));
    const ParentIndex parents(project);
    const auto animated = animated_properties(project);
    for (const EntityPlacement& placement : entities_in_paint_order(project)) {
        const Entity& entity = *placement.entity;
        const std::string& name = entity.name;
        const auto warn = [&](std::string message, std::uint8_t kind) {
            warnings.push_back({std::move(message), placement.id, kind});
        };
        const auto found = animated.find(placement.id);
        const PropertySet animates = found == animated.end() ? PropertySet{} : found->second;
        const auto animates_any = [&](std::initializer_list<PropertyKind> properties) {
            return std::ranges::any_of(properties, [&](PropertyKind p) { return animates.test(std::size_t(p)); });
        };
        // The file has no layer for it, so nothing else of it is lost.
        if (drawn_only_in_3d(project, placement.id)) {
            warnings.push_back(mesh_loss(name, placement.id, " from Lottie JSON"));
            continue;
        }
        if (project.entities_3d.contains(placement.id))
            warn(fmt::format("3D perspective and material on '{}' are flattened", name), Flattened3d);
        if (!ancestor_group_clips(project, parents, placement.id).empty())
            warn(fmt::format("group clipping for '{}' is omitted", name), GroupClip);
        if (const auto masks = masking_groups(project, parents, placement.id); !masks.empty())
            warn(group_mask_message(masks, name, ""), GroupMaskLoss);
        if (!entity.effects.empty()) warn(fmt::format("effects on '{}' are omitted", name), Effects);
        if (entity.blend_mode != BlendMode::Normal)
            warn(fmt::format("blend mode on '{}' is omitted", name), BlendModeLoss);
        if (auto tracks = media.pictures.extract(placement.id))
            std::ranges::move(tracks.mapped(), std::back_inserter(warnings));
        if (const Shape* shape = entity.shape()) {
            if (shape->stroke && shape->stroke->alignment != StrokeAlignment::Center)
                warn(fmt::format("inside/outside stroke on '{}' is centered for Lottie compatibility", name),
                     StrokeAlignmentLost);
            // Only a path's stroke is drawn in part.
            const bool path = std::holds_alternative<PathGeometry>(shape->geometry);
            if (path && shape->stroke && (!(shape->stroke_reveal >= 1) || animates_any({PropertyKind::StrokeReveal})))
                warn(fmt::format("stroke reveal on '{}' is omitted", name), StrokeRevealLoss);
            if (path && animates_any({PropertyKind::PathGeometry}))
                warn(fmt::format("path morph on '{}' is omitted", name), PathMorphLoss);
            if (std::holds_alternative<RectangleGeometry>(shape->geometry) &&
                animates_any({PropertyKind::CornerRadius}))
                warn(fmt::format("animated corner radius on '{}' is omitted", name), CornerRadiusLoss);
        }
        if (animates_any({PropertyKind::Width, PropertyKind::Height}))
            warn(fmt::format("animated size on '{}' is omitted", name), SizeLoss);
        if (const TextEntity* text = entity.text()) {
            warn(fmt::format("text layout for '{}' depends on the Lottie player's font engine", name), TextLayout);
            const std::string& family = text->style.font_family;
            if (std::ranges::any_of(project.fonts, [&](const FontAsset& font) {
                    return equal_ignoring_ascii_case(font.family, family);
                }))
                warn(fmt::format("embedded font '{}' is referenced but not packaged in Lottie JSON", family),
                     EmbeddedFont);
            for (const auto& loss : text_losses)
                if (animates_any({loss.property})) warn(fmt::format(fmt::runtime(loss.message), name), loss.kind);
        }
    }
    return warnings;
}

} // namespace corvane::exporting
