#include "corvane_editor/handlers/property_animations.hpp"

#include "corvane_document/project/hierarchy.hpp"
#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_intent/playback.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace corvane::editor {
namespace {

using namespace document;
using editor_core::PropertyAnimationKind;

constexpr double longest_property_clip_seconds = 1;
const Easing ease_in_out = CubicBezierEasing{0.42f, 0, 0.58f, 1};

/// When the clips of the selected layers start and how long each lasts.
struct ClipSchedule {
    double first_start = 0;
    double step = 0;
    double duration = 0;

    double start_of(std::size_t index) const { return first_start + step * static_cast<double>(index); }
};

struct SelectedTargets {
    ProjectID project;
    std::vector<HierarchyNode> nodes;
};

/// The selected layers of one project that are unlocked and can carry the property, in the order they animate.
std::optional<SelectedTargets> selected_targets(EditContext& edit, PropertyAnimationKind property, bool reverse) {
    const auto layers = editor_core::selection_items_in_one_project(edit.app.selection);
    const Project* project = layers ? edit.projected_project(layers->project) : nullptr;
    if (!project) return std::nullopt;
    SelectedTargets targets{layers->project, {}};
    for (const HierarchyNode node : layers->nodes) {
        if (!is_node_locked(*project, node) && editor_core::target_supports_property(*project, node, property))
            targets.nodes.push_back(node);
    }
    if (targets.nodes.empty()) return std::nullopt;
    if (reverse) std::ranges::reverse(targets.nodes);
    return targets;
}

std::optional<ClipSchedule> schedule(const Project& project, double playhead, double duration, std::size_t count,
                                     const intent::Stagger& stagger) {
    const TimelineSettings& settings = project.timeline->settings;
    const double frame = 1 / std::max(settings.frames_per_second, 1.0);
    double step = stagger.seconds;
    if (stagger.distribute && count >= 2) {
        const double room = std::max(settings.duration_seconds - playhead - duration, 0.0);
        step = std::max(room / static_cast<double>(count - 1), frame);
    }
    if (!std::isfinite(step) || step < 0) return std::nullopt;
    return ClipSchedule{playhead, step, duration};
}

double frame_seconds(const Project& project) { return 1 / std::max(project.timeline->settings.frames_per_second, 1.0); }

/// Adds, on a copy of the project, the clip that `make_clip` gives for each target (none to skip it), and records
/// them as one step. A clip that would end too late abandons them all.
void add_clips_to_targets(EditContext& edit, const SelectedTargets& targets, const ClipSchedule& times,
                          const std::function<std::optional<AnimationClip>(const Project&, HierarchyNode)>& make_clip) {
    rework_project(edit, targets.project, [&](Project& copy) {
        double length = copy.timeline->settings.duration_seconds;
        for (std::size_t index = 0; index < targets.nodes.size(); ++index) {
            const double start = times.start_of(index);
            const double end = start + times.duration;
            if (!std::isfinite(end) || end > intent::max_timeline_seconds) return false;
            auto clip = make_clip(copy, targets.nodes[index]);
            if (!clip) continue;
            clip->start_seconds = start;
            clip->duration_seconds = times.duration;
            copy.timeline.edit().clips.insert(edit.new_id<ClipID>(), std::move(*clip));
            length = std::max(length, end);
        }
        copy.timeline.edit().settings.duration_seconds = length;
        return true;
    });
}

AnimationClip editable_clip(std::string name, HierarchyNode target, ClipPhase phase, ClipFill fill) {
    AnimationClip clip{.name = std::move(name), .target = target, .phase = phase};
    clip.anchor = ClipAnchor::Center;
    clip.fill = fill;
    clip.repeat = {RepeatOnce{}, false};
    return clip;
}

PropertyTrack two_key_track(EditContext& edit, AnimatedProperty property, const KeyframeValue& from,
                            const KeyframeValue& to) {
    PropertyTrack track{edit.new_id<TrackID>(), property, TrackBlend::Replace, {}};
    track.keyframes.push_back({edit.new_id<KeyframeID>(), 0, from, ease_in_out});
    track.keyframes.push_back({edit.new_id<KeyframeID>(), 1, to, LinearEasing{}});
    return track;
}

} // namespace

void handle(const intent::AddPropertyAnimation& intent, EditContext& edit) {
    const auto targets = selected_targets(edit, intent.property, intent.stagger.reverse);
    if (!targets) return;
    const Project& project = *edit.projected_project(targets->project);
    const double playhead = project_playhead_time(edit.app.playback, targets->project);
    const double remaining = project.timeline->settings.duration_seconds - playhead;
    const double duration = std::min(std::max(remaining, frame_seconds(project)), longest_property_clip_seconds);
    const auto times = schedule(project, playhead, duration, targets->nodes.size(), intent.stagger);
    if (!times) return;
    const std::string name =
        edit.app.program_names("Animate " + std::string(editor_core::property_animation_label(intent.property)));
    add_clips_to_targets(edit, *targets, *times, [&](const Project& copy, HierarchyNode node) {
        const auto seed = editor_core::property_animation_seed(copy, node, intent.property);
        if (!seed) return std::optional<AnimationClip>();
        AnimationClip clip = editable_clip(name, node, ClipPhase::Custom, {false, false});
        clip.tracks.push_back(two_key_track(edit, seed->property, seed->current, seed->end));
        // A uniform scale moves both axes together.
        if (intent.property == PropertyAnimationKind::Scale)
            clip.tracks.push_back(two_key_track(edit, PropertyKind::ScaleY, seed->current, seed->end));
        return std::optional(std::move(clip));
    });
}

void handle(const intent::AddVisibilityCue& intent, EditContext& edit) {
    const auto targets = selected_targets(edit, PropertyAnimationKind::Opacity, intent.stagger.reverse);
    if (!targets) return;
    const Project& project = *edit.projected_project(targets->project);
    const double playhead = project_playhead_time(edit.app.playback, targets->project);
    const auto times = schedule(project, playhead, frame_seconds(project), targets->nodes.size(), intent.stagger);
    if (!times) return;
    add_clips_to_targets(edit, *targets, *times, [&](const Project&, HierarchyNode node) {
        AnimationClip clip = editable_clip(intent.visible ? "Show" : "Hide", node,
                                           intent.visible ? ClipPhase::In : ClipPhase::Out, {false, true});
        PropertyTrack track{edit.new_id<TrackID>(), PropertyKind::Visibility, TrackBlend::Replace, {}};
        track.keyframes.push_back({edit.new_id<KeyframeID>(), 0, intent.visible, LinearEasing{}});
        clip.tracks.push_back(std::move(track));
        return std::optional(std::move(clip));
    });
}

} // namespace corvane::editor
