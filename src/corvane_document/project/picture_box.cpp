#include "corvane_document/project/picture_box.hpp"

#include <algorithm>

namespace corvane::document {
namespace {

/// What a key of the entity's animation takes from the fit: a factor for its size, an offset for its position.
struct Fit {
    float width = 1, height = 1;
    Position inset;
};

bool takes_fit(const PropertyTrack& track) {
    switch (track.property.kind) {
    // A product scales what the entity holds, which has taken the fit already.
    case PropertyKind::Width:
    case PropertyKind::Height: return track.blend != TrackBlend::Multiply;
    // A value added to the position moves it from where the fit put it.
    case PropertyKind::PositionX:
    case PropertyKind::PositionY: return track.blend == TrackBlend::Replace;
    default: return false;
    }
}

void refit(PropertyTrack& track, const Fit& fit) {
    for (Keyframe& key : track.keyframes) {
        float* value = std::get_if<float>(&key.value);
        if (!value) continue;
        switch (track.property.kind) {
        case PropertyKind::Width: *value *= fit.width; break;
        case PropertyKind::Height: *value *= fit.height; break;
        case PropertyKind::PositionX: *value += fit.inset.x; break;
        case PropertyKind::PositionY: *value += fit.inset.y; break;
        default: break;
        }
    }
}

} // namespace

void show_picture_in_box(Project& project, EntityID id, SharedBytes bytes, ImageFormat format, Size intrinsic) {
    Entity* entity = project.entities.find(id);
    if (!entity || !entity->image()) return;
    const Size box = entity->image()->display_size;
    const Position corner = entity->transform.position;
    show_picture_in_box(*entity, std::move(bytes), format, intrinsic);
    const Size shown = entity->image()->display_size;
    if (shown == box) return;
    const Fit fit{shown.width / box.width,
                  shown.height / box.height,
                  {entity->transform.position.x - corner.x, entity->transform.position.y - corner.y}};
    const HierarchyNode node{id};
    const auto refitted = [&](const AnimationClip& clip) {
        return clip.target == node && std::ranges::any_of(clip.tracks, takes_fit);
    };
    // The timeline is shared with the project's other copies until it is written: only a clip that changes writes it.
    if (!std::ranges::any_of(project.timeline->clips.values(), refitted)) return;
    for (AnimationClip& clip : project.timeline.edit().clips.values()) {
        if (clip.target != node) continue;
        for (PropertyTrack& track : clip.tracks)
            if (takes_fit(track)) refit(track, fit);
    }
}

} // namespace corvane::document
