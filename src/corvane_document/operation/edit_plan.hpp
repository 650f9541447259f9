#pragma once

#include "corvane_document/operation/project_edit.hpp"
#include "corvane_document/project/project.hpp"
#include "corvane_document/scene/refusal.hpp"

#include <variant>

namespace corvane::document {

// An edit runs in two steps. Planning makes every check and works out the way back without touching the project;
// committing then cannot fail. Applying and inverting share the plan, so they cannot disagree.

/// The edit succeeds but leaves the project alone, as when its target is missing.
struct NoChange {};

/// No single edit leads back exactly, so undoing puts the whole project back.
struct RestoreProject {};

template <class Edit>
using Undo = std::variant<NoChange, RestoreProject, Edit>;

template <class Edit>
using EditPlan = SceneResult<Undo<Edit>>;

inline std::optional<Entity3d> copy_3d_state(const Project& project, EntityID id) {
    const Entity3d* state = project.entities_3d.find(id);
    return state ? std::optional(*state) : std::nullopt;
}

EditPlan<AssetEdit> plan_edit(const Project& project, const AssetEdit& edit);
EditPlan<ClipEdit> plan_edit(const Project& project, const ClipEdit& edit);
EditPlan<KeyframeEdit> plan_edit(const Project& project, const KeyframeEdit& edit);
EditPlan<SpatialEdit> plan_edit(const Project& project, const SpatialEdit& edit);
EditPlan<TreeEdit> plan_edit(const Project& project, const TreeEdit& edit);
EditPlan<GroupEdit> plan_edit(const Project& project, const GroupEdit& edit);
EditPlan<EntityEdit> plan_edit(const Project& project, const EntityEdit& edit);
EditPlan<ContentEdit> plan_edit(const Project& project, const ContentEdit& edit);
/// The plan of the edit's family, refused if the edit would break a component instance.
EditPlan<ProjectEdit> plan_project_edit(const Project& project, const ProjectEdit& edit);

// Only for an edit whose plan was neither a refusal nor `NoChange`.
void commit_edit(Project& project, AssetEdit& edit);
void commit_edit(Project& project, ClipEdit& edit);
void commit_edit(Project& project, KeyframeEdit& edit);
void commit_edit(Project& project, SpatialEdit& edit);
void commit_edit(Project& project, TreeEdit& edit);
void commit_edit(Project& project, GroupEdit& edit);
void commit_edit(Project& project, EntityEdit& edit);
void commit_edit(Project& project, ContentEdit& edit);
void commit_project_edit(Project& project, ProjectEdit edit);

} // namespace corvane::document
