#include "corvane_document/types/camera_3d.hpp"

#include "corvane_document/types/number_rules.hpp"

namespace corvane::document {
namespace {

constexpr float min_field_of_view_degrees = 1;
constexpr float max_field_of_view_degrees = 179;
constexpr float max_far_distance = 1'000'000;

bool coincide(const Vector3& first, const Vector3& second) {
    return std::max({std::abs(first.x - second.x), std::abs(first.y - second.y), std::abs(first.z - second.z)}) <=
           f32_epsilon;
}

} // namespace

Result<void, Project3dError> validate_camera_3d(const Camera3d& camera) {
    using enum Project3dError::Kind;
    if (!is_finite(camera.position) || !is_finite(camera.target) ||
        !all_finite(camera.field_of_view_degrees, camera.near, camera.far))
        return fail(Project3dError{NonFiniteValue});
    if (!in_range(camera.field_of_view_degrees, min_field_of_view_degrees, max_field_of_view_degrees))
        return fail(Project3dError{InvalidFieldOfView});
    if (camera.near <= 0 || camera.near >= camera.far || camera.far > max_far_distance)
        return fail(Project3dError{InvalidClipPlanes});
    if (coincide(camera.position, camera.target)) return fail(Project3dError{DegenerateCamera});
    return {};
}

} // namespace corvane::document
