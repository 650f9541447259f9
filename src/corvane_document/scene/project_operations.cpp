#include "corvane_document/scene/operation_plan.hpp"
#include "corvane_document/scene/project_admission.hpp"

namespace corvane::document {
namespace {

using enum SceneOperationError::Kind;
using LinkError = ProjectLinkError::Kind;

SceneResult<const Project*> require_project(const Scene& scene, ProjectID id) {
    const Project* project = scene.projects.find(id);
    if (!project) return refuse(ProjectNotFound, id);
    return project;
}

/// The way back from removing a project.
OperationPlan reinsertion(const Scene& scene, ProjectID id) {
    const Project& project = scene.projects.at(id);
    return InsertProject{project, id, *scene.projects.index_of(id), project_predecessor(scene, id)};
}

void remove_project(Scene& scene, ProjectID id) {
    if (const auto predecessor = project_predecessor(scene, id))
        scene.projects.at(*predecessor).next_project = scene.projects.at(id).next_project;
    scene.projects.erase(id);
}

OperationPlan plan_move(const Scene& scene, ProjectID id) {
    const auto index = scene.projects.index_of(id);
    if (!index) return std::nullopt;
    return MoveProjectToIndex{id, *index};
}

void move_project(Scene& scene, ProjectID id, std::size_t index) {
    if (auto project = scene.projects.erase(id)) scene.projects.insert_at(index, id, std::move(*project));
}

OperationPlan plan_background(const Scene& scene, ProjectID id, const WireFill& background) {
    const Project* project = CORVANE_TRY(require_project(scene, id));
    if (!validate_wire_fill(background)) return refuse(InvalidPaint);
    WireFill current = project_background_fill(*project);
    return SetProjectBackground{id, std::move(current.paint), current.color};
}

/// A whole project may bring effect ids twice, as copying entities does; opening the saved file would rename them.
Project with_unique_effect_ids(Project project) {
    ensure_unique_effect_ids(project.entities);
    return project;
}

void set_background(Project& project, FillPaint paint, Color color) {
    project.background_paint = std::move(paint);
    project.background_color = color;
}

} // namespace

OperationPlan plan(const Scene& scene, const AddProject& operation) {
    if (scene.projects.contains(operation.id)) return refuse(ProjectAlreadyExists, operation.id);
    if (!is_valid_frame(operation.frame)) return refuse(InvalidProjectFrame, operation.id);
    return RemoveProject{operation.id};
}

void commit(Scene& scene, AddProject& operation) {
    scene.projects.insert(operation.id, new_project(std::move(operation.name), operation.frame));
}

OperationPlan plan(const Scene& scene, const RemoveProject& operation) {
    CORVANE_TRY(require_valid_chains(scene));
    CORVANE_TRY(require_project(scene, operation.id));
    return reinsertion(scene, operation.id);
}

void commit(Scene& scene, RemoveProject& operation) { remove_project(scene, operation.id); }

OperationPlan plan(const Scene& scene, const InsertProject& operation) {
    CORVANE_TRY(validate_insert_project(scene, operation.id, operation.project, operation.predecessor));
    CORVANE_TRY(validate_incoming_project(scene, operation.id, operation.project));
    return RemoveProject{operation.id};
}

void commit(Scene& scene, InsertProject& operation) {
    scene.projects.insert_at(operation.index, operation.id, with_unique_effect_ids(std::move(operation.project)));
    if (operation.predecessor) scene.projects.at(*operation.predecessor).next_project = operation.id;
}

OperationPlan plan(const Scene& scene, const AppendLinkedProject& operation) {
    if (operation.project.next_project) return refuse(ProjectLinkError{LinkError::NotTerminal, operation.id});
    CORVANE_TRY(validate_insert_project(scene, operation.id, operation.project, operation.predecessor));
    CORVANE_TRY(validate_incoming_project(scene, operation.id, operation.project));
    return RemoveLinkedProject{operation.predecessor, operation.id};
}

void commit(Scene& scene, AppendLinkedProject& operation) {
    const std::size_t index = *scene.projects.index_of(operation.predecessor) + 1;
    scene.projects.insert_at(index, operation.id, with_unique_effect_ids(std::move(operation.project)));
    scene.projects.at(operation.predecessor).next_project = operation.id;
}

OperationPlan plan(const Scene& scene, const RemoveLinkedProject& operation) {
    CORVANE_TRY(require_valid_chains(scene));
    if (project_predecessor(scene, operation.id) != operation.predecessor ||
        scene.projects.at(operation.id).next_project)
        return refuse(ProjectNotFound, operation.id);
    // Appending it again would put it next to its predecessor, which need not be where it stands in the scene.
    return reinsertion(scene, operation.id);
}

void commit(Scene& scene, RemoveLinkedProject& operation) { remove_project(scene, operation.id); }

OperationPlan plan(const Scene& scene, const SetProjectBackgroundColor& operation) {
    return plan_background(scene, operation.id, {operation.color});
}

void commit(Scene& scene, SetProjectBackgroundColor& operation) {
    set_background(scene.projects.at(operation.id), SolidPaint{}, operation.color);
}

OperationPlan plan(const Scene& scene, const SetProjectBackground& operation) {
    return plan_background(scene, operation.id, {operation.color, operation.paint});
}

void commit(Scene& scene, SetProjectBackground& operation) {
    set_background(scene.projects.at(operation.id), std::move(operation.paint), operation.color);
}

OperationPlan plan(const Scene& scene, const SetProjectClipToBounds& operation) {
    const Project* project = CORVANE_TRY(require_project(scene, operation.id));
    return SetProjectClipToBounds{operation.id, project->clip_to_bounds};
}

void commit(Scene& scene, SetProjectClipToBounds& operation) {
    scene.projects.at(operation.id).clip_to_bounds = operation.clip_to_bounds;
}

OperationPlan plan(const Scene& scene, const MoveProjectToEnd& operation) { return plan_move(scene, operation.id); }

void commit(Scene& scene, MoveProjectToEnd& operation) { move_project(scene, operation.id, scene.projects.size()); }

OperationPlan plan(const Scene& scene, const MoveProjectToIndex& operation) { return plan_move(scene, operation.id); }

void commit(Scene& scene, MoveProjectToIndex& operation) { move_project(scene, operation.id, operation.index); }

OperationPlan plan(const Scene& scene, const RenameProject& operation) {
    const Project* project = CORVANE_TRY(require_project(scene, operation.id));
    return RenameProject{operation.id, project->name};
}

void commit(Scene& scene, RenameProject& operation) {
    scene.projects.at(operation.id).name = std::move(operation.name);
}

OperationPlan plan(const Scene& scene, const ReplaceProject& operation) {
    CORVANE_TRY(validate_incoming_project(scene, operation.id, operation.project));
    const Project* current = CORVANE_TRY(require_project(scene, operation.id));
    if (current->next_project != operation.project.next_project)
        return refuse(ProjectLinkError{LinkError::LinkPreconditionFailed, operation.id});
    return ReplaceProject{operation.id, *current};
}

void commit(Scene& scene, ReplaceProject& operation) {
    scene.projects.at(operation.id) = with_unique_effect_ids(std::move(operation.project));
}

} // namespace corvane::document
