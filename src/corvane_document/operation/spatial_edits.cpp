#include "corvane_document/operation/spatial_edits.hpp"

#include "corvane_document/operation/edit_plan.hpp"
#include "corvane_document/project/project_validation.hpp"

namespace corvane::document {
namespace {

// None of these edits fails: a refused value leaves the project as it is.
using Plan = EditPlan<SpatialEdit>;

Plan plan(const Project& project, const SetCamera3d& edit) {
    if (!validate_camera_3d(edit.camera)) return NoChange{};
    return SetCamera3d{project.camera_3d};
}

void commit(Project& project, SetCamera3d& edit) { project.camera_3d = edit.camera; }

Plan plan(const Project& project, const SetRenderSettings3d& edit) {
    if (!validate_render_settings_in(project, edit.settings)) return NoChange{};
    return SetRenderSettings3d{project.render_settings_3d};
}

void commit(Project& project, SetRenderSettings3d& edit) { project.render_settings_3d = edit.settings; }

Plan plan(const Project& project, const SetEntity3d& edit) {
    const Entity* entity = project.entities.find(edit.id);
    if (!entity || !can_carry_3d_state(project, *entity, edit.state)) return NoChange{};
    return SetEntity3d{edit.id, copy_3d_state(project, edit.id)};
}

void commit(Project& project, SetEntity3d& edit) {
    if (edit.state) {
        project.entities_3d.insert(edit.id, *edit.state);
    } else {
        project.entities_3d.erase(edit.id);
    }
}

Plan plan_new_light(const LightMap& lights, LightID id, const Light3d& light) {
    if (lights.contains(id) || lights.size() >= max_lights_3d || !validate_light_3d(light)) return NoChange{};
    return RemoveLight{id};
}

Plan plan(const Project& project, const AddLight& edit) {
    return plan_new_light(project.lights_3d, edit.id, edit.light);
}

void commit(Project& project, AddLight& edit) { project.lights_3d.insert(edit.id, std::move(edit.light)); }

Plan plan(const Project& project, const RemoveLight& edit) {
    const auto index = project.lights_3d.index_of(edit.id);
    if (!index) return NoChange{};
    return InsertLight{edit.id, project.lights_3d.at(edit.id), *index};
}

void commit(Project& project, RemoveLight& edit) { project.lights_3d.erase(edit.id); }

Plan plan(const Project& project, const InsertLight& edit) {
    return plan_new_light(project.lights_3d, edit.id, edit.light);
}

void commit(Project& project, InsertLight& edit) {
    project.lights_3d.insert_at(edit.index, edit.id, std::move(edit.light));
}

Plan plan(const Project& project, const UpdateLight& edit) {
    const Light3d* current = project.lights_3d.find(edit.id);
    if (!current || !validate_light_3d(edit.light)) return NoChange{};
    return UpdateLight{edit.id, *current};
}

void commit(Project& project, UpdateLight& edit) { project.lights_3d.at(edit.id) = std::move(edit.light); }

} // namespace

EditPlan<SpatialEdit> plan_edit(const Project& project, const SpatialEdit& edit) {
    return std::visit([&](const auto& kind) { return plan(project, kind); }, edit);
}

void commit_edit(Project& project, SpatialEdit& edit) {
    std::visit([&](auto& kind) { commit(project, kind); }, edit);
}

} // namespace corvane::document
