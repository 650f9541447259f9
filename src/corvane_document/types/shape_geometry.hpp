#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/types/path.hpp"
#include "corvane_document/types/values.hpp"

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

namespace corvane::document {

inline constexpr std::uint16_t min_star_points = 3;
inline constexpr std::uint16_t max_star_points = 128;

/// Extends from the origin to `size`, as does an ellipse.
struct RectangleGeometry {
    Size size;
    float corner_radius = 0;
    bool operator==(const RectangleGeometry&) const = default;
};

struct EllipseGeometry {
    Size size;
    bool operator==(const EllipseGeometry&) const = default;
};

struct ArcGeometry {
    Position center;
    Size radii;
    float start_angle_degrees = 0;
    float sweep_angle_degrees = 0;
    float inner_radius = 0; ///< The inner edge as a fraction of the radii, below 1.
    bool operator==(const ArcGeometry&) const = default;
};

struct StarGeometry {
    Position center;
    float outer_radius = 0;
    float inner_radius = 0;
    std::uint16_t point_count = 5;
    float rotation_degrees = 0;
    bool operator==(const StarGeometry&) const = default;
};

struct LineGeometry {
    Position from, to;
    bool operator==(const LineGeometry&) const = default;
};

struct PolygonGeometry {
    std::vector<Position> points;
    bool operator==(const PolygonGeometry&) const = default;
};

using ShapeGeometry = std::variant<RectangleGeometry, EllipseGeometry, ArcGeometry, StarGeometry, LineGeometry,
                                   PolygonGeometry, PathGeometry>;

enum class ShapeGeometryError : std::uint8_t {
    NonFiniteValue,
    InvalidRadius,
    InvalidAngle,
    InvalidInnerRadius,
    InvalidPointCount,
};
std::string_view describe(ShapeGeometryError error);

Result<void, ShapeGeometryError> validate_arc(const ArcGeometry& arc);
Result<void, ShapeGeometryError> validate_star(const StarGeometry& star);
/// What any geometry in a document satisfies: the arc and star rules, and finite numbers in the other kinds.
Result<void, ShapeGeometryError> validate_shape_values(const ShapeGeometry& geometry);
/// True when the geometry encloses a finite area, as a group's clip or mask must.
bool validate_shape_geometry(const ShapeGeometry& geometry);

} // namespace corvane::document
