#include "corvane_base/numeric.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_document/evaluation/shape_paths.hpp"
#include "corvane_renderer/encoding/scene_encoding.hpp"
#include "corvane_renderer/encoding/shape_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::renderer {
namespace {

using namespace document;

/// The renderer takes the document's stroke caps and joins by their values.
static_assert(same_values(
    std::pair{StrokeCap::Butt, vector::LineCap::Butt}, std::pair{StrokeCap::Round, vector::LineCap::Round},
    std::pair{StrokeCap::Square, vector::LineCap::Square}, std::pair{StrokeJoin::Bevel, vector::LineJoin::Bevel},
    std::pair{StrokeJoin::Miter, vector::LineJoin::Miter}, std::pair{StrokeJoin::Round, vector::LineJoin::Round}));

vector::Color faded_by(const Color& stop, const Color& fill) {
    return {stop.r * fill.r, stop.g * fill.g, stop.b * fill.b, stop.a * fill.a};
}

std::vector<vector::GradientStop> stops_of(const std::vector<GradientStop>& stops, const Color& fill) {
    std::vector<vector::GradientStop> result;
    for (const GradientStop& stop : stops | std::views::take(max_gradient_stops)) {
        result.push_back({stop.offset, faded_by(stop.color, fill)});
    }
    return result;
}

void fill_path(vector::SceneBuilder& scene, const WireFill& fill, const Affine& transform, const vector::Shape& shape) {
    if (shape.empty()) return;
    scene.fill(shape, transform, fill_paint(fill));
}

void stroke_path(vector::SceneBuilder& scene, const WireStroke& stroke, const Affine& transform,
                 const vector::Shape& shape, vector::StrokeStyle style) {
    scene.stroke(shape, transform, std::move(style), to_vector(stroke.color));
}

/// Inside and outside strokes are drawn twice as wide, and half of them is cut away.
void stroke_aligned(vector::SceneBuilder& scene, const WireStroke& stroke, StrokeAlignment alignment,
                    const Affine& transform, const vector::Shape& outline, const vector::Shape& stroked,
                    const vector::StrokeStyle& centered, const vector::StrokeStyle& doubled) {
    switch (alignment) {
    case StrokeAlignment::Center: return stroke_path(scene, stroke, transform, stroked, centered);
    case StrokeAlignment::Inside: scene.push_clip(outline, transform); break;
    case StrokeAlignment::Outside: scene.push_clip_outside(outline, transform); break;
    }
    stroke_path(scene, stroke, transform, stroked, doubled);
    scene.pop();
}

void fill_and_stroke(vector::SceneBuilder& scene, const document::Shape& shape, const Affine& transform,
                     const BezierPath& path, bool closed) {
    const vector::Shape outline(path);
    if (shape.fill) fill_path(scene, *shape.fill, transform, outline);
    if (shape.stroke) stroke_with_alignment(scene, *shape.stroke, closed, transform, outline);
}

bool has_open_subpath(const PathGeometry& path) {
    return std::ranges::any_of(path.subpaths, [](const PathSubpath& subpath) { return !subpath.closed; });
}

} // namespace

vector::Color to_vector(const Color& color) { return {color.r, color.g, color.b, color.a}; }

vector::Paint fill_paint(const WireFill& fill) {
    return match(
        fill.paint, [&](const SolidPaint&) -> vector::Paint { return to_vector(fill.color); },
        [&](const LinearGradient& gradient) -> vector::Paint {
            return vector::LinearGradient{to_point(gradient.start), to_point(gradient.end),
                                          stops_of(gradient.stops, fill.color)};
        },
        [&](const RadialGradient& gradient) -> vector::Paint {
            return vector::RadialGradient{to_point(gradient.center), gradient.radius,
                                          stops_of(gradient.stops, fill.color)};
        });
}

