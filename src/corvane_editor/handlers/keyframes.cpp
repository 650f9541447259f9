#include "corvane_editor/handlers/keyframes.hpp"

#include "corvane_base/numeric.hpp"
#include "corvane_document/evaluation/keyframe_sampling.hpp"
#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_editor/handlers/edit_target.hpp"
#include "corvane_editor/references/clip_references.hpp"
#include "corvane_editor_core/animation/keyframe_rules.hpp"
#include "corvane_intent/reference.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace corvane::editor {
namespace {

using namespace document;
using editor_core::same_position_tolerance;

constexpr std::size_t longest_keyframe_text_bytes = 1'048'576;

bool near(float first, float second) { return std::abs(first - second) <= same_position_tolerance; }

std::optional<KeyframeTarget> resolve(EditContext& edit, const intent::Reference& project,
                                      const intent::KeyframeHandleRef& target) {
    return resolve_keyframe_reference(edit, project, target.animation, target.track, target.keyframe);
}

void record_value(EditContext& edit, const KeyframeTarget& target, KeyframeValue value) {
    edit.record(
        EditProject{target.project, SetKeyframeValue{target.clip, target.track, target.keyframe, std::move(value)}});
}

/// Sets a keyframe of a track of `property` to `value` when it holds something else.
void set_discrete_value(EditContext& edit, const intent::Reference& project, const intent::KeyframeHandleRef& handle,
                        PropertyKind property, KeyframeValue value) {
    const auto target = resolve(edit, project, handle);
    if (!target || target->track_record->property.kind != property) return;
    if (target->keyframe_record->value == value) return;
    record_value(edit, *target, std::move(value));
}

using KeyframeTriple = std::tuple<ClipID, TrackID, KeyframeID>;

struct ParsedHandle {
    ClipID clip;
    TrackID track;
    KeyframeID keyframe;
};

std::optional<ParsedHandle> parse_handle(const intent::KeyframeHandleRef& handle) {
    const auto clip = intent::parse_reference<ClipID>(handle.animation);
    const auto track = intent::parse_reference<TrackID>(handle.track);
    const auto keyframe = intent::parse_reference<KeyframeID>(handle.keyframe);
    if (!clip || !track || !keyframe) return std::nullopt;
    return ParsedHandle{*clip, *track, *keyframe};
}

/// Every triple parses and none repeats.
std::optional<std::vector<ParsedHandle>> parse_distinct(auto&& handles) {
    std::vector<ParsedHandle> parsed;
    std::set<KeyframeTriple> seen;
    for (const intent::KeyframeHandleRef& handle : handles) {
        const auto triple = parse_handle(handle);
        if (!triple || !seen.emplace(triple->clip, triple->track, triple->keyframe).second) return std::nullopt;
        parsed.push_back(*triple);
    }
    return parsed;
}

PropertyTrack* find_track(Project& project, ClipID clip, TrackID track) {
    AnimationClip* record = project.timeline.edit().clips.find(clip);
    return record ? record->find_track(track) : nullptr;
}

bool has_crowded_neighbours(const PropertyTrack& track) {
    return std::ranges::adjacent_find(track.keyframes, [](const Keyframe& a, const Keyframe& b) {
               return near(a.position, b.position);
           }) != track.keyframes.end();
}

} // namespace

void handle(const intent::AddKeyframe& intent, EditContext& edit) {
    const auto target = resolve_track_reference(edit, intent.project, intent.animation, intent.track);
    if (!target) return;
    const AnimationClip& clip = *target->clip_record;
    const auto position =
        editor_core::keyframe_position_in_clip(clip.start_seconds, clip.duration_seconds, intent.time_seconds);
    if (!position) return;
    const std::vector<Keyframe>& keyframes = target->track_record->keyframes;
    if (std::ranges::any_of(keyframes, [&](const Keyframe& keyframe) { return near(keyframe.position, *position); }))
        return;
    // The new keyframe holds what the animation shows there, so adding it changes nothing on screen.
    auto value = sample_property_track(keyframes, *position);
    if (!value) return;
    const auto index = static_cast<std::size_t>(
        std::ranges::count_if(keyframes, [&](const Keyframe& keyframe) { return keyframe.position < *position; }));
    Keyframe keyframe{edit.new_id<KeyframeID>(), *position, std::move(*value), LinearEasing{}};
    edit.record_separate(EditProject{target->project, InsertKeyframe{target->clip, target->track, keyframe, index}});
}

void handle(const intent::RemoveKeyframe& intent, EditContext& edit) {
    const auto target = resolve(edit, intent.project, intent.target);
    if (!target || target->track_record->keyframes.size() <= 1) return;
    edit.record_separate(EditProject{target->project, RemoveKeyframe{target->clip, target->track, target->keyframe}});
}

void handle(const intent::SetKeyframeTime& intent, EditContext& edit) {
    const auto target = resolve(edit, intent.project, intent.target);
    if (!target) return;
    const AnimationClip& clip = *target->clip_record;
    const auto position =
        editor_core::keyframe_position_in_clip(clip.start_seconds, clip.duration_seconds, intent.time_seconds);
    if (!position || near(target->keyframe_record->position, *position)) return;
    const bool taken = std::ranges::any_of(target->track_record->keyframes, [&](const Keyframe& other) {
        return other.id != target->keyframe && near(other.position, *position);
    });
    if (taken) return;
    edit.record(
        EditProject{target->project, SetKeyframePosition{target->clip, target->track, target->keyframe, *position}});
}

