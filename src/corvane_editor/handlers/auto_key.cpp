#include "corvane_editor/handlers/auto_key.hpp"

#include "corvane_document/project/hierarchy.hpp"
#include "corvane_editor/handlers/edit_target.hpp"
#include "corvane_editor/references/clip_references.hpp"
#include "corvane_editor/references/references.hpp"
#include "corvane_editor_core/animation/keyframe_rules.hpp"
#include "corvane_intent/reference.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvane::editor {
namespace {

using namespace document;
using editor_core::PropertyAnimationKind;

constexpr std::string_view auto_key_clip_name = "Property edits";
constexpr double shortest_auto_key_clip_seconds = 0.01;
constexpr double start_tolerance = 2.220446049250313e-16;
constexpr float same_key_tolerance = 1e-4f;

/// Known by its name, in English or in any language the program has, whichever it was made in.
bool is_auto_key_clip(const AnimationClip& clip, HierarchyNode target, const ProgramNames& names) {
    return names.names(clip.name, auto_key_clip_name) && clip.phase == ClipPhase::Custom && clip.target == target &&
           std::abs(clip.start_seconds) <= start_tolerance;
}

const Keyframe* key_near(const PropertyTrack& track, float position) {
    const auto found = std::ranges::find_if(track.keyframes, [&](const Keyframe& keyframe) {
        return std::abs(keyframe.position - position) <= same_key_tolerance;
    });
    return found == track.keyframes.end() ? nullptr : &*found;
}

/// The layer's previous value at time 0 and the new one at the playhead, or only the new one at the very start.
PropertyTrack auto_key_track(EditContext& edit, const AnimatedProperty& property, const KeyframeValue& current,
                             const KeyframeValue& next, double at) {
    const auto position = static_cast<float>(std::clamp(at, 0.0, 1.0));
    PropertyTrack track{edit.new_id<TrackID>(), property, TrackBlend::Replace, {}};
    if (position > same_key_tolerance) track.keyframes.push_back({edit.new_id<KeyframeID>(), 0, current});
    track.keyframes.push_back({edit.new_id<KeyframeID>(), position > same_key_tolerance ? position : 0, next});
    return track;
}

struct FoundClip {
    ClipID id;
    const AnimationClip* clip;
};

/// The latest auto-key clip of the target that holds the time.
std::optional<FoundClip> find_auto_key_clip(const Project& project, HierarchyNode target, double time,
                                            const ProgramNames& names) {
    const ClipMap& clips = project.timeline->clips;
    for (std::size_t index = clips.size(); index-- > 0;) {
        const auto& [id, clip] = clips.entry_at(index);
        if (!is_auto_key_clip(clip, target, names)) continue;
        const double duration = clip.duration_seconds;
        if (!std::isfinite(duration) || !(duration > 0)) continue;
        const double at = std::min(time, duration);
        if (clip.start_seconds <= at && at <= clip.start_seconds + duration) return FoundClip{id, &clip};
    }
    return std::nullopt;
}

/// One keyed property of a clip that has its track: change the key at the playhead, or add one there.
void key_existing_track(EditContext& edit, ProjectID project, const FoundClip& found, const PropertyTrack& track,
                        float position, const KeyframeValue& next) {
    if (const Keyframe* key = key_near(track, position)) {
        if (key->value == next) return;
        edit.record(EditProject{project, SetKeyframeValue{found.id, track.id, key->id, next}});
        return;
    }
    const Keyframe keyframe{edit.new_id<KeyframeID>(), position, next, LinearEasing{}};
    edit.record_separate(EditProject{project, InsertKeyframe{found.id, track.id, keyframe, 0}});
}

/// Several properties at once: the whole clip changes in one step, merging while only values change.
void key_clip_as_a_whole(EditContext& edit, ProjectID project, const FoundClip& found,
                         std::span<const AnimatedProperty> properties, float position, const KeyframeValue& current,
                         const KeyframeValue& next, double length, double time) {
    AnimationClip clip = *found.clip;
    bool structural = false;
    for (const AnimatedProperty& property : properties) {
        PropertyTrack* track = clip.find_track(property);
        if (!track) {
            clip.duration_seconds = std::max(clip.duration_seconds, length);
            clip.tracks.push_back(auto_key_track(edit, property, current, next, time / clip.duration_seconds));
            structural = true;
        } else if (const Keyframe* key = key_near(*track, position)) {
            track->find_keyframe(key->id)->value = next;
        } else {
            track->keyframes.push_back({edit.new_id<KeyframeID>(), position, next, LinearEasing{}});
            track->sort_keyframes();
            structural = true;
        }
    }
    if (clip == *found.clip) return;
    SceneOperation operation = EditProject{project, UpdateClip{found.id, std::move(clip)}};
    if (structural) {
        edit.record_separate(std::move(operation));
    } else {
        edit.record(std::move(operation));
    }
}

/// The selected, unlocked layer that the intent names, with the seed of its property.
struct AutoKeyTarget {
    ProjectID project;
    HierarchyNode node;
    editor_core::PropertySeed seed;
};

std::optional<AutoKeyTarget> auto_key_target(EditContext& edit, std::string_view project_reference,
                                             std::optional<HierarchyNode> node, PropertyAnimationKind property) {
    const auto project = parse_project_reference(project_reference);
    if (!project || !node) return std::nullopt;
    const editor_core::SelectionItem item = editor_core::LayerItem{*project, *node};
    if (std::ranges::find(edit.app.selection, item) == edit.app.selection.end()) return std::nullopt;
    const Project* record = edit.projected_project(*project);
    if (!record || !project_contains_node(*record, *node) || is_node_locked(*record, *node)) return std::nullopt;
    auto seed = editor_core::property_animation_seed(*record, *node, property);
    if (!seed) return std::nullopt;
    return AutoKeyTarget{*project, *node, std::move(*seed)};
}

/// A uniform scale keys both axes, so that the layer keeps its proportions.
std::vector<AnimatedProperty> keyed_properties(PropertyAnimationKind property, const AnimatedProperty& seeded) {
    if (property == PropertyAnimationKind::Scale) return {PropertyKind::ScaleX, PropertyKind::ScaleY};
    return {seeded};
}

void auto_key_scalar(EditContext& edit, std::string_view project, std::optional<HierarchyNode> node,
                     PropertyAnimationKind property, float value) {
    const auto target = auto_key_target(edit, project, node, property);
    if (!target || !editor_core::is_valid_scalar_for_property(target->seed.property, value)) return;
    const auto properties = keyed_properties(property, target->seed.property);
    record_auto_key(edit, target->project, target->node, properties, target->seed.current, value);
}

template <class TypedId>
std::optional<HierarchyNode> node_reference(std::string_view text) {
    const auto id = intent::parse_reference<TypedId>(text);
    return id ? std::optional(HierarchyNode{*id}) : std::nullopt;
}

} // namespace

