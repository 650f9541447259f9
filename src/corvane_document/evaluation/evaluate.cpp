#include "corvane_document/evaluation/evaluate.hpp"

#include "corvane_document/evaluation/bounds.hpp"
#include "corvane_document/evaluation/clip_progress.hpp"
#include "corvane_document/evaluation/keyframe_sampling.hpp"
#include "corvane_document/evaluation/motion_path.hpp"
#include "corvane_document/evaluation/property_application.hpp"
#include "corvane_document/evaluation/text_diff.hpp"
#include "corvane_document/fragment/component_sync.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::document {
namespace {

bool same_scale_and_rotation(const Transform& a, const Transform& b) {
    return a.scale * a.scale_x == b.scale * b.scale_x && a.scale * a.scale_y == b.scale * b.scale_y &&
           a.rotation == b.rotation;
}

/// Moves the node so that its anchor stays where it was before the clip scaled, turned or resized it.
void keep_anchor_in_place(Transform& after, const Transform& before, Position anchor_before, Position anchor_after) {
    if (same_scale_and_rotation(before, after) && anchor_before == anchor_after) return;
    const Position was = scale_and_rotate(before, anchor_before);
    const Position is = scale_and_rotate(after, anchor_after);
    const Position position{after.position.x + was.x - is.x, after.position.y + was.y - is.y};
    if (is_finite(position)) after.position = position;
}

template <class Value>
std::optional<Value> sample_as(const AnimationClip& clip, PropertyKind property, float progress) {
    const PropertyTrack* track = clip.find_track(property);
    const auto sample = track ? sample_property_track(track->keyframes, progress) : std::nullopt;
    if (!sample || !std::holds_alternative<Value>(*sample)) return std::nullopt;
    return std::get<Value>(*sample);
}

std::optional<TextTransitionState> transition_state(const AnimationClip& clip, const PropertyTrack& content,
                                                    float progress) {
    if (content.keyframes.empty()) return std::nullopt;
    const auto* from = std::get_if<std::string>(&content.keyframes.front().value);
    const auto* to = std::get_if<std::string>(&content.keyframes.back().value);
    const auto kind = sample_as<TextTransitionKind>(clip, PropertyKind::TextTransition, progress);
    if (!from || !to || !kind) return std::nullopt;
    return TextTransitionState{
        .from_text = *from,
        .to_text = *to,
        .diff = diff_transition_text(*from, *to),
        .parameters = clip.text_transition.value_or(TextTransitionParameters{}),
        .progress = progress,
        .side = sample_as<TextDisplacementSide>(clip, PropertyKind::TextTransitionDisplacement, progress)
                    .value_or(TextDisplacementSide::Natural),
        .kind = *kind,
    };
}

void set_text_states(TextEntity& text, const AnimationClip& clip, float progress) {
    if (const PropertyTrack* content = clip.find_track(PropertyKind::TextContent))
        text.transition = transition_state(clip, *content, progress);
    if (clip.text_reveal && is_valid(*clip.text_reveal) && clip.find_track(PropertyKind::TextReveal))
        text.reveal = TextRevealState{progress, *clip.text_reveal};
}

bool changes_bounds(const PropertyTrack& track) {
    const PropertyKind kind = track.property.kind;
    return kind == PropertyKind::Width || kind == PropertyKind::Height || kind == PropertyKind::PathGeometry;
}

void apply_to_entity(Entity& entity, Entity3d* state_3d, const AnimationClip& clip, float progress) {
    const Transform before = entity.transform;
    // Measuring is the costly step, so it waits until it is known to matter unless the clip would spoil it.
    const bool reshapes = std::ranges::any_of(clip.tracks, changes_bounds);
    auto bounds_before = reshapes ? entity_local_bounds(entity) : std::nullopt;

    if (clip.motion_path) apply_motion_path(entity.transform, *clip.motion_path, progress);
    if (TextEntity* text = entity.text()) set_text_states(*text, clip, progress);
    for (const PropertyTrack& track : clip.tracks) {
        const auto sample = sample_property_track(track.keyframes, progress);
        if (!sample) continue;
        apply_entity_property(entity, track.property, track.blend, *sample);
        if (state_3d) apply_3d_property(*state_3d, track.property.kind, track.blend, *sample);
    }

    if (!reshapes && same_scale_and_rotation(before, entity.transform)) return;
    const auto bounds_after = entity_local_bounds(entity);
    if (!reshapes) bounds_before = bounds_after;
    if (!bounds_before || !bounds_after) return;
    keep_anchor_in_place(entity.transform, before, anchor_point(*bounds_before, clip.anchor),
                         anchor_point(*bounds_after, clip.anchor));
}

void apply_to_group(Project& project, GroupID id, const AnimationClip& clip, float progress) {
    Group* group = project.groups.find(id);
    if (!group) return;
    const Transform before = group->transform;

    if (clip.motion_path) apply_motion_path(group->transform, *clip.motion_path, progress);
    for (const PropertyTrack& track : clip.tracks)
        if (const auto sample = sample_property_track(track.keyframes, progress))
            apply_group_property(*group, track.property, track.blend, *sample);

    if (same_scale_and_rotation(before, group->transform)) return;
    if (const auto bounds = group_content_bounds(project, id)) {
        const Position anchor = anchor_point(*bounds, clip.anchor);
        keep_anchor_in_place(group->transform, before, anchor, anchor);
    }
}

void clear_text_states(Project& project) {
    for (Entity& entity : project.entities.values()) {
        if (TextEntity* text = entity.text()) {
            text->transition.reset();
            text->reveal.reset();
        }
    }
}

} // namespace

Project project_at_rest(const Project& project) {
    Project rest = project;
    // A broken instance is shown as far as it could be synchronised.
    std::ignore = sync_component_instances(rest);
    clear_text_states(rest);
    return rest;
}

Project motionless_at_rest(const Project& project) {
    Project rest = project_at_rest(project);
    rest.timeline.edit().clips.clear();
    return rest;
}

Project evaluate_project_at(const Project& project, double seconds) {
    Project evaluated = project_at_rest(project);

    const Timeline& timeline = *evaluated.timeline;
    const double time = timeline_time(timeline.settings, seconds);
    for (const AnimationClip& clip : timeline.clips.values()) {
        const auto progress = clip_progress(clip, time);
        if (!progress) continue;
        if (const auto group = clip.target.group()) {
            apply_to_group(evaluated, *group, clip, *progress);
        } else if (Entity* entity = evaluated.entities.find(*clip.target.entity())) {
            apply_to_entity(*entity, evaluated.entities_3d.find(*clip.target.entity()), clip, *progress);
        }
    }
    return evaluated;
}

} // namespace corvane::document
