#pragma once

#include "corvane_document/scene/scene_operation.hpp"
#include "corvane_editor_core/selection/selection.hpp"
#include "corvane_history/history.hpp"

#include <optional>
#include <string>
#include <variant>
#include <vector>

// What one frame of canvas interaction, or the end of one, decided. The canvas never edits the document: the
// document edits here become history commands, and the requests are carried out by the editor frame.

namespace corvane::editor_canvas {

using document::EntityID;
using document::GroupID;
using document::ProjectID;

struct EntityTransformChange {
    ProjectID project;
    EntityID entity;
    document::Transform transform;
};
struct Entity3dChange {
    ProjectID project;
    EntityID entity;
    std::optional<document::Entity3d> state; ///< None takes the entity out of the 3D scene.
};
struct LightChange {
    ProjectID project;
    document::LightID light;
    document::Light3d value;
};
struct CameraChange {
    ProjectID project;
    document::Camera3d camera;
};
/// A whole project as an edit left it, for results that span several kinds of edit but must merge as one.
struct ProjectReplacement {
    ProjectID project;
    document::Project value;
};
struct GroupTransformChange {
    ProjectID project;
    GroupID group;
    document::Transform transform;
};
struct TransformBatch {
    ProjectID project;
    std::vector<document::NodeTransform> transforms;
};
struct ShapeResizeChange {
    document::ShapeGeometry geometry;
    ProjectID project;
    EntityID entity;
    document::Transform transform;
};
struct GeometryChange {
    ProjectID project;
    EntityID entity;
    document::ShapeGeometry geometry;
};
struct CreatedEntity {
    ProjectID project;
    EntityID id;
    document::Entity entity;
};
struct DeletedEntity {
    ProjectID project;
    EntityID entity;
};
struct TextBoxChange {
    ProjectID project;
    EntityID entity;
    float width = 0, height = 0;
    document::Transform transform;
};
struct TextCommit {
    ProjectID project;
    EntityID entity;
    document::TextEntity text;
};
struct ProjectTranslation {
    ProjectID project;
    document::Position origin;
};
struct ProjectFrameChange {
    ProjectID project;
    document::Frame frame;
};
struct MarkMoveChange {
    document::MarkID mark;
    document::Position position;
};

struct ReplaceSelection {
    editor_core::SelectionItem item;
};
struct ToggleSelection {
    editor_core::SelectionItem item;
};
using SelectionRequest = std::variant<std::monostate, ReplaceSelection, ToggleSelection>;

struct SpatialCameraSelection {
    ProjectID project;
};
struct SpatialLightSelection {
    ProjectID project;
    document::LightID light;
};
using SpatialSelection = std::variant<std::monostate, SpatialCameraSelection, SpatialLightSelection>;

struct CanvasChanges {
    // Document edits, in the order they become history commands.
    std::vector<EntityTransformChange> entity_transforms;
    std::vector<Entity3dChange> entity_3d_states;
    std::vector<LightChange> light_updates;
    std::vector<CameraChange> camera_updates;
    std::vector<ProjectReplacement> project_replacements;
    std::vector<GroupTransformChange> group_transforms;
    std::vector<TransformBatch> entity_transform_batches;
    std::vector<ShapeResizeChange> shape_resizes;
    std::vector<GeometryChange> geometry_updates;
    std::vector<GeometryChange> geometry_commits;
    std::vector<CreatedEntity> created_entities;
    std::vector<DeletedEntity> deleted_entities;
    std::vector<TextBoxChange> text_boxes;
    std::optional<TextCommit> text_commit;
    std::optional<std::vector<ProjectID>> composition_order;
    std::optional<ProjectTranslation> project_translation;
    std::optional<ProjectFrameChange> project_frame;
    std::optional<MarkMoveChange> mark_move;
    bool commit = false; ///< Closes the open edit groups, so that a finished drag is one undo step.
    std::optional<ProjectID> raise_project;

    // Requests the editor frame carries out itself.
    std::optional<std::string> clipboard_text;
    SelectionRequest selection_request;
    std::optional<editor_core::SelectionItem> select_item; ///< Read only when there is no selection request.
    std::optional<ProjectID> play_project;
    std::optional<ProjectID> append_linked_project;
    std::optional<ProjectID> open_spatial_view;
    bool close_spatial_view = false;
    std::optional<ProjectID> rewind_composition;
    SpatialSelection spatial_selection;
};

/// The history commands of the document edits: merged records for what a drag keeps replacing, separate records
/// for finished edits, the commit after the frame's last merged record, and raising a project without any record.
std::vector<history::HistoryCommand> canvas_changes_to_operations(const CanvasChanges& changes);

} // namespace corvane::editor_canvas
