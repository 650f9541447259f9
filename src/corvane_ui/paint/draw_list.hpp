#pragma once

#include "corvane_ui/view/style.hpp"

#include <compare>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace corvane::ui {

/// What a `ShapePrimitive` draws in its rectangle.
namespace shape {

struct Box {
    bool operator==(const Box&) const = default;
};

/// Each radius is limited to half the shorter side.
struct RoundedBox {
    CornerRadii radii;

    bool operator==(const RoundedBox&) const = default;
};

struct Ellipse {
    bool operator==(const Ellipse&) const = default;
};
struct Capsule {
    bool operator==(const Capsule&) const = default;
};

/// Has round ends. Use `line_segment`, which also finds the rectangle.
struct LineSegment {
    UiVec2 from;
    UiVec2 to;
    float width = 1;
    /// Where a piece of a polyline meets the next, both end square along the joint's bisector rather than round,
    /// so that their edges meet without overlapping: the cut's unit normal, pointing from `from` towards `to`; zero
    /// for a round end. Use `push_polyline`.
    UiVec2 from_cut;
    UiVec2 to_cut;

    bool operator==(const LineSegment&) const = default;
};

// The colour fields below have neither border nor shadow.

/// Saturation grows to the right and value upwards. Only the fractional part of `hue`, in turns, counts.
struct SaturationValueSquare {
    float hue = 0;

    bool operator==(const SaturationValueSquare&) const = default;
};

struct HueStrip {
    bool operator==(const HueStrip&) const = default;
};

/// `color` fading in from left to right over a checkerboard.
struct AlphaRamp {
    Rgba color;

    bool operator==(const AlphaRamp&) const = default;
};

/// From the fill on the left to `end` on the right, over a checkerboard.
struct GradientRamp {
    Rgba end;

    bool operator==(const GradientRamp&) const = default;
};

/// A checkerboard of the fill and `second` whose cells are checkered again, 12 by 12.
struct NestedChecker {
    float cell_size = 1;
    UiVec2 origin;
    Rgba second;

    bool operator==(const NestedChecker&) const = default;
};

} // namespace shape

using ShapeKind = std::variant<shape::Box, shape::RoundedBox, shape::Ellipse, shape::Capsule, shape::LineSegment,
                               shape::SaturationValueSquare, shape::HueStrip, shape::AlphaRamp, shape::GradientRamp,
                               shape::NestedChecker>;

struct ShapePrimitive {
    ShapeKind shape;
    UiRect rect;
    UiRect clip;
    Rgba fill = transparent;
    std::optional<Border> border;
    std::optional<Shadow> shadow;
    /// Multiplies all of it, border and shadow included.
    float opacity = 1;

    bool operator==(const ShapePrimitive&) const = default;
};

/// Lines start at the left edge of `rect`, or with `centred` each in the middle of its width; the first line at its
/// top. Nothing is drawn outside `rect` or `clip`.
struct TextPrimitive {
    std::string text;
    /// The colour's alpha carries any inherited opacity.
    UiTextStyle style;
    UiRect rect;
    UiRect clip;
    bool centred = false;

    bool operator==(const TextPrimitive&) const = default;
};

/// The name under which a texture was registered with the renderer.
struct TextureId {
    std::uint64_t value = 0;

    auto operator<=>(const TextureId&) const = default;
};

struct TexturePrimitive {
    TextureId texture;
    UiRect rect;
    UiRect clip;
    /// The part of the texture that fills `rect`.
    UiRect uv{0, 0, 1, 1};
    CornerRadii radii;
    Rgba tint = white;
    float opacity = 1;

    bool operator==(const TexturePrimitive&) const = default;
};

using DrawPrimitive = std::variant<ShapePrimitive, TextPrimitive, TexturePrimitive>;

/// What to draw, back to front, in logical pixels of the window.
struct DrawList {
    std::vector<DrawPrimitive> primitives;
    /// The first primitive of each layer but the lowest: never zero, and strictly increasing.
    std::vector<std::size_t> layer_breaks;

    /// Equal lists draw the same picture over the same textures.
    bool operator==(const DrawList&) const = default;
    void push(DrawPrimitive primitive) { primitives.push_back(std::move(primitive)); }
};

/// Starts a new layer with the next primitive.
void push_layer_break(DrawList& list);
/// Puts `child` on top of `parent`, layer breaks included.
void append_draw_list(DrawList& parent, DrawList child);

ShapePrimitive line_segment(UiRect clip, Rgba color, UiVec2 from, UiVec2 to, float width, float opacity = 1);
void push_line_segment(DrawList& list, UiRect clip, Rgba color, UiVec2 from, UiVec2 to, float width, float opacity = 1);
/// Joins the points with one segment each, square at the joints that bend by at most a right angle and round
/// elsewhere. Points that repeat the one before are left out.
void push_polyline(DrawList& list, UiRect clip, Rgba color, std::span<const UiVec2> points, float width,
                   float opacity = 1);

} // namespace corvane::ui
