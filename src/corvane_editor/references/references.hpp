#pragma once

#include "corvane_document/types/property_track.hpp"
#include "corvane_editor/state/editor_application.hpp"

#include <optional>
#include <span>
#include <string_view>

// Turning the references that intents carry into ids, and the checks that several handlers share.

namespace corvane::editor {

/// "project:" and a UUID in any standard text form. Whether the project exists is not checked.
std::optional<document::ProjectID> parse_project_reference(std::string_view text);

/// The text after "component:" or "component_instance:"; the caller has matched the prefix.
Result<document::ComponentID> parse_component_reference(std::string_view text);
Result<document::ComponentInstanceID> parse_component_instance_reference(std::string_view text);

struct ResolvedGroupMask {
    document::ProjectID project;
    document::GroupID group;
    document::MaskID mask;
    const document::Project* project_record;
};

/// All three references parse, and the mask is one of that group's masks in that project. The selection plays no part.
std::optional<ResolvedGroupMask> resolve_group_mask(const EditorApplication& app, std::string_view project,
                                                    std::string_view group, std::string_view mask);

struct PathMorphSource {
    document::ProjectID project;
    document::EntityID entity;
    document::PathGeometry path;
};

/// The one selected item is a shape whose geometry is a path in `scene`, the scene as the frame's earlier commands
/// leave it, so that a path edited or removed earlier in the frame is seen as it now is.
std::optional<PathMorphSource> path_morph_source(const EditorApplication& app, const document::Scene& scene);

/// Every track can animate `target`; true for no tracks.
bool clip_target_accepts_tracks(const document::Project& project, document::HierarchyNode target,
                                std::span<const document::PropertyTrack> tracks);

} // namespace corvane::editor
