#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The clips, tracks and keyframes that timeline intents name. Animation edits reach only the project of the primary
// selection, and every look-up reads the scene as the frame's earlier commands leave it.

namespace corvane::editor {

struct ClipTarget {
    document::ProjectID project;
    document::ClipID clip;
    /// Good until the next command is appended.
    const document::Project* project_record = nullptr;
    const document::AnimationClip* clip_record = nullptr;
};

struct TrackTarget : ClipTarget {
    document::TrackID track;
    const document::PropertyTrack* track_record = nullptr;
};

struct KeyframeTarget : TrackTarget {
    document::KeyframeID keyframe;
    const document::Keyframe* keyframe_record = nullptr;
};

/// The project of the primary item when that is a project, entity or group item, named by the reference, and existing.
std::optional<document::ProjectID> selected_project_reference(EditContext& edit, std::string_view project);

/// Both references parse, the project is that of the primary selection and exists, and it holds the clip.
std::optional<ClipTarget> resolve_selected_clip_reference(EditContext& edit, std::string_view project,
                                                          std::string_view animation);
/// The same, and the clip holds the track.
std::optional<TrackTarget> resolve_track_reference(EditContext& edit, std::string_view project,
                                                   std::string_view animation, std::string_view track);
/// The same, and the track holds the keyframe.
std::optional<KeyframeTarget> resolve_keyframe_reference(EditContext& edit, std::string_view project,
                                                         std::string_view animation, std::string_view track,
                                                         std::string_view keyframe);

struct ClipList {
    document::ProjectID project;
    std::vector<document::ClipID> clips; ///< In timeline order, each once.
};

/// The project exists and every reference names one of its clips. The selection plays no part.
std::optional<ClipList> resolve_clip_references(EditContext& edit, std::string_view project,
                                                std::span<const std::string> animations);

} // namespace corvane::editor
