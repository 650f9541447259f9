#pragma once

#include <optional>

namespace corvane::document {

/// Straight (not premultiplied) RGBA, 0..1 by convention.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
};

inline constexpr Color opaque_black{0, 0, 0, 1};
inline constexpr Color opaque_white{1, 1, 1, 1};
inline constexpr Color transparent_black{0, 0, 0, 0};

/// A point or an offset in scene units, which grow right and down.
struct Position {
    float x = 0, y = 0;
    bool operator==(const Position&) const = default;
};

struct Size {
    float width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;
};

/// A project's canvas rectangle in scene coordinates.
struct Frame {
    Position min, max;

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Size size() const { return {width(), height()}; }
    bool operator==(const Frame&) const = default;
};

/// Places a node relative to its parent. The default value is the identity.
struct Transform {
    Position position;
    float scale = 1; ///< Uniform factor, multiplied with the two per-axis factors.
    float scale_x = 1;
    float scale_y = 1;
    float rotation = 0; ///< Radians.
    float opacity = 1;
    bool operator==(const Transform&) const = default;
};

/// The transform of `child` in the space that `parent` is given in.
Transform compose_transforms(const Transform& parent, const Transform& child);

bool is_finite(const Color& color);
bool is_finite(Position position);
bool is_finite(Size size);
bool is_finite(const Vector3& vector);
bool is_finite(const Frame& frame);
bool is_finite(const Transform& transform);

/// Finite, and greater than zero on both axes.
bool is_valid_size(Size size);
/// Finite, with `min` less than `max` on both axes.
bool is_valid_frame(const Frame& frame);

/// The sides a project's frame may have, as the editor sizes one; a drawing or bundle made into a project beyond
/// them is scaled within them.
inline constexpr double min_project_side = 1, max_project_side = 16384;
/// The scale that brings `width` × `height` within a project's sides, keeping its aspect: 1 when it is within them
/// already, none when the sides are not both finite and positive or are too far apart to both fit.
std::optional<double> scale_within_project_sides(double width, double height);

} // namespace corvane::document
