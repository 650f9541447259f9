#include "corvane_editor_canvas/space_3d/projection_cache.hpp"

namespace corvane::editor_canvas {

using namespace document;

namespace {

ProjectedEntity project_placed(EntityID id, const Entity& entity, const Transform& world, const Project& project) {
    Entity placed = entity;
    placed.transform = world;
    return project_3d_entity(id, placed, project);
}

} // namespace

const ProjectedEntity& ProjectionCache::entity(ProjectID project_id, const Project& project,
                                               std::optional<std::uint64_t> generation, EntityID id,
                                               const Entity& entity, const Transform& world) {
    if (!generation) return scratch_ = project_placed(id, entity, world, project);
    Entry& entry = entries_[project_id];
    // The camera is part of the project's content, except in the 3D view, whose copy carries the orbit camera.
    if (entry.generation != *generation || !(entry.camera == project.camera_3d)) {
        entry.generation = *generation;
        entry.camera = project.camera_3d;
        entry.entities.clear();
    }
    const auto found = entry.entities.find(id);
    if (found != entry.entities.end()) return found->second;
    return entry.entities.emplace(id, project_placed(id, entity, world, project)).first->second;
}

} // namespace corvane::editor_canvas
