#include "corvane_document/scene/scene_operation.hpp"

#include "corvane_document/operation/edit_plan.hpp"
#include "corvane_document/scene/operation_plan.hpp"

namespace corvane::document {
namespace {

EditPlan<ProjectEdit> plan_edit_of(const Scene& scene, const EditProject& operation) {
    const Project* project = scene.projects.find(operation.id);
    if (!project) return refuse(SceneOperationError::Kind::ProjectNotFound, operation.id);
    return plan_project_edit(*project, operation.edit);
}

OperationPlan plan(const Scene& scene, const EditProject& operation) {
    Undo<ProjectEdit> undo = CORVANE_TRY(plan_edit_of(scene, operation));
    if (std::holds_alternative<NoChange>(undo)) return std::nullopt;
    if (auto* inverse = std::get_if<ProjectEdit>(&undo)) return EditProject{operation.id, std::move(*inverse)};
    return ReplaceProject{operation.id, scene.projects.at(operation.id)};
}

SceneResult<void> perform(Scene& scene, EditProject& operation) {
    const Undo<ProjectEdit> undo = CORVANE_TRY(plan_edit_of(scene, operation));
    if (!std::holds_alternative<NoChange>(undo))
        commit_project_edit(scene.projects.at(operation.id), std::move(operation.edit));
    return {};
}

template <class Kind>
SceneResult<void> perform(Scene& scene, Kind& operation) {
    CORVANE_TRY(plan(scene, operation));
    commit(scene, operation);
    return {};
}

} // namespace

SceneResult<void> apply_scene_operation(Scene& scene, SceneOperation operation) {
    return std::visit([&](auto& kind) { return perform(scene, kind); }, operation);
}

std::optional<SceneOperation> invert_scene_operation(const Scene& scene, const SceneOperation& operation) {
    return std::visit([&](const auto& kind) { return plan(scene, kind); }, operation).value_or(std::nullopt);
}

} // namespace corvane::document