void record_auto_key(EditContext& edit, ProjectID project, HierarchyNode target,
                     std::span<const AnimatedProperty> properties, const KeyframeValue& current,
                     const KeyframeValue& next) {
    const Project* record = edit.projected_project(project);
    if (!record || properties.empty() || kind_of(current) != kind_of(next)) return;
    const double length = std::max(record->timeline->settings.duration_seconds, shortest_auto_key_clip_seconds);
    const double time = std::clamp(project_playhead_time(edit.app.playback, project), 0.0, length);
    const auto found = find_auto_key_clip(*record, target, time, edit.app.program_names);
    if (!found) {
        AnimationClip clip{
            .name = edit.app.program_names(auto_key_clip_name), .target = target, .phase = ClipPhase::Custom};
        clip.anchor = ClipAnchor::Center;
        clip.start_seconds = 0;
        clip.duration_seconds = length;
        clip.fill = {true, true};
        clip.repeat = {RepeatOnce{}, false};
        for (const AnimatedProperty& property : properties)
            clip.tracks.push_back(auto_key_track(edit, property, current, next, time / length));
        edit.record_separate(EditProject{project, AddClip{edit.new_id<ClipID>(), std::move(clip)}});
        return;
    }
    const AnimationClip& clip = *found->clip;
    const double at = std::min(time, clip.duration_seconds);
    const auto position = static_cast<float>((at - clip.start_seconds) / clip.duration_seconds);
    if (properties.size() > 1) {
        key_clip_as_a_whole(edit, project, *found, properties, position, current, next, length, time);
        return;
    }
    if (const PropertyTrack* track = clip.find_track(properties.front())) {
        key_existing_track(edit, project, *found, *track, position, next);
        return;
    }
    AnimationClip grown = clip;
    grown.duration_seconds = std::max(clip.duration_seconds, length);
    grown.tracks.push_back(auto_key_track(edit, properties.front(), current, next, time / grown.duration_seconds));
    edit.record_separate(EditProject{project, UpdateClip{found->id, std::move(grown)}});
}

void handle(const intent::SetScalarAtPlayhead& intent, EditContext& edit) {
    const auto target = resolve_track_reference(edit, intent.project, intent.animation, intent.track);
    if (!target) return;
    const AnimationClip& clip = *target->clip_record;
    const auto position =
        editor_core::keyframe_position_in_clip(clip.start_seconds, clip.duration_seconds, intent.time_seconds);
    if (!position || !editor_core::is_valid_scalar_for_property(target->track_record->property, intent.value)) return;
    if (const Keyframe* key = key_near(*target->track_record, *position)) {
        if (key->value == KeyframeValue{intent.value}) return;
        edit.record(EditProject{target->project, SetKeyframeValue{target->clip, target->track, key->id, intent.value}});
        return;
    }
    if (!intent.auto_key) return;
    const Keyframe keyframe{edit.new_id<KeyframeID>(), *position, intent.value, LinearEasing{}};
    edit.record_separate(EditProject{target->project, InsertKeyframe{target->clip, target->track, keyframe, 0}});
}

void handle(const intent::AutoKeyScalarProperty& intent, EditContext& edit) {
    if (!intent.auto_key) return;
    auto_key_scalar(edit, intent.project, node_reference<EntityID>(intent.entity), intent.property, intent.value);
}

void handle(const intent::AutoKeyGroupScalarProperty& intent, EditContext& edit) {
    if (!intent.auto_key) return;
    auto_key_scalar(edit, intent.project, node_reference<GroupID>(intent.group), intent.property, intent.value);
}

void handle(const intent::AutoKeyColorProperty& intent, EditContext& edit) {
    if (!intent.auto_key || !is_unit_color(intent.color)) return;
    const auto target = auto_key_target(edit, intent.project, node_reference<EntityID>(intent.entity), intent.property);
    if (!target) return;
    const PropertyKind kind = target->seed.property.kind;
    if (kind != PropertyKind::FillColor && kind != PropertyKind::StrokeColor) return;
    const AnimatedProperty property = target->seed.property;
    record_auto_key(edit, target->project, target->node, std::span(&property, 1), target->seed.current, intent.color);
}

} // namespace corvane::editor
