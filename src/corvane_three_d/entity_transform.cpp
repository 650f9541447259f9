#include "corvane_three_d/entity_transform.hpp"
#include "corvane_base/numeric.hpp"

#include "corvane_three_d/light_view.hpp"

#include <cmath>

namespace corvane::three_d {
namespace {} // namespace

EntityTransform EntityTransform::pivoted(const document::Transform& placement, const document::Entity3d& state,
                                         glm::vec2 local_pivot) {
    EntityTransform t;
    t.position_ = {placement.position.x, placement.position.y};
    t.rotation_cos_ = std::cos(placement.rotation);
    t.rotation_sin_ = std::sin(placement.rotation);
    t.scale_x_ = placement.scale * placement.scale_x;
    t.scale_y_ = placement.scale * placement.scale_y;
    t.tilt_x_cos_ = std::cos(to_radians(state.rotation_x));
    t.tilt_x_sin_ = std::sin(to_radians(state.rotation_x));
    t.tilt_y_cos_ = std::cos(to_radians(state.rotation_y));
    t.tilt_y_sin_ = std::sin(to_radians(state.rotation_y));
    t.position_z_ = state.position_z;
    t.pivot_ = t.canvas(local_pivot);
    return t;
}

EntityTransform EntityTransform::mesh(const document::Transform& placement, const document::Entity3d& state) {
    EntityTransform t = pivoted(placement, state, {0, 0});
    t.pivot_ = {0, 0};
    t.is_mesh_ = true;
    return t;
}

glm::vec2 EntityTransform::canvas(glm::vec2 local) const {
    const glm::vec2 scaled{local.x * scale_x_, local.y * scale_y_};
    return position_ + glm::vec2{rotation_cos_ * scaled.x - rotation_sin_ * scaled.y,
                                 rotation_sin_ * scaled.x + rotation_cos_ * scaled.y};
}

glm::vec3 EntityTransform::tilt(glm::vec2 q, float d) const {
    const float y1 = tilt_x_cos_ * q.y - tilt_x_sin_ * d;
    const float z1 = tilt_x_sin_ * q.y + tilt_x_cos_ * d;
    const float x2 = tilt_y_cos_ * q.x + tilt_y_sin_ * z1;
    const float z2 = tilt_y_cos_ * z1 - tilt_y_sin_ * q.x;
    return {x2, y1, z2};
}

glm::vec3 EntityTransform::place(glm::vec2 local, float depth) const {
    const glm::vec3 offset = tilt(canvas(local) - pivot_, depth);
    return {pivot_.x + offset.x, pivot_.y + offset.y, position_z_ + offset.z};
}

glm::vec3 EntityTransform::place_mesh(glm::vec3 p) const {
    const float depth_scale = (std::abs(scale_x_) + std::abs(scale_y_)) / 2;
    return glm::vec3{position_.x, position_.y, position_z_} + turn({p.x * scale_x_, p.y * scale_y_, p.z * depth_scale});
}

glm::vec3 EntityTransform::turn(glm::vec3 v) const {
    if (!is_mesh_) {
        const glm::vec2 planar{rotation_cos_ * v.x - rotation_sin_ * v.y, rotation_sin_ * v.x + rotation_cos_ * v.y};
        return tilt(planar, v.z);
    }
    // Rz · Ry · Rx, right-handed, Rx first.
    const glm::vec3 x{v.x, tilt_x_cos_ * v.y - tilt_x_sin_ * v.z, tilt_x_sin_ * v.y + tilt_x_cos_ * v.z};
    const glm::vec3 y{tilt_y_cos_ * x.x + tilt_y_sin_ * x.z, x.y, -tilt_y_sin_ * x.x + tilt_y_cos_ * x.z};
    return {rotation_cos_ * y.x - rotation_sin_ * y.y, rotation_sin_ * y.x + rotation_cos_ * y.y, y.z};
}

glm::vec3 EntityTransform::rotate(glm::vec3 direction, glm::vec3 fallback) const {
    return normalize_or(turn(direction), fallback);
}

glm::vec3 EntityTransform::mesh_normal(glm::vec3 normal, glm::vec3 fallback) const {
    // The inverse transpose of the scale, written as its cofactors so that a zero scale flattens rather than
    // divides; a mirroring scale turns the normal with the surface.
    const float depth_scale = (std::abs(scale_x_) + std::abs(scale_y_)) / 2;
    const float side = mirrors() ? -1.0f : 1.0f;
    const glm::vec3 cofactors{scale_y_ * depth_scale, scale_x_ * depth_scale, scale_x_ * scale_y_};
    return rotate(normal * cofactors * side, fallback);
}

glm::vec3 EntityTransform::mesh_direction(glm::vec3 direction, glm::vec3 fallback) const {
    const float depth_scale = (std::abs(scale_x_) + std::abs(scale_y_)) / 2;
    return rotate(direction * glm::vec3{scale_x_, scale_y_, depth_scale}, fallback);
}

glm::vec3 EntityTransform::front_axis() const { return rotate({0, 0, 1}, {0, 0, 1}); }

} // namespace corvane::three_d
