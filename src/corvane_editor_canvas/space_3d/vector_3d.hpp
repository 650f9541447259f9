#pragma once

#include "corvane_document/types/values.hpp"

#include <cmath>

// The little vector algebra of the canvas's 3D helpers, on the document's own 3D points.

namespace corvane::editor_canvas {

/// Lengths at or below this, or not finite, count as no direction at all.
inline constexpr float degenerate_length = 1.1920929e-7f;

inline document::Vector3 operator+(document::Vector3 a, document::Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline document::Vector3 operator-(document::Vector3 a, document::Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline document::Vector3 operator*(document::Vector3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline document::Vector3 operator/(document::Vector3 a, float k) { return {a.x / k, a.y / k, a.z / k}; }
inline document::Vector3 operator-(document::Vector3 a) { return {-a.x, -a.y, -a.z}; }

inline float dot(document::Vector3 a, document::Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline document::Vector3 cross(document::Vector3 a, document::Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(document::Vector3 a) { return std::sqrt(dot(a, a)); }
inline bool usable_length(float value) { return std::isfinite(value) && value > degenerate_length; }

/// `a` at unit length, or `fallback` when it has no usable length.
inline document::Vector3 normalised_or(document::Vector3 a, document::Vector3 fallback) {
    const float n = length(a);
    return usable_length(n) ? a / n : fallback;
}

/// Rodrigues' rotation of `v` about the unit `axis`.
inline document::Vector3 rotate_vector_about_axis(document::Vector3 v, document::Vector3 axis, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return v * c + cross(axis, v) * s + axis * (dot(axis, v) * (1 - c));
}

} // namespace corvane::editor_canvas
