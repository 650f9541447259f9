#include "corvane_editor/references/clip_references.hpp"

#include "corvane_editor/references/references.hpp"
#include "corvane_intent/reference.hpp"

#include <unordered_set>

namespace corvane::editor {

using namespace document;

std::optional<ProjectID> selected_project_reference(EditContext& edit, std::string_view project) {
    const auto id = parse_project_reference(project);
    if (!id || editor_core::project_of(editor_core::primary_item(edit.app.selection)) != id) return std::nullopt;
    if (!edit.projected_project(*id)) return std::nullopt;
    return id;
}

std::optional<ClipTarget> resolve_selected_clip_reference(EditContext& edit, std::string_view project,
                                                          std::string_view animation) {
    const auto clip = intent::parse_reference<ClipID>(animation);
    const auto project_id = clip ? selected_project_reference(edit, project) : std::nullopt;
    if (!project_id) return std::nullopt;
    const Project* record = edit.projected_project(*project_id);
    const AnimationClip* clip_record = record->timeline->clips.find(*clip);
    if (!clip_record) return std::nullopt;
    return ClipTarget{*project_id, *clip, record, clip_record};
}

std::optional<TrackTarget> resolve_track_reference(EditContext& edit, std::string_view project,
                                                   std::string_view animation, std::string_view track) {
    const auto track_id = intent::parse_reference<TrackID>(track);
    const auto clip = track_id ? resolve_selected_clip_reference(edit, project, animation) : std::nullopt;
    const PropertyTrack* track_record = clip ? clip->clip_record->find_track(*track_id) : nullptr;
    if (!track_record) return std::nullopt;
    return TrackTarget{*clip, *track_id, track_record};
}

std::optional<KeyframeTarget> resolve_keyframe_reference(EditContext& edit, std::string_view project,
                                                         std::string_view animation, std::string_view track,
                                                         std::string_view keyframe) {
    const auto keyframe_id = intent::parse_reference<KeyframeID>(keyframe);
    const auto resolved = keyframe_id ? resolve_track_reference(edit, project, animation, track) : std::nullopt;
    const Keyframe* keyframe_record = resolved ? resolved->track_record->find_keyframe(*keyframe_id) : nullptr;
    if (!keyframe_record) return std::nullopt;
    return KeyframeTarget{*resolved, *keyframe_id, keyframe_record};
}

std::optional<ClipList> resolve_clip_references(EditContext& edit, std::string_view project,
                                                std::span<const std::string> animations) {
    const auto id = parse_project_reference(project);
    const Project* record = id ? edit.projected_project(*id) : nullptr;
    if (!record) return std::nullopt;
    std::unordered_set<ClipID> named;
    for (const std::string& animation : animations) {
        const auto clip = intent::parse_reference<ClipID>(animation);
        if (!clip || !record->timeline->clips.contains(*clip)) return std::nullopt;
        named.insert(*clip);
    }
    ClipList list{*id, {}};
    for (const ClipID clip : record->timeline->clips.keys()) {
        if (named.contains(clip)) list.clips.push_back(clip);
    }
    return list;
}

} // namespace corvane::editor
