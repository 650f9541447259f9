#pragma once

#include "corvane_document/operation/project_edit.hpp"
#include "corvane_document/scene/composition.hpp"
#include "corvane_document/scene/scene.hpp"
#include "corvane_document/scene/scene_operation_error.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace corvane::document {

struct AddProject {
    ProjectID id;
    std::string name;
    Frame frame;
};

/// Closes the gap in its composition.
struct RemoveProject {
    ProjectID id;
};

/// The project is spliced in after `predecessor`, whose current link it must carry.
struct InsertProject {
    Project project;
    ProjectID id;
    std::size_t index = 0;
    std::optional<ProjectID> predecessor;
};

/// Adds a project to the end of a composition.
struct AppendLinkedProject {
    Project project;
    ProjectID predecessor;
    ProjectID id;
};

/// Removes the last project of a composition.
struct RemoveLinkedProject {
    ProjectID predecessor;
    ProjectID id;
};

/// The frames stay with the positions of the chain while the projects move between them.
struct ReorderComposition {
    std::vector<ProjectID> order;
};

struct RestoreComposition {
    std::vector<ProjectID> order;
    std::vector<ProjectFrame> frames;
};

/// Moves the frame's `min` corner to `position`, taking the projects that follow in the chain along.
struct TranslateProjects {
    ProjectID id;
    Position position;
};

/// Sets the frame, and lines up the projects that follow in the chain to its right, at the same size.
struct ArrangeProjects {
    ProjectID id;
    Frame frame;
};

struct SetProjectFrames {
    std::vector<ProjectFrame> frames;
};

/// Drops any gradient.
struct SetProjectBackgroundColor {
    ProjectID id;
    Color color;
};

struct SetProjectBackground {
    ProjectID id;
    FillPaint paint;
    Color color;
};

struct SetProjectClipToBounds {
    ProjectID id;
    bool clip_to_bounds = true;
};

struct MoveProjectToEnd {
    ProjectID id;
};

struct MoveProjectToIndex {
    ProjectID id;
    std::size_t index = 0;
};

struct RenameProject {
    ProjectID id;
    std::string name;
};

/// The new project must carry the link of the old one.
struct ReplaceProject {
    ProjectID id;
    Project project;
};

struct AddMark {
    MarkID id;
    std::string name;
    Position position;
};

struct RemoveMark {
    MarkID id;
};

struct InsertMark {
    MarkID id;
    Mark mark;
    std::size_t index = 0;
};

struct MoveMark {
    MarkID id;
    Position position;
};

struct ResizeMark {
    MarkID id;
    float size = default_mark_size;
};

struct RenameMark {
    MarkID id;
    std::string name;
};

struct EditProject {
    ProjectID id;
    ProjectEdit edit;
};

/// One undoable change of a scene. Indices past the end of a list append.
using SceneOperation =
    std::variant<AddProject, RemoveProject, InsertProject, AppendLinkedProject, RemoveLinkedProject, ReorderComposition,
                 RestoreComposition, TranslateProjects, ArrangeProjects, SetProjectFrames, SetProjectBackgroundColor,
                 SetProjectBackground, SetProjectClipToBounds, MoveProjectToEnd, MoveProjectToIndex, RenameProject,
                 ReplaceProject, AddMark, RemoveMark, InsertMark, MoveMark, ResizeMark, RenameMark, EditProject>;

/// Applies the operation completely, or fails and leaves the scene as it was. Many project edits succeed without
/// changing anything when their target is missing. No operation leads to a scene that cannot be saved and reopened.
SceneResult<void> apply_scene_operation(Scene& scene, SceneOperation operation);

/// The operation that undoes `operation`, to be asked for before that is applied. Nothing when it would fail, would
/// find nothing to act on, or cannot be undone.
std::optional<SceneOperation> invert_scene_operation(const Scene& scene, const SceneOperation& operation);

} // namespace corvane::document
