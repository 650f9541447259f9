#pragma once

#include "corvane_document/types/entity_3d.hpp"
#include "corvane_document/types/values.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace corvane::three_d {

/// Places an entity's local geometry in the world. Local points are in the entity's box (y down) with a depth
/// `d` that is 0 at the front and negative behind it.
class EntityTransform {
public:
    /// Shapes, spheres and texts: turned in the canvas plane, then tilted about `local_pivot`.
    static EntityTransform pivoted(const document::Transform& placement, const document::Entity3d& state,
                                   glm::vec2 local_pivot);
    /// Meshes, which have no pivot and whose depth is scaled too.
    static EntityTransform mesh(const document::Transform& placement, const document::Entity3d& state);

    glm::vec3 place(glm::vec2 local, float depth) const;
    glm::vec3 place_mesh(glm::vec3 local) const;
    /// The rotations alone, renormalised; `fallback` when degenerate.
    glm::vec3 rotate(glm::vec3 direction, glm::vec3 fallback) const;
    /// A mesh's normal, kept perpendicular to its surface however unevenly or mirrored the placement scales it.
    glm::vec3 mesh_normal(glm::vec3 normal, glm::vec3 fallback) const;
    /// A direction along a mesh's surface, such as a tangent, scaled and turned as the surface is.
    glm::vec3 mesh_direction(glm::vec3 direction, glm::vec3 fallback) const;
    /// The unit world direction in which the front cap faces.
    glm::vec3 front_axis() const;
    /// True when the placement flips one axis, which turns the winding of what it places.
    bool mirrors() const { return scale_x_ * scale_y_ < 0; }

private:
    glm::vec2 canvas(glm::vec2 local) const;
    glm::vec3 tilt(glm::vec2 offset, float depth) const;
    glm::vec3 turn(glm::vec3 direction) const;

    glm::vec2 position_{0.0f};
    float rotation_cos_ = 1, rotation_sin_ = 0;
    float scale_x_ = 1, scale_y_ = 1;
    float tilt_x_cos_ = 1, tilt_x_sin_ = 0;
    float tilt_y_cos_ = 1, tilt_y_sin_ = 0;
    float position_z_ = 0;
    glm::vec2 pivot_{0.0f};
    bool is_mesh_ = false;
};

} // namespace corvane::three_d
