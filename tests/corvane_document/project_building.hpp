#pragma once

#include "corvane_document/project/project.hpp"

#include <cstdint>
#include <vector>

// Small projects built in a line or two, with ids that tests can name.

namespace corvane::document::test {

/// The id that the shorthand `#nn` of the rich document names.
template <class ID>
ID id_of(std::uint8_t number) {
    return ID{Uuid{.high = 0x4000, .low = 0x8000'0000'0000'0000 | number}};
}

inline Entity rectangle(float width, float height, Transform transform = {}) {
    Entity entity = new_shape_entity(
        Shape{.geometry = RectangleGeometry{.size = {width, height}}, .fill = WireFill{.color = opaque_black}});
    entity.transform = transform;
    return entity;
}

inline Entity text(std::string content) { return new_text_entity(TextEntity{.content = std::move(content)}); }

inline Keyframe keyframe(float position, KeyframeValue value, Easing easing = {}) {
    return {.position = position, .value = std::move(value), .easing = easing};
}

inline PropertyTrack track(AnimatedProperty property, std::vector<Keyframe> keyframes,
                           TrackBlend blend = TrackBlend::Replace) {
    return {.property = property, .blend = blend, .keyframes = std::move(keyframes)};
}

inline AnimationClip clip(HierarchyNode target, std::vector<PropertyTrack> tracks, double duration = 1) {
    return {.name = "clip", .target = target, .duration_seconds = duration, .tracks = std::move(tracks)};
}

/// A project whose root list holds the entities in the given order.
inline Project project_of(std::vector<std::pair<EntityID, Entity>> entities) {
    Project project = new_project("test", Frame{{0, 0}, {640, 360}});
    for (auto& [id, entity] : entities) {
        project.entities.insert(id, std::move(entity));
        project.hierarchy.push_back(id);
    }
    return project;
}

inline void add_clip(Project& project, ClipID id, AnimationClip clip) {
    project.timeline.edit().clips.insert(id, std::move(clip));
}

} // namespace corvane::document::test
