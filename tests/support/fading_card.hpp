#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_document/types/animation_clip.hpp"
#include "corvane_document/types/entity.hpp"

namespace corvane::test {

/// The project made a blue frame of 400 x 200 covered by a red card that fades in from half a second on and holds
/// its first pose, transparent, before: the card shows in edit mode and at the end, not at the start.
inline document::Project fading_card(document::Project project) {
    using namespace document;
    project.frame = Frame{{0, 0}, {400, 200}};
    project.background_color = {0, 0, 1, 1};
    const EntityID card{Uuid{0, 1}};
    project.entities.insert(
        card, new_shape_entity({RectangleGeometry{{400, 200}, 0}, WireFill{{1, 0, 0, 1}, SolidPaint{}}, {}}));
    project.hierarchy.push_back(card);
    AnimationClip clip{.name = "card fades in", .target = card, .phase = ClipPhase::In, .start_seconds = 0.5};
    clip.fill.before = true;
    clip.tracks.push_back(
        {TrackID{Uuid{0, 2}},
         PropertyKind::Opacity,
         TrackBlend::Multiply,
         {{KeyframeID{Uuid{0, 3}}, 0, 0.0f, LinearEasing{}}, {KeyframeID{Uuid{0, 4}}, 1, 1.0f, LinearEasing{}}}});
    project.timeline.edit().clips.insert(ClipID{Uuid{0, 5}}, std::move(clip));
    return project;
}

} // namespace corvane::test
