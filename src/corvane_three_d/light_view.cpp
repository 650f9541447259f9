#include "corvane_three_d/light_view.hpp"

#include "corvane_three_d/three_d_frame.hpp"

#include <glm/geometric.hpp>

#include <cmath>

namespace corvane::three_d {

glm::vec3 normalize_or(glm::vec3 v, glm::vec3 fallback) {
    const float length = glm::length(v);
    if (!(length > degenerate_length) || !std::isfinite(length)) return fallback;
    return v / length;
}

glm::mat4 look_at_view(glm::vec3 position, glm::vec3 direction) {
    const glm::vec3 d = normalize_or(direction, {0, 0, -1});
    const glm::vec3 up = std::abs(d.y) > 0.99f ? glm::vec3{1, 0, 0} : glm::vec3{0, 1, 0};
    const glm::vec3 r = normalize_or(glm::cross(d, up), {1, 0, 0});
    const glm::vec3 u = normalize_or(glm::cross(r, d), {0, 1, 0});
    glm::mat4 view(1.0f);
    // view[column][row]
    for (int axis = 0; axis < 3; ++axis) {
        view[axis][0] = r[axis];
        view[axis][1] = u[axis];
        view[axis][2] = d[axis];
        view[axis][3] = 0;
    }
    view[3] = {-glm::dot(r, position), -glm::dot(u, position), -glm::dot(d, position), 1};
    return view;
}

glm::mat4 multiply_mat4(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 product(0.0f);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[k][row] * b[column][k];
            product[column][row] = sum;
        }
    }
    return product;
}

} // namespace corvane::three_d
