#include "corvane_document/project/project_validation.hpp"

#include "corvane_document/media/asset_list.hpp"

namespace corvane::document {
namespace {

using enum Project3dError::Kind;

/// A missing matcap is not an error: the renderer goes without it.
constexpr std::optional<ContentID> Material3d::*required_texture_slots[] = {
    &Material3d::base_color_texture, &Material3d::metallic_roughness_texture, &Material3d::normal_texture,
    &Material3d::emissive_texture,   &Material3d::occlusion_texture,
};

Result<void, Project3dError> require_texture(const Project& project, std::optional<ContentID> texture) {
    if (texture && !find_asset(project.textures_3d, *texture))
        return fail(Project3dError{.kind = MissingTexture, .asset = *texture});
    return {};
}

Result<void, Project3dError> require_mesh(const Project& project, MeshGeometry3d geometry) {
    const WireMesh* mesh = find_asset(project.meshes_3d, geometry.asset);
    if (!mesh) return fail(Project3dError{.kind = MissingMesh, .asset = geometry.asset});
    if (geometry.primitive >= mesh->primitives->size())
        return fail(
            Project3dError{.kind = MissingMeshPrimitive, .asset = geometry.asset, .primitive = geometry.primitive});
    return {};
}

Result<void, Project3dError> require_suitable_entity(const Project& project, EntityID id, const Entity3d& state) {
    const Entity* entity = project.entities.find(id);
    if (!entity) return fail(Project3dError{MissingEntity, id});
    if (entity->image()) return fail(Project3dError{UnsupportedLighting, id});
    if (entity->text() && !std::holds_alternative<ExtrudedGeometry3d>(state.geometry))
        return fail(Project3dError{UnsupportedGeometry, id});
    return {};
}

} // namespace

Result<void, MediaAssetError> validate_project_media_tracks(const Project& project) {
    for (const MediaTrack& track : project.media_tracks.values())
        CORVANE_TRY(validate_media_track(track, project.media, project.entities));
    return {};
}

Result<void, Project3dError> validate_render_settings_in(const Project& project, const RenderSettings3d& settings) {
    CORVANE_TRY(validate_render_settings_3d(settings));
    return require_texture(project, settings.environment_texture);
}

Result<void, Project3dError> validate_entity_3d_in(const Project& project, const Entity3d& state) {
    CORVANE_TRY(validate_entity_3d(state));
    if (const auto* mesh = std::get_if<MeshGeometry3d>(&state.geometry)) CORVANE_TRY(require_mesh(project, *mesh));
    for (const auto slot : required_texture_slots) CORVANE_TRY(require_texture(project, state.material.*slot));
    return {};
}

bool can_carry_3d_state(const Project& project, const Entity& entity, const std::optional<Entity3d>& state) {
    return entity_accepts_3d_state(entity.kind, state) && (!state || validate_entity_3d_in(project, *state));
}

Result<void, Project3dError> validate_project_3d(const Project& project) {
    CORVANE_TRY(validate_camera_3d(project.camera_3d));
    CORVANE_TRY(validate_render_settings_in(project, project.render_settings_3d));
    if (project.lights_3d.size() > max_lights_3d) return fail(Project3dError{TooManyLights});
    for (const auto& [id, state] : project.entities_3d) {
        CORVANE_TRY(require_suitable_entity(project, id, state));
        CORVANE_TRY(validate_entity_3d_in(project, state));
    }
    for (const Light3d& light : project.lights_3d.values()) CORVANE_TRY(validate_light_3d(light));
    return {};
}

} // namespace corvane::document
