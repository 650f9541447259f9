#include "corvane_editor/handlers/motion_presets.hpp"

#include "corvane_document/project/hierarchy.hpp"
#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_editor/references/clip_references.hpp"
#include "corvane_editor/references/references.hpp"
#include "corvane_intent/playback.hpp"
#include "corvane_motion_presets/preset_capture.hpp"
#include "corvane_motion_presets/preset_validation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::editor {
namespace {

using namespace document;
using motion_presets::MotionPreset;
using motion_presets::PresetClip;
using motion_presets::PresetCompatibility;

std::optional<PresetCompatibility> compatibility_of(const Project& project, HierarchyNode node) {
    if (node.is_group()) return PresetCompatibility::Any;
    const Entity* entity = project.entities.find(*node.entity());
    if (!entity) return std::nullopt;
    if (entity->text()) return PresetCompatibility::Text;
    if (entity->image()) return PresetCompatibility::Image;
    return PresetCompatibility::Shape;
}

/// `Any` takes every existing layer; the others only an entity of their kind.
bool accepts(const Project& project, HierarchyNode node, PresetCompatibility compatibility) {
    if (node.is_group()) return compatibility == PresetCompatibility::Any && project.groups.contains(*node.group());
    const auto kind = compatibility_of(project, node);
    return kind && (compatibility == PresetCompatibility::Any || compatibility == *kind);
}

PresetClip capture_clip(const AnimationClip& clip, double earliest_start) {
    PresetClip captured{
        .name = clip.name,
        .phase = clip.phase,
        .anchor = clip.anchor,
        .motion_path = clip.motion_path,
        .start_offset_seconds = clip.start_seconds - earliest_start,
        .duration_seconds = clip.duration_seconds,
        .repeat_period_seconds = clip.repeat_period_seconds,
        .fill = clip.fill,
        .repeat = clip.repeat,
        .tracks = clip.tracks,
    };
    if (clip.cohort) captured.cohort_name = clip.cohort->name;
    return captured;
}

/// The preset's clips for one target, with ids of their own; one cohort per target for the clips that had one.
std::vector<AnimationClip> preset_clips_for(EditContext& edit, const MotionPreset& preset, HierarchyNode target,
                                            double start) {
    const CohortID cohort = edit.new_id<CohortID>();
    std::vector<AnimationClip> clips;
    for (const PresetClip& source : preset.clips) {
        AnimationClip clip{
            .name = source.name,
            .target = target,
            .phase = source.phase,
            .anchor = source.anchor,
            .motion_path = source.motion_path,
            .start_seconds = start + source.start_offset_seconds,
            .duration_seconds = source.duration_seconds,
            .repeat_period_seconds = source.repeat_period_seconds,
            .fill = source.fill,
            .repeat = source.repeat,
            .tracks = source.tracks,
        };
        if (source.cohort_name) clip.cohort = AnimationCohort{cohort, *source.cohort_name};
        for (PropertyTrack& track : clip.tracks) {
            track.id = edit.new_id<TrackID>();
            for (Keyframe& keyframe : track.keyframes) keyframe.id = edit.new_id<KeyframeID>();
            track.sort_keyframes();
        }
        clips.push_back(std::move(clip));
    }
    return clips;
}

MotionPreset* find_preset(EditorApplication& app, std::string_view id) {
    const auto found = std::ranges::find_if(app.motion_presets,
                                            [&](const MotionPreset& preset) { return preset.id.to_string() == id; });
    return found == app.motion_presets.end() ? nullptr : &*found;
}

} // namespace

void queue_preset_library_save(EditorApplication& app) {
    std::erase_if(app.platform_effects, [](const PlatformEffect& effect) {
        return std::holds_alternative<effect::SaveMotionPresetLibrary>(effect);
    });
    app.platform_effects.emplace_back(effect::SaveMotionPresetLibrary{{
        .schema_version = motion_presets::current_library_schema,
        .presets = app.motion_presets,
        .easings = app.saved_easings,
    }});
}

void handle(const intent::SaveMotionPreset& intent, EditContext& edit) {
    if (intent.animations.size() > motion_presets::max_clips_per_preset) return;
    const auto list = resolve_clip_references(edit, intent.project, intent.animations);
    if (!list || list->clips.empty()) return;
    const Project& project = *edit.projected_project(list->project);
    const ClipMap& clips = project.timeline->clips;
    const HierarchyNode target = clips.at(list->clips.front()).target;
    const auto compatibility = compatibility_of(project, target);
    if (!compatibility) return;
    double earliest = std::numeric_limits<double>::infinity();
    for (const ClipID id : list->clips) {
        const AnimationClip& clip = clips.at(id);
        if (clip.target != target) return;
        if (!std::isnan(clip.start_seconds)) earliest = std::min(earliest, clip.start_seconds);
    }
    if (!std::isfinite(earliest)) return;
    MotionPreset preset{
        .id = edit.app.environment.ids.next_uuid(),
        .name = intent.name,
        .description = intent.description,
        .compatibility = *compatibility,
    };
    for (const ClipID id : list->clips) preset.clips.push_back(capture_clip(clips.at(id), earliest));
    if (!motion_presets::upsert_motion_preset(edit.app.motion_presets, std::move(preset))) return;
    queue_preset_library_save(edit.app);
}

void handle(const intent::ApplyMotionPreset& intent, EditContext& edit) {
    const MotionPreset* found = find_preset(edit.app, intent.preset);
    const auto layers = found ? editor_core::selection_items_in_one_project(edit.app.selection) : std::nullopt;
    if (!layers) return;
    const MotionPreset preset = *found;
    const double start = project_playhead_time(edit.app.playback, layers->project);
    rework_project(edit, layers->project, [&](Project& copy) {
        double end = copy.timeline->settings.duration_seconds;
        bool added = false;
        for (const HierarchyNode node : layers->nodes) {
            if (!accepts(copy, node, preset.compatibility)) continue;
            if (!motion_presets::validate_motion_preset(preset) || !std::isfinite(start)) return false;
            std::vector<AnimationClip> clips = preset_clips_for(edit, preset, node, start);
            const bool fits = std::ranges::all_of(
                clips, [&](const AnimationClip& clip) { return clip_target_accepts_tracks(copy, node, clip.tracks); });
            if (!fits) continue;
            for (AnimationClip& clip : clips) {
                end = std::max(end, clip.start_seconds + clip.duration_seconds);
                copy.timeline.edit().clips.insert(edit.new_id<ClipID>(), std::move(clip));
            }
            added = true;
        }
        if (!added || !(end <= intent::max_timeline_seconds)) return false;
        copy.timeline.edit().settings.duration_seconds = end;
        return true;
    });
}

void handle(const intent::SetMotionPresetFavorite& intent, EditContext& edit) {
    MotionPreset* preset = find_preset(edit.app, intent.preset);
    if (!preset || preset->favorite == intent.favorite) return;
    preset->favorite = intent.favorite;
    queue_preset_library_save(edit.app);
}

void handle(const intent::DeleteMotionPreset& intent, EditContext& edit) {
    const auto removed = std::erase_if(
        edit.app.motion_presets, [&](const MotionPreset& preset) { return preset.id.to_string() == intent.preset; });
    if (removed == 0) return;
    queue_preset_library_save(edit.app);
}

} // namespace corvane::editor