void handle(const intent::SetKeyframesTime& intent, EditContext& edit) {
    const auto project = selected_project_reference(edit, intent.project);
    if (!project) return;
    const auto handles = parse_distinct(intent.edits | std::views::transform(&intent::KeyframeTimingEdit::target));
    if (!handles) return;
    rework_project(
        edit, *project,
        [&](Project& copy) {
            std::set<std::pair<ClipID, TrackID>> touched;
            for (std::size_t index = 0; index < handles->size(); ++index) {
                const ParsedHandle& handle = (*handles)[index];
                const double time = intent.edits[index].time_seconds;
                const AnimationClip* clip = copy.timeline->clips.find(handle.clip);
                if (!clip) return false;
                const auto position =
                    editor_core::keyframe_position_in_clip(clip->start_seconds, clip->duration_seconds, time);
                PropertyTrack* track = position ? find_track(copy, handle.clip, handle.track) : nullptr;
                Keyframe* keyframe = track ? track->find_keyframe(handle.keyframe) : nullptr;
                if (!keyframe) return false;
                keyframe->position = *position;
                touched.emplace(handle.clip, handle.track);
            }
            for (const auto& [clip, track_id] : touched) {
                PropertyTrack& track = *find_track(copy, clip, track_id);
                track.sort_keyframes();
                if (has_crowded_neighbours(track) || !validate_property_track(track)) return false;
            }
            return true;
        },
        EmptyStep::Skip, ReworkStep::Merged);
}

void handle(const intent::RemoveKeyframes& intent, EditContext& edit) {
    const auto project = selected_project_reference(edit, intent.project);
    if (!project) return;
    const auto handles = parse_distinct(intent.keyframes);
    if (!handles) return;
    std::map<std::pair<ClipID, TrackID>, std::set<KeyframeID>> by_track;
    for (const ParsedHandle& handle : *handles) by_track[{handle.clip, handle.track}].insert(handle.keyframe);
    rework_project(edit, *project, [&](Project& copy) {
        for (const auto& [key, removed] : by_track) {
            PropertyTrack* track = find_track(copy, key.first, key.second);
            if (!track || removed.size() >= track->keyframes.size()) return false;
            const bool all_there =
                std::ranges::all_of(removed, [&](KeyframeID id) { return track->find_keyframe(id); });
            if (!all_there) return false;
            std::erase_if(track->keyframes, [&](const Keyframe& keyframe) { return removed.contains(keyframe.id); });
            if (!validate_property_track(*track)) return false;
        }
        return true;
    });
}

void handle(const intent::SetKeyframeScalar& intent, EditContext& edit) {
    const auto target = resolve(edit, intent.project, intent.target);
    if (!target || !editor_core::is_valid_scalar_for_property(target->track_record->property, intent.value)) return;
    const auto* current = std::get_if<float>(&target->keyframe_record->value);
    if (!current || *current == intent.value) return;
    record_value(edit, *target, intent.value);
}

void handle(const intent::SetKeyframeVisibility& intent, EditContext& edit) {
    set_discrete_value(edit, intent.project, intent.target, PropertyKind::Visibility, intent.visible);
}

void handle(const intent::SetKeyframeText& intent, EditContext& edit) {
    if (intent.value.size() > longest_keyframe_text_bytes) return;
    set_discrete_value(edit, intent.project, intent.target, PropertyKind::TextContent, intent.value);
}

void handle(const intent::SetKeyframeTextTransition& intent, EditContext& edit) {
    set_discrete_value(edit, intent.project, intent.target, PropertyKind::TextTransition, intent.transition);
}

void handle(const intent::SetKeyframeCounter& intent, EditContext& edit) {
    if (!std::isfinite(intent.value)) return;
    const auto target = resolve(edit, intent.project, intent.target);
    if (!target || target->track_record->property.kind != PropertyKind::TextCounter) return;
    KeyframeValue value = target->keyframe_record->value;
    if (auto* counter = std::get_if<CounterValue>(&value)) {
        counter->number = intent.value;
    } else if (auto* integer = std::get_if<std::int64_t>(&value)) {
        // Saturates: a number beyond the integer range keeps its sign rather than wrapping.
        *integer = round_to<std::int64_t>(intent.value);
    } else {
        return;
    }
    if (value == target->keyframe_record->value) return;
    record_value(edit, *target, std::move(value));
}

void handle(const intent::SetKeyframeColor& intent, EditContext& edit) {
    const auto target = resolve(edit, intent.project, intent.target);
    if (!target) return;
    const AnimatedProperty& property = target->track_record->property;
    const bool takes_colour =
        property.kind == PropertyKind::FillColor || property.kind == PropertyKind::StrokeColor ||
        (property.kind == PropertyKind::Effect && property.effect.parameter == EffectParameter::DropShadowColor);
    if (!takes_colour || !is_unit_color(intent.color)) return;
    // −0 is kept as 0, so that a colour that only differs in the sign of a zero is no change.
    const Color colour{intent.color.r + 0.0f, intent.color.g + 0.0f, intent.color.b + 0.0f, intent.color.a + 0.0f};
    const auto* current = std::get_if<Color>(&target->keyframe_record->value);
    if (!current || *current == colour) return;
    record_value(edit, *target, colour);
}

void handle(const intent::SetKeyframeEasing& intent, EditContext& edit) {
    const auto target = resolve(edit, intent.project, intent.target);
    if (!target || !intent::is_valid_easing(intent.easing) || target->keyframe_record->easing == intent.easing) return;
    edit.record(
        EditProject{target->project, SetKeyframeEasing{target->clip, target->track, target->keyframe, intent.easing}});
}

} // namespace corvane::editor
