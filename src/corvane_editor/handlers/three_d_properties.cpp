#include "corvane_editor/handlers/three_d_properties.hpp"

#include "corvane_document/project/project_validation.hpp"
#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_editor/handlers/edit_target.hpp"
#include "corvane_editor/handlers/new_objects.hpp"
#include "corvane_editor/references/references.hpp"
#include "corvane_intent/reference.hpp"

#include <algorithm>

namespace corvane::editor {
namespace {

using namespace document;

/// The state that the panel asks for, keeping what it does not edit: the geometry and the textures with their wraps.
Entity3d requested_state(const Entity3d& sent, const Entity3d* current) {
    Entity3d state = sent;
    state.geometry = current ? current->geometry : EntityGeometry3d{ExtrudedGeometry3d{}};
    const Material3d kept = current ? current->material : Material3d{};
    state.material.base_color_texture = kept.base_color_texture;
    state.material.metallic_roughness_texture = kept.metallic_roughness_texture;
    state.material.normal_texture = kept.normal_texture;
    state.material.emissive_texture = kept.emissive_texture;
    state.material.occlusion_texture = kept.occlusion_texture;
    state.material.matcap_texture = kept.matcap_texture;
    state.material.normal_scale = kept.normal_scale;
    state.material.occlusion_strength = kept.occlusion_strength;
    state.material.double_sided = kept.double_sided;
    state.material.base_color_wrapping = kept.base_color_wrapping;
    state.material.metallic_roughness_wrapping = kept.metallic_roughness_wrapping;
    state.material.normal_wrapping = kept.normal_wrapping;
    state.material.emissive_wrapping = kept.emissive_wrapping;
    state.material.occlusion_wrapping = kept.occlusion_wrapping;
    if (std::holds_alternative<PlaneGeometry3d>(state.geometry)) state.extrusion_depth = 0;
    if (!std::holds_alternative<ExtrudedGeometry3d>(state.geometry)) state.bevel_width = 0;
    return state;
}

/// Drops the tracks of the entity's clips that need a 3D state, which it no longer has.
bool drop_tracks_without_target(Project& project, EntityID entity) {
    bool dropped = false;
    for (AnimationClip& clip : project.timeline.edit().clips.values()) {
        if (clip.target != HierarchyNode(entity)) continue;
        dropped |= std::erase_if(clip.tracks, [&](const PropertyTrack& track) {
                       return !clip_target_accepts_tracks(project, clip.target, std::span(&track, 1));
                   }) > 0;
    }
    return dropped;
}

bool has_tracks_needing_3d(const Project& project, EntityID entity) {
    Project without = project;
    without.entities_3d.erase(entity);
    return std::ranges::any_of(project.timeline->clips.values(), [&](const AnimationClip& clip) {
        return clip.target == HierarchyNode(entity) && !clip_target_accepts_tracks(without, clip.target, clip.tracks);
    });
}

void turn_3d_off(EditContext& edit, const EntityTarget& target) {
    if (!has_tracks_needing_3d(*target.project_record, target.entity)) {
        edit.record(EditProject{target.project, SetEntity3d{target.entity, std::nullopt}});
        return;
    }
    // A clip may not animate the depth or material of an entity that is flat, so those tracks go in the same step.
    const EntityID entity = target.entity;
    rework_project(edit, target.project, [&](Project& copy) {
        copy.entities_3d.erase(entity);
        drop_tracks_without_target(copy, entity);
        return true;
    });
}

/// The project whose camera the 3D view has selected.
std::optional<ProjectID> selected_camera_project(const EditorApplication& app, std::string_view reference) {
    const auto id = parse_project_reference(reference);
    const auto* camera = std::get_if<editor_core::SelectedCamera>(&app.spatial_selection);
    if (!id || !camera || camera->project != *id) return std::nullopt;
    return id;
}

} // namespace

void handle(const intent::SetEntity3dProperties& intent, EditContext& edit) {
    const auto target = selected_entity(edit, intent.project, intent.entity);
    if (!target || target->entity_record->image()) return;
    if (!intent.enabled) {
        turn_3d_off(edit, *target);
        return;
    }
    const Entity3d state = requested_state(intent.properties, target->project_record->entities_3d.find(target->entity));
    if (!validate_entity_3d(state)) return;
    if (target->project_record->camera_3d.enabled) {
        edit.record(EditProject{target->project, SetEntity3d{target->entity, state}});
        return;
    }
    const EntityID entity = target->entity;
    rework_project(edit, target->project, [&](Project& copy) {
        switch_camera_on(copy);
        copy.entities_3d.insert(entity, state);
        return validate_project_3d(copy).has_value();
    });
}

void handle(const intent::SetCamera3dProperties& intent, EditContext& edit) {
    const auto id = selected_camera_project(edit.app, intent.project);
    if (!id || !validate_camera_3d(intent.camera)) return;
    edit.record(EditProject{*id, SetCamera3d{intent.camera}});
}

void handle(const intent::SetRenderSettings3d& intent, EditContext& edit) {
    const auto id = selected_camera_project(edit.app, intent.project);
    const Project* project = id ? edit.projected_project(*id) : nullptr;
    if (!project) return;
    RenderSettings3d settings = intent.settings;
    settings.environment_texture = project->render_settings_3d.environment_texture;
    if (!validate_render_settings_3d(settings)) return;
    edit.record(EditProject{*id, SetRenderSettings3d{std::move(settings)}});
}

void handle(const intent::SetLight3dProperties& intent, EditContext& edit) {
    const auto id = parse_project_reference(intent.project);
    const auto light = intent::parse_reference<LightID>(intent.light);
    if (!id || !light || !validate_light_3d(intent.properties)) return;
    edit.record(EditProject{*id, UpdateLight{*light, intent.properties}});
}

void handle(const intent::RemoveLight3d& intent, EditContext& edit) {
    const auto id = parse_project_reference(intent.project);
    const auto light = intent::parse_reference<LightID>(intent.light);
    if (!id || !light) return;
    edit.record_separate(EditProject{*id, RemoveLight{*light}});
    if (edit.app.spatial_selection == editor_core::SpatialSelection(editor_core::SelectedLight{*id, *light}))
        edit.app.spatial_selection = {};
}

} // namespace corvane::editor
