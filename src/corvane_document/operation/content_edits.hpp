#pragma once

#include "corvane_document/types/entity.hpp"

#include <optional>
#include <variant>

namespace corvane::document {

// Each of these applies to shapes, images or texts only, and changes nothing on an entity of another kind.

struct SetEntityFill {
    EntityID id;
    std::optional<WireFill> fill;
};

struct SetEntityStroke {
    EntityID id;
    std::optional<WireStroke> stroke;
};

struct SetEntityFillAndStroke {
    EntityID id;
    std::optional<WireFill> fill;
    std::optional<WireStroke> stroke;
};

struct SetShapeGeometry {
    EntityID id;
    ShapeGeometry geometry;
};

struct SetShapeGeometryAndTransform {
    EntityID id;
    ShapeGeometry geometry;
    Transform transform;
};

struct SetImageDisplaySize {
    EntityID id;
    Size display_size;
};

/// The opacity is clamped to 0..1.
struct SetImageOpacity {
    EntityID id;
    float opacity = 1;
};

struct SetImageDisplaySizeAndOpacity {
    EntityID id;
    Size display_size;
    float opacity = 1;
};

struct ReplaceText {
    EntityID id;
    TextEntity text;
};

struct SetTextStyle {
    EntityID id;
    TextStyle style;
};

struct SetTextSizing {
    EntityID id;
    TextSizing sizing = TextSizing::Fixed;
    Size display_size;
};

struct SetTextDisplaySizeAndTransform {
    EntityID id;
    Size display_size;
    Transform transform;
};

using ContentEdit =
    std::variant<SetEntityFill, SetEntityStroke, SetEntityFillAndStroke, SetShapeGeometry, SetShapeGeometryAndTransform,
                 SetImageDisplaySize, SetImageOpacity, SetImageDisplaySizeAndOpacity, ReplaceText, SetTextStyle,
                 SetTextSizing, SetTextDisplaySizeAndTransform>;

} // namespace corvane::document
