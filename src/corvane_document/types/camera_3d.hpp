#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/types/error_3d.hpp"
#include "corvane_document/types/values.hpp"

namespace corvane::document {

struct Camera3d {
    bool enabled = false;
    Vector3 position{0, 0, 1000};
    Vector3 target;
    float field_of_view_degrees = 45;
    float near = 0.1f;
    float far = 100000;
    bool operator==(const Camera3d&) const = default;
};

/// A disabled camera is held to the same rules.
Result<void, Project3dError> validate_camera_3d(const Camera3d& camera);

} // namespace corvane::document
