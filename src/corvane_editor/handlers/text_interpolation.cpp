#include "corvane_editor/handlers/text_interpolation.hpp"

#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_editor/handlers/text_motion.hpp"
#include "corvane_editor/references/clip_references.hpp"
#include "corvane_intent/playback.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::editor {
namespace {

using namespace document;

constexpr float max_blur_radius = 64;
constexpr float max_motion_scale = 4;
constexpr float max_delay = 0.95f;

/// A clip that changes its text's content with a transition.
bool is_text_interpolation(const AnimationClip& clip) {
    return clip.find_track(PropertyKind::TextContent) && clip.find_track(PropertyKind::TextTransition);
}

std::optional<ClipTarget> interpolation_clip(EditContext& edit, std::string_view project, std::string_view animation) {
    auto target = resolve_selected_clip_reference(edit, project, animation);
    if (!target || !is_text_interpolation(*target->clip_record)) return std::nullopt;
    return target;
}

bool within(float value, float low, float high) { return std::isfinite(value) && value >= low && value <= high; }

bool are_valid(const TextTransitionParameters& parameters) {
    return within(parameters.blur_radius, 0, max_blur_radius) && within(parameters.motion_scale, 0, max_motion_scale) &&
           within(parameters.delay, 0, max_delay) && within(parameters.settle_start, 0, 1) &&
           parameters.settle_start < 1;
}

template <class Value>
const Value* first_value(const PropertyTrack* track) {
    return track && !track->keyframes.empty() ? std::get_if<Value>(&track->keyframes.front().value) : nullptr;
}

} // namespace

void handle(const intent::SetTextInterpolationDisplacement& intent, EditContext& edit) {
    const auto target = interpolation_clip(edit, intent.project, intent.animation);
    if (!target) return;
    const PropertyTrack* track = target->clip_record->find_track(PropertyKind::TextTransitionDisplacement);
    if (track && !track->keyframes.empty()) {
        const Keyframe& first = track->keyframes.front();
        if (first.value == KeyframeValue(intent.displacement)) return;
        edit.record(
            EditProject{target->project, SetKeyframeValue{target->clip, track->id, first.id, intent.displacement}});
        return;
    }
    AnimationClip clip = *target->clip_record;
    Keyframe keyframe{edit.new_id<KeyframeID>(), 0, intent.displacement, LinearEasing{}};
    if (PropertyTrack* empty = clip.find_track(PropertyKind::TextTransitionDisplacement)) {
        empty->keyframes.push_back(std::move(keyframe));
    } else {
        clip.tracks.push_back({edit.new_id<TrackID>(),
                               PropertyKind::TextTransitionDisplacement,
                               TrackBlend::Replace,
                               {std::move(keyframe)}});
    }
    edit.record_separate(EditProject{target->project, UpdateClip{target->clip, std::move(clip)}});
}

void handle(const intent::SetTextInterpolationParameters& intent, EditContext& edit) {
    if (!are_valid(intent.parameters)) return;
    const auto target = interpolation_clip(edit, intent.project, intent.animation);
    if (!target || target->clip_record->text_transition == intent.parameters) return;
    AnimationClip clip = *target->clip_record;
    clip.text_transition = intent.parameters;
    edit.record(EditProject{target->project, UpdateClip{target->clip, std::move(clip)}});
}

void handle(const intent::ChainTextInterpolation& intent, EditContext& edit) {
    const auto target = interpolation_clip(edit, intent.project, intent.animation);
    if (!target) return;
    const AnimationClip& source = *target->clip_record;
    const PropertyTrack* content = source.find_track(PropertyKind::TextContent);
    const auto* final_text =
        content->keyframes.empty() ? nullptr : std::get_if<std::string>(&content->keyframes.back().value);
    const auto* transition = first_value<TextTransitionKind>(source.find_track(PropertyKind::TextTransition));
    const auto entity = source.target.entity();
    if (!final_text || !transition || !entity) return;
    const auto* side = first_value<TextDisplacementSide>(source.find_track(PropertyKind::TextTransitionDisplacement));
    const double start = source.start_seconds + source.duration_seconds;
    const double end = start + source.duration_seconds;
    // Like every other clip, a chained one ends within the hour.
    if (!std::isfinite(end) || end > intent::max_timeline_seconds) return;
    AnimationClip chained = text_interpolation_clip(edit.app.environment.ids, edit.app.program_names, *entity, start,
                                                    source.duration_seconds, *final_text, *final_text, *transition);
    chained.text_transition = source.text_transition.value_or(TextTransitionParameters{});
    chained.find_track(PropertyKind::TextTransitionDisplacement)->keyframes.front().value =
        side ? *side : TextDisplacementSide::Natural;
    rework_project(edit, target->project, [&](Project& copy) {
        Timeline& timeline = copy.timeline.edit();
        timeline.clips.insert(edit.new_id<ClipID>(), std::move(chained));
        timeline.settings.duration_seconds = std::max(timeline.settings.duration_seconds, end);
        return true;
    });
}

} // namespace corvane::editor
