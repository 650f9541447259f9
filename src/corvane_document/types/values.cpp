#include "corvane_document/types/values.hpp"

#include "corvane_base/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::document {

Transform compose_transforms(const Transform& parent, const Transform& child) {
    const float x = child.position.x * parent.scale * parent.scale_x;
    const float y = child.position.y * parent.scale * parent.scale_y;
    const float cosine = std::cos(parent.rotation);
    const float sine = std::sin(parent.rotation);
    return {
        .position = {parent.position.x + x * cosine - y * sine, parent.position.y + x * sine + y * cosine},
        .scale = parent.scale * child.scale,
        .scale_x = parent.scale_x * child.scale_x,
        .scale_y = parent.scale_y * child.scale_y,
        .rotation = parent.rotation + child.rotation,
        .opacity = parent.opacity * child.opacity,
    };
}

bool is_finite(const Color& color) { return all_finite(color.r, color.g, color.b, color.a); }
bool is_finite(Position position) { return all_finite(position.x, position.y); }
bool is_finite(Size size) { return all_finite(size.width, size.height); }
bool is_finite(const Vector3& vector) { return all_finite(vector.x, vector.y, vector.z); }
bool is_finite(const Frame& frame) { return is_finite(frame.min) && is_finite(frame.max); }

bool is_finite(const Transform& transform) {
    return is_finite(transform.position) &&
           all_finite(transform.scale, transform.scale_x, transform.scale_y, transform.rotation, transform.opacity);
}

bool is_valid_size(Size size) { return is_finite(size) && size.width > 0 && size.height > 0; }

bool is_valid_frame(const Frame& frame) {
    return is_finite(frame) && frame.min.x < frame.max.x && frame.min.y < frame.max.y;
}

std::optional<double> scale_within_project_sides(double width, double height) {
    if (!(std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0)) return std::nullopt;
    const double longer = std::max(width, height), shorter = std::min(width, height);
    if (longer / shorter > max_project_side / min_project_side) return std::nullopt;
    if (longer > max_project_side) return max_project_side / longer;
    if (shorter < min_project_side) return min_project_side / shorter;
    return 1.0;
}

} // namespace corvane::document