vector::StrokeStyle stroke_style(const WireStroke& stroke, double factor) {
    vector::StrokeStyle style{.width = stroke.width * factor,
                              .cap = static_cast<vector::LineCap>(stroke.cap),
                              .join = static_cast<vector::LineJoin>(stroke.join),
                              .miter_limit = stroke.miter_limit,
                              .dash_offset = stroke.dash_offset};
    style.dashes.assign(stroke.dash_pattern.begin(), stroke.dash_pattern.end());
    return style;
}

void stroke_with_alignment(vector::SceneBuilder& scene, const WireStroke& stroke, bool closed, const Affine& transform,
                           const vector::Shape& outline) {
    if (!(stroke.width > 0)) return;
    const StrokeAlignment alignment = closed ? stroke.alignment : StrokeAlignment::Center;
    stroke_aligned(scene, stroke, alignment, transform, outline, outline, stroke_style(stroke, 1),
                   stroke_style(stroke, 2));
}

void stroke_reveal(vector::SceneBuilder& scene, const WireStroke& stroke, bool closed, const Affine& transform,
                   const BezierPath& path, float fraction) {
    const double shown = std::clamp(fraction, 0.0f, 1.0f);
    if (shown == 0 || !(stroke.width > 0)) return;
    const vector::Shape outline(path);
    if (shown == 1) return stroke_with_alignment(scene, stroke, closed, transform, outline);
    const double length = path.arc_length();
    if (!(length > f64_epsilon) || !std::isfinite(length)) return;
    // The first part of the whole length, across subpaths; the stroke's own dashes are not used.
    const vector::Shape revealed(path.truncated(length * shown));
    vector::StrokeStyle centered = stroke_style(stroke, 1);
    vector::StrokeStyle doubled = stroke_style(stroke, 2);
    centered.dashes.clear();
    doubled.dashes.clear();
    const StrokeAlignment alignment = closed ? stroke.alignment : StrokeAlignment::Center;
    stroke_aligned(scene, stroke, alignment, transform, outline, revealed, centered, doubled);
}

void encode_shape(vector::SceneBuilder& scene, const document::Shape& shape, const Affine& transform) {
    match(
        shape.geometry,
        [&](const RectangleGeometry& rectangle) {
            if (!(rectangle.size.width > 0 && rectangle.size.height > 0)) return;
            fill_and_stroke(scene, shape, transform, rectangle_path(rectangle), true);
        },
        [&](const EllipseGeometry& ellipse) {
            if (!(ellipse.size.width > 0 && ellipse.size.height > 0)) return;
            fill_and_stroke(scene, shape, transform, ellipse_path(ellipse), true);
        },
        [&](const ArcGeometry& arc) {
            fill_and_stroke(scene, shape, transform, to_bezier_path(arc_geometry_to_path(arc)), true);
        },
        [&](const StarGeometry& star) {
            fill_and_stroke(scene, shape, transform, to_bezier_path(star_geometry_to_path(star)), true);
        },
        [&](const LineGeometry& line) {
            if (!shape.stroke || !(shape.stroke->width > 0)) return;
            BezierPath path;
            path.move_to(to_point(line.from));
            path.line_to(to_point(line.to));
            stroke_path(scene, *shape.stroke, transform, vector::Shape(path), stroke_style(*shape.stroke, 1));
        },
        [&](const PolygonGeometry& polygon) {
            if (polygon.points.size() < 2) return;
            fill_and_stroke(scene, shape, transform, polygon_path(polygon), true);
        },
        [&](const PathGeometry& path) {
            if (!is_finite(path) || std::ranges::none_of(path.subpaths, &PathSubpath::has_segments)) return;
            const BezierPath bezier = to_bezier_path(path);
            const bool closed = !has_open_subpath(path);
            if (shape.stroke_reveal >= 1) return fill_and_stroke(scene, shape, transform, bezier, closed);
            if (shape.fill) fill_path(scene, *shape.fill, transform, vector::Shape(bezier));
            if (shape.stroke) stroke_reveal(scene, *shape.stroke, closed, transform, bezier, shape.stroke_reveal);
        });
}

} // namespace corvane::renderer
