#include "corvane_editor/operations/imports_3d.hpp"

#include "corvane_document/project/project_validation.hpp"
#include "corvane_editor/dispatch/editor_frame.hpp"
#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_editor/handlers/edit_target.hpp"
#include "corvane_editor/handlers/texture_slots.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::editor {
namespace {

using namespace document;

constexpr float model_share_of_frame = 0.35f;
constexpr float smallest_half_extent = 0.0001f;
// tan 22.5°: with a 45-degree view the frame's height just fits.
constexpr float half_view_slope = 0.41421357f;

} // namespace

Vector3 model_half_extents(const std::vector<MeshPrimitive3d>& primitives) {
    Vector3 extents;
    for (const MeshPrimitive3d& primitive : primitives) {
        for (const MeshVertex3d& vertex : primitive.vertices) {
            extents.x = std::max(extents.x, std::abs(vertex.position.x));
            extents.y = std::max(extents.y, std::abs(vertex.position.y));
            extents.z = std::max(extents.z, std::abs(vertex.position.z));
        }
    }
    return extents;
}

bool add_imported_model_3d(EditorApplication& app, ImportedModel model) {
    if (app.settings.mode != editor_core::EditorMode::Edit || model.mesh.primitives->empty()) return false;
    const auto id = selected_project(app, app.scene());
    if (!id) return false;
    const std::vector<MeshPrimitive3d>& primitives = *model.mesh.primitives;
    std::vector<EntityID> made;
    const bool changed = rework_project_now(app, *id, [&](Project& copy) {
        for (WireTexture& texture : model.textures)
            if (!register_texture_asset(copy.textures_3d, texture)) return false;
        if (!register_mesh_asset(copy.meshes_3d, model.mesh)) return false;
        const float fw = std::max(copy.frame.width(), 1.0f), fh = std::max(copy.frame.height(), 1.0f);
        const Position centre{fw / 2, fh / 2};
        const Vector3 extents = model_half_extents(primitives);
        const float scale =
            std::min(fw, fh) * model_share_of_frame / std::max({extents.x, extents.y, extents.z, smallest_half_extent});
        for (std::uint32_t n = 0; n < primitives.size(); ++n) {
            const EntityID entity_id = app.environment.ids.next<EntityID>();
            // The 3D frame skips a shape with neither fill nor stroke, meshes too; the mesh keeps its own colour.
            Entity entity = new_shape_entity(Shape{.fill = WireFill{primitives[n].base_color, SolidPaint{}}});
            entity.name = primitives.size() == 1 ? model.name : model.name + " " + std::to_string(n + 1);
            entity.transform.position = centre;
            entity.transform.scale = scale;
            copy.entities.insert(entity_id, std::move(entity));
            copy.hierarchy.push_back(entity_id);
            copy.entities_3d.insert(
                entity_id, Entity3d{.geometry = MeshGeometry3d{model.mesh.id, n}, .material = primitives[n].material});
            made.push_back(entity_id);
        }
        if (!copy.camera_3d.enabled) {
            copy.camera_3d.enabled = true;
            copy.camera_3d.target = {centre.x, centre.y, 0};
            copy.camera_3d.position = {centre.x, centre.y, centre.y / half_view_slope};
        }
        return validate_project_3d(copy).has_value();
    });
    if (!changed || made.empty()) return false;
    select_only(app, editor_core::LayerItem{*id, made.back()});
    bring_project_into_view(app, *id);
    return true;
}

bool assign_material_texture(EditorApplication& app, ProjectID project, EntityID entity, std::string_view slot,
                             WireTexture texture) {
    const TextureSlot field = material_texture_slot(slot);
    if (!field || !app.scene().projects.contains(project)) return false;
    return rework_project_now(app, project, [&](Project& copy) {
        Entity3d* state = copy.entities_3d.find(entity);
        if (!state || !copy.entities.contains(entity)) return false;
        const ContentID id = texture.id;
        if (!register_texture_asset(copy.textures_3d, std::move(texture))) return false;
        state->material.*field = id;
        return validate_project_3d(copy).has_value();
    });
}

bool assign_environment_map(EditorApplication& app, ProjectID project, WireTexture texture) {
    if (!app.scene().projects.contains(project)) return false;
    return rework_project_now(app, project, [&](Project& copy) {
        const ContentID id = texture.id;
        if (!register_texture_asset(copy.textures_3d, std::move(texture))) return false;
        copy.render_settings_3d.environment_texture = id;
        return validate_project_3d(copy).has_value();
    });
}

} // namespace corvane::editor
