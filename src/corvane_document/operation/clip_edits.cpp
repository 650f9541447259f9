#include "corvane_document/operation/clip_edits.hpp"

#include "corvane_document/operation/edit_plan.hpp"
#include "corvane_document/project/project_validation.hpp"

namespace corvane::document {
namespace {

using Plan = EditPlan<ClipEdit>;
using enum SceneOperationError::Kind;

SceneResult<void> require_valid_clip(const Project& project, const AnimationClip& clip) {
    return refuse_unless(validate_animation_clip(project, clip), InvalidClip);
}

/// A clip can be in a project that would refuse it today: it may have outlived its target, or come from a file.
/// No clip edit can bring such a clip back.
Plan restoring(const Project& project, const AnimationClip& current, ClipEdit inverse) {
    if (!validate_animation_clip(project, current)) return RestoreProject{};
    return inverse;
}

Plan restoring_in_place(const Project& project, ClipID id) {
    const AnimationClip& current = project.timeline->clips.at(id);
    return restoring(project, current, UpdateClip{id, current});
}

Plan restoring_at_its_index(const Project& project, ClipID id) {
    const ClipMap& clips = project.timeline->clips;
    return restoring(project, clips.at(id), InsertClip{id, clips.at(id), *clips.index_of(id)});
}

ClipMap& edit_clips(Project& project) { return project.timeline.edit().clips; }

Plan plan(const Project& project, const AddClip& edit) {
    CORVANE_TRY(require_valid_clip(project, edit.clip));
    if (!project.timeline->clips.contains(edit.id)) return RemoveClip{edit.id};
    return restoring_in_place(project, edit.id);
}

void commit(Project& project, AddClip& edit) { edit_clips(project).insert(edit.id, std::move(edit.clip)); }

Plan plan(const Project& project, const RemoveClip& edit) {
    if (!project.timeline->clips.contains(edit.id)) return NoChange{};
    return restoring_at_its_index(project, edit.id);
}

void commit(Project& project, RemoveClip& edit) { edit_clips(project).erase(edit.id); }

Plan plan(const Project& project, const InsertClip& edit) {
    CORVANE_TRY(require_valid_clip(project, edit.clip));
    if (!project.timeline->clips.contains(edit.id)) return RemoveClip{edit.id};
    return restoring_at_its_index(project, edit.id);
}

void commit(Project& project, InsertClip& edit) {
    edit_clips(project).insert_at(edit.index, edit.id, std::move(edit.clip));
}

Plan plan(const Project& project, const UpdateClip& edit) {
    CORVANE_TRY(require_valid_clip(project, edit.clip));
    if (!project.timeline->clips.contains(edit.id)) return NoChange{};
    return restoring_in_place(project, edit.id);
}

void commit(Project& project, UpdateClip& edit) { edit_clips(project).at(edit.id) = std::move(edit.clip); }

Plan plan(const Project& project, const SetClipMotionPath& edit) {
    const AnimationClip* current = project.timeline->clips.find(edit.id);
    if (!current) return NoChange{};
    AnimationClip changed = *current;
    changed.motion_path = edit.motion_path;
    CORVANE_TRY(require_valid_clip(project, changed));
    return restoring(project, *current, SetClipMotionPath{edit.id, current->motion_path});
}

void commit(Project& project, SetClipMotionPath& edit) {
    edit_clips(project).at(edit.id).motion_path = std::move(edit.motion_path);
}

Plan plan(const Project& project, const SetClipTiming& edit) {
    const AnimationClip* current = project.timeline->clips.find(edit.id);
    if (!current || !is_valid_clip_timing(edit.start_seconds, edit.duration_seconds)) return NoChange{};
    const TimelineSettings& settings = project.timeline->settings;
    std::optional<double> timeline;
    if (edit.timeline_seconds) {
        TimelineSettings lengthened = settings;
        lengthened.duration_seconds = *edit.timeline_seconds;
        if (!is_valid(lengthened)) return refuse(InvalidTimelineSettings);
        if (!is_valid(settings)) return RestoreProject{};
        timeline = settings.duration_seconds;
    }
    if (!is_valid_clip_timing(current->start_seconds, current->duration_seconds)) return RestoreProject{};
    return SetClipTiming{edit.id, current->start_seconds, current->duration_seconds, timeline};
}

void commit(Project& project, SetClipTiming& edit) {
    AnimationClip& clip = edit_clips(project).at(edit.id);
    clip.start_seconds = edit.start_seconds;
    clip.duration_seconds = edit.duration_seconds;
    if (edit.timeline_seconds) project.timeline.edit().settings.duration_seconds = *edit.timeline_seconds;
}

Plan plan(const Project& project, const SetTimelineSettings& edit) {
    if (!is_valid(edit.settings)) return refuse(InvalidTimelineSettings);
    if (!is_valid(project.timeline->settings)) return RestoreProject{};
    return SetTimelineSettings{project.timeline->settings};
}

void commit(Project& project, SetTimelineSettings& edit) { project.timeline.edit().settings = edit.settings; }

} // namespace

EditPlan<ClipEdit> plan_edit(const Project& project, const ClipEdit& edit) {
    return std::visit([&](const auto& kind) { return plan(project, kind); }, edit);
}

void commit_edit(Project& project, ClipEdit& edit) {
    std::visit([&](auto& kind) { commit(project, kind); }, edit);
}

} // namespace corvane::document
