#pragma once

#include "corvane_editor_canvas/space_3d/projection_3d.hpp"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

// What a project's camera makes of its 3D entities on the frame, kept while the project's generation and its camera
// stay, so that hovering and pressing do not project every 3D entity again each frame.

namespace corvane::editor_canvas {

class ProjectionCache {
public:
    /// `world` is the entity's world transform. Projected afresh every time for a project without a generation.
    const ProjectedEntity& entity(document::ProjectID project_id, const document::Project& project,
                                  std::optional<std::uint64_t> generation, document::EntityID id,
                                  const document::Entity& entity, const document::Transform& world);

private:
    struct Entry {
        std::uint64_t generation = 0;
        document::Camera3d camera;
        std::unordered_map<document::EntityID, ProjectedEntity> entities;
    };
    std::unordered_map<document::ProjectID, Entry> entries_;
    ProjectedEntity scratch_;
};

} // namespace corvane::editor_canvas
