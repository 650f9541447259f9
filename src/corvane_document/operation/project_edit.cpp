#include "corvane_document/operation/project_edit.hpp"

#include "corvane_document/operation/edit_plan.hpp"
#include "corvane_document/project/instance_validation.hpp"

namespace corvane::document {
namespace {

template <class Kind, class... Kinds>
constexpr bool is_one_of = (std::is_same_v<Kind, Kinds> || ...);

/// The kinds that can take an id out of a project or change the children of a group.
template <class Kind>
constexpr bool is_structural =
    is_one_of<Kind, RemoveMediaTrack, AddClip, RemoveClip, InsertClip, UpdateClip, RemoveKeyframe, RemoveEntity,
              InsertEntity, AddGroup, RemoveGroup, InsertGroup, MoveNode, ReorderNode, SetGroupMasks, SetEntityEffects>;

bool breaks_an_instance(const Project& project, const ProjectEdit& edit) {
    if (project.component_instances->empty()) return false;
    if (!visit_edit([]<class Kind>(const Kind&) { return is_structural<Kind>; }, edit)) return false;
    Project trial = project;
    commit_project_edit(trial, edit);
    return !validate_component_instances(trial);
}

template <class Family>
EditPlan<ProjectEdit> plan_in_family(const Project& project, const Family& edit) {
    Undo<Family> undo = CORVANE_TRY(plan_edit(project, edit));
    return std::visit([](auto& way_back) -> Undo<ProjectEdit> { return std::move(way_back); }, undo);
}

} // namespace

EditPlan<ProjectEdit> plan_project_edit(const Project& project, const ProjectEdit& edit) {
    auto plan = std::visit([&](const auto& family) { return plan_in_family(project, family); }, edit);
    if (plan && !std::holds_alternative<NoChange>(*plan) && breaks_an_instance(project, edit))
        return refuse(SceneOperationError::Kind::InvalidComponents);
    return plan;
}

void commit_project_edit(Project& project, ProjectEdit edit) {
    std::visit([&](auto& family) { commit_edit(project, family); }, edit);
}

} // namespace corvane::document
