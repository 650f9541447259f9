#include "corvane_editor/handlers/animation_presets.hpp"

#include "corvane_document/project/hierarchy.hpp"
#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_editor/references/clip_references.hpp"
#include "corvane_intent/playback.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvane::editor {
namespace {

using namespace document;
using editor_core::AnimationPreset;

constexpr double selection_stagger_seconds = 0.1;
constexpr std::string_view new_cohort_name = "Animation Group";

bool ends_in_time(double end) { return std::isfinite(end) && end <= intent::max_timeline_seconds; }

bool fades_in_opacity(const AnimationClip& clip, HierarchyNode target) {
    return clip.target == target && clip.phase == ClipPhase::In && clip.find_track(PropertyKind::Opacity);
}

/// A second fade-in of a layer that already fades in does not hold its first pose before it starts, which would hide
/// the layer during the earlier one.
void apply_fade_in_fill_rule(AnimationClip& clip, AnimationPreset preset, const Project& project) {
    if (preset != AnimationPreset::FadeIn) return;
    const bool already_fades_in =
        std::ranges::any_of(project.timeline->clips.values(),
                            [&](const AnimationClip& other) { return fades_in_opacity(other, clip.target); });
    if (already_fades_in) clip.fill = {false, true};
}

AnimationClip preset_clip(EditContext& edit, AnimationPreset preset, const Project& project, HierarchyNode node,
                          double start) {
    AnimationClip clip =
        editor_core::build_animation_preset(preset, node, start, editor_core::animation_preset_default_seconds(preset));
    clip.name = edit.app.program_names(clip.name);
    apply_fade_in_fill_rule(clip, preset, project);
    renew_track_ids(clip, edit.app.environment.ids);
    return clip;
}

bool takes_a_clip(const Project& project, HierarchyNode node) {
    return project_contains_node(project, node) && !is_node_locked(project, node);
}

} // namespace

void renew_track_ids(AnimationClip& clip, IdSource& ids) {
    for (PropertyTrack& track : clip.tracks) {
        track.id = ids.next<TrackID>();
        for (Keyframe& keyframe : track.keyframes) keyframe.id = ids.next<KeyframeID>();
    }
}

bool apply_preset_to_node(EditContext& edit, AnimationPreset preset, ProjectID project, HierarchyNode node) {
    const Project* record = edit.projected_project(project);
    if (!record || !takes_a_clip(*record, node)) return false;
    const double start = project_playhead_time(edit.app.playback, project);
    const double end = start + editor_core::animation_preset_default_seconds(preset);
    if (!ends_in_time(end)) return false;
    AnimationClip clip = preset_clip(edit, preset, *record, node, start);
    const ClipID id = edit.new_id<ClipID>();
    if (end <= record->timeline->settings.duration_seconds) {
        edit.record_separate(EditProject{project, AddClip{id, std::move(clip)}});
        return true;
    }
    return rework_project(edit, project, [&](Project& copy) {
               Timeline& timeline = copy.timeline.edit();
               timeline.settings.duration_seconds = end;
               timeline.clips.insert(id, std::move(clip));
               return true;
           }) == ReworkOutcome::Recorded;
}

bool apply_preset_to_nodes(EditContext& edit, AnimationPreset preset, ProjectID project,
                           std::span<const HierarchyNode> nodes, const intent::Stagger& stagger) {
    const Project* record = edit.projected_project(project);
    if (!record) return false;
    const double duration = editor_core::animation_preset_default_seconds(preset);
    const double playhead = project_playhead_time(edit.app.playback, project);
    std::vector<HierarchyNode> order(nodes.begin(), nodes.end());
    if (stagger.reverse) std::ranges::reverse(order);
    const TimelineSettings& settings = record->timeline->settings;
    double step = stagger.seconds;
    if (stagger.distribute && order.size() > 1) {
        const double room = std::max(settings.duration_seconds - playhead - duration, 0.0);
        step = std::max(room / static_cast<double>(order.size() - 1), 1 / std::max(settings.frames_per_second, 1.0));
    }
    if (!std::isfinite(step) || step < 0) return false;
    return rework_project(edit, project, [&](Project& copy) {
               double length = copy.timeline->settings.duration_seconds;
               bool added = false;
               for (std::size_t slot = 0; slot < order.size(); ++slot) {
                   // A skipped layer keeps its slot, so the others stay where the stagger puts them.
                   if (!takes_a_clip(copy, order[slot])) continue;
                   const double start = playhead + step * static_cast<double>(slot);
                   const double end = start + duration;
                   if (!ends_in_time(end)) return false;
                   AnimationClip clip = preset_clip(edit, preset, copy, order[slot], start);
                   copy.timeline.edit().clips.insert(edit.new_id<ClipID>(), std::move(clip));
                   length = std::max(length, end);
                   added = true;
               }
               copy.timeline.edit().settings.duration_seconds = length;
               return added;
           }) == ReworkOutcome::Recorded;
}

namespace {

void apply_to_selection(EditContext& edit, AnimationPreset preset, const intent::Stagger& stagger) {
    const auto layers = editor_core::selection_items_in_one_project(edit.app.selection);
    if (!layers || layers->nodes.empty()) return;
    if (layers->nodes.size() == 1) {
        apply_preset_to_node(edit, preset, layers->project, layers->nodes.front());
        return;
    }
    apply_preset_to_nodes(edit, preset, layers->project, layers->nodes, stagger);
}

} // namespace

void handle(const intent::ApplyAnimationPreset& intent, EditContext& edit) {
    apply_to_selection(edit, intent.preset, {.seconds = selection_stagger_seconds});
}

void handle(const intent::ApplyAnimationPresetToSelection& intent, EditContext& edit) {
    apply_to_selection(edit, intent.preset, intent.stagger);
}

void handle(const intent::ApplyAnimationPresetGrouped& intent, EditContext& edit) {
    const auto target = resolve_selected_clip_reference(edit, intent.project, intent.animation);
    if (!target) return;
    const AnimationCohort cohort = target->clip_record->cohort.value_or(
        AnimationCohort{edit.new_id<CohortID>(), edit.app.program_names(new_cohort_name)});
    const double duration = editor_core::animation_preset_default_seconds(intent.preset);
    const double timeline = target->project_record->timeline->settings.duration_seconds;
    const double playhead = project_playhead_time(edit.app.playback, target->project);
    const double start = std::min(playhead, std::max(timeline - duration, 0.0));
    AnimationClip clip = preset_clip(edit, intent.preset, *target->project_record, target->clip_record->target, start);
    clip.cohort = cohort;
    const ClipID id = edit.new_id<ClipID>();
    rework_project(edit, target->project, [&](Project& copy) {
        ClipMap& clips = copy.timeline.edit().clips;
        AnimationClip* grouped = clips.find(target->clip);
        if (!grouped) return false;
        grouped->cohort = cohort;
        clips.insert(id, std::move(clip));
        return true;
    });
}

} // namespace corvane::editor
