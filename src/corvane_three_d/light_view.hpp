#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace corvane::three_d {

/// The view from `position` looking along `direction`: rows right, up and forward, column-major.
glm::mat4 look_at_view(glm::vec3 position, glm::vec3 direction);
/// A·B, both column-major.
glm::mat4 multiply_mat4(const glm::mat4& a, const glm::mat4& b);

/// `v` of unit length, or `fallback` when its length is degenerate or not finite.
glm::vec3 normalize_or(glm::vec3 v, glm::vec3 fallback);

} // namespace corvane::three_d
