#include "corvane_document/operation/keyframe_edits.hpp"

#include "corvane_document/operation/edit_plan.hpp"
#include "corvane_document/types/number_rules.hpp"

#include <algorithm>
#include <unordered_set>

namespace corvane::document {
namespace {

/// The edit that leads back, or nothing when the track refuses the change. Keyframe edits never fail.
using Inverse = std::optional<KeyframeEdit>;

/// Valid, sorted and free of repeated ids, as the inverse edits assume. Files and whole clips can bring in others.
bool is_regular(const PropertyTrack& track) {
    std::unordered_set<KeyframeID> ids;
    const auto is_sound = [&](const Keyframe& keyframe) {
        return validate_easing(keyframe.easing) && ids.insert(keyframe.id).second;
    };
    return validate_property_track(track) && std::ranges::is_sorted(track.keyframes, {}, &Keyframe::position) &&
           std::ranges::all_of(track.keyframes, is_sound);
}

/// The edit that puts the keyframe back as and where it is now.
Inverse reinsertion(ClipID clip, const PropertyTrack& track, KeyframeID id) {
    const Keyframe* current = track.find_keyframe(id);
    if (!current) return std::nullopt;
    return InsertKeyframe{clip, track.id, *current, static_cast<std::size_t>(current - track.keyframes.data())};
}

void erase_keyframe(PropertyTrack& track, KeyframeID id) {
    std::erase_if(track.keyframes, [&](const Keyframe& keyframe) { return keyframe.id == id; });
}

Inverse plan(const PropertyTrack& track, const AddKeyframe& edit) {
    if (!keyframe_fits_track(track, edit.keyframe) || track.find_keyframe(edit.keyframe.id) ||
        !track_accepts_keyframe(track, edit.keyframe))
        return std::nullopt;
    return RemoveKeyframe{edit.clip, edit.track, edit.keyframe.id};
}

void commit(PropertyTrack& track, AddKeyframe& edit) {
    track.keyframes.push_back(std::move(edit.keyframe));
    track.sort_keyframes();
}

Inverse plan(const PropertyTrack& track, const RemoveKeyframe& edit) { return reinsertion(edit.clip, track, edit.id); }

void commit(PropertyTrack& track, RemoveKeyframe& edit) { erase_keyframe(track, edit.id); }

Inverse plan(const PropertyTrack& track, const InsertKeyframe& edit) {
    PropertyTrack others = track;
    erase_keyframe(others, edit.keyframe.id);
    if (!keyframe_fits_track(others, edit.keyframe) || !track_accepts_keyframe(others, edit.keyframe))
        return std::nullopt;
    if (track.find_keyframe(edit.keyframe.id)) return reinsertion(edit.clip, track, edit.keyframe.id);
    return RemoveKeyframe{edit.clip, edit.track, edit.keyframe.id};
}

void commit(PropertyTrack& track, InsertKeyframe& edit) {
    erase_keyframe(track, edit.keyframe.id);
    const std::size_t index = std::min(edit.index, track.keyframes.size());
    track.keyframes.insert(track.keyframes.begin() + index, std::move(edit.keyframe));
    track.sort_keyframes();
}

Inverse plan(const PropertyTrack& track, const SetKeyframePosition& edit) {
    if (!in_unit_range(edit.position)) return std::nullopt;
    return reinsertion(edit.clip, track, edit.id);
}

void commit(PropertyTrack& track, SetKeyframePosition& edit) {
    // The absolute value only turns minus zero into zero.
    track.find_keyframe(edit.id)->position = std::abs(edit.position);
    track.sort_keyframes();
}

Inverse plan(const PropertyTrack& track, const SetKeyframeValue& edit) {
    if (!track_accepts_keyframe_replacement(track, edit.id, edit.value)) return std::nullopt;
    return SetKeyframeValue{edit.clip, edit.track, edit.id, track.find_keyframe(edit.id)->value};
}

void commit(PropertyTrack& track, SetKeyframeValue& edit) {
    track.find_keyframe(edit.id)->value = std::move(edit.value);
}

Inverse plan(const PropertyTrack& track, const SetKeyframeEasing& edit) {
    const Keyframe* current = track.find_keyframe(edit.id);
    if (!current || !validate_easing(edit.easing)) return std::nullopt;
    return SetKeyframeEasing{edit.clip, edit.track, edit.id, current->easing};
}

void commit(PropertyTrack& track, SetKeyframeEasing& edit) { track.find_keyframe(edit.id)->easing = edit.easing; }

template <class Kind>
EditPlan<KeyframeEdit> plan_on_track(const ClipMap& clips, const Kind& edit) {
    const AnimationClip* clip = clips.find(edit.clip);
    const PropertyTrack* track = clip ? clip->find_track(edit.track) : nullptr;
    Inverse inverse = track ? plan(*track, edit) : std::nullopt;
    if (!inverse) return NoChange{};
    if (!is_regular(*track)) return RestoreProject{};
    return std::move(*inverse);
}

} // namespace

EditPlan<KeyframeEdit> plan_edit(const Project& project, const KeyframeEdit& edit) {
    return std::visit([&](const auto& kind) { return plan_on_track(project.timeline->clips, kind); }, edit);
}

void commit_edit(Project& project, KeyframeEdit& edit) {
    ClipMap& clips = project.timeline.edit().clips;
    std::visit([&](auto& kind) { commit(*clips.at(kind.clip).find_track(kind.track), kind); }, edit);
}

} // namespace corvane::document
