#include "corvane_base/overloaded.hpp"
#include "corvane_document/evaluation/shape_paths.hpp"
#include "corvane_renderer/encoding/scene_encoding.hpp"
#include "corvane_renderer/encoding/shape_geometry.hpp"
#include "corvane_text_layout/glyph_layout.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::renderer {
namespace {

using namespace document;

Rect spanned_rect(Size size) {
    return {std::min(size.width, 0.0f), std::min(size.height, 0.0f), std::max(size.width, 0.0f),
            std::max(size.height, 0.0f)};
}

double limited_radius(const RectangleGeometry& rectangle) {
    return std::min({double{rectangle.corner_radius}, rectangle.size.width / 2.0, rectangle.size.height / 2.0});
}

bool is_positive(float value) { return std::isfinite(value) && value > 0; }

std::optional<EntityBounds> box_bounds(float width, float height) {
    if (!is_positive(width) || !is_positive(height)) return std::nullopt;
    return EntityBounds{{0, 0, width, height}, 0};
}

std::optional<EntityBounds> path_bounds(const BezierPath& path) {
    const auto bounds = path.bounds();
    if (!bounds || !bounds->is_finite()) return std::nullopt;
    return EntityBounds{*bounds, 0};
}

std::optional<EntityBounds> text_box(const TextEntity& text, text_layout::TextLayoutContext& context) {
    const auto layout = text_layout::layout_text_glyphs(text, text.content, context);
    if (!layout) return std::nullopt;
    return box_bounds(layout->width, layout->height);
}

bool has_segments(const PathGeometry& path) { return std::ranges::any_of(path.subpaths, &PathSubpath::has_segments); }

std::optional<EntityBounds> shape_bounds(const document::Shape& shape) {
    return match(
        shape.geometry,
        [](const RectangleGeometry& rectangle) -> std::optional<EntityBounds> {
            const auto box = box_bounds(rectangle.size.width, rectangle.size.height);
            if (!box || !std::isfinite(rectangle.corner_radius)) return std::nullopt;
            return EntityBounds{box->rect, limited_radius(rectangle)};
        },
        [](const EllipseGeometry& ellipse) -> std::optional<EntityBounds> {
            const auto box = box_bounds(ellipse.size.width, ellipse.size.height);
            if (!box) return std::nullopt;
            return EntityBounds{box->rect, std::min(ellipse.size.width, ellipse.size.height) / 2.0};
        },
        [](const ArcGeometry& arc) { return path_bounds(to_bezier_path(arc_geometry_to_path(arc))); },
        [](const StarGeometry& star) { return path_bounds(to_bezier_path(star_geometry_to_path(star))); },
        [&](const LineGeometry& line) -> std::optional<EntityBounds> {
            const double reach = shape.stroke ? shape.stroke->width / 2.0 : 0.0;
            const Rect rect = Rect::from_points(to_point(line.from), to_point(line.to));
            if (!rect.is_finite() || !std::isfinite(reach)) return std::nullopt;
            return EntityBounds{rect.inflated(reach), reach};
        },
        [](const PolygonGeometry& polygon) -> std::optional<EntityBounds> {
            if (polygon.points.size() < 3) return std::nullopt;
            return path_bounds(polygon_path(polygon));
        },
        [](const PathGeometry& path) -> std::optional<EntityBounds> {
            if (!has_segments(path)) return std::nullopt;
            return path_bounds(to_bezier_path(path));
        });
}

} // namespace

BezierPath rectangle_path(const RectangleGeometry& rectangle) {
    return BezierPath::rounded_rectangle(spanned_rect(rectangle.size), std::max(limited_radius(rectangle), 0.0));
}

BezierPath ellipse_path(const EllipseGeometry& ellipse) {
    return BezierPath::ellipse({0, 0, ellipse.size.width, ellipse.size.height});
}

BezierPath polygon_path(const PolygonGeometry& polygon) {
    std::vector<Point> points;
    points.reserve(polygon.points.size());
    for (const Position point : polygon.points) points.push_back(to_point(point));
    return BezierPath::polygon(points);
}

BezierPath clip_rectangle_path(const RectangleGeometry& rectangle) {
    return BezierPath::rounded_rectangle(spanned_rect(rectangle.size), std::abs(limited_radius(rectangle)));
}

std::optional<EntityBounds> entity_bounds(const Entity& entity, text_layout::TextLayoutContext& text) {
    return match(
        entity.kind, [](const document::Shape& shape) { return shape_bounds(shape); },
        [](const ImageEntity& image) { return box_bounds(image.display_size.width, image.display_size.height); },
        [&](const TextEntity& content) { return text_box(content, text); });
}

std::optional<BezierPath> entity_area_path(const Entity& entity, text_layout::TextLayoutContext& text) {
    const auto box = [](const std::optional<EntityBounds>& bounds) -> std::optional<BezierPath> {
        if (!bounds) return std::nullopt;
        return BezierPath::rectangle(bounds->rect);
    };
    if (const auto* image = entity.image())
        return box(box_bounds(image->display_size.width, image->display_size.height));
    if (const auto* content = entity.text()) return box(text_box(*content, text));
    const document::Shape& shape = *entity.shape();
    return match(
        shape.geometry,
        [](const RectangleGeometry& rectangle) -> std::optional<BezierPath> { return clip_rectangle_path(rectangle); },
        [](const EllipseGeometry& ellipse) -> std::optional<BezierPath> { return ellipse_path(ellipse); },
        [](const ArcGeometry& arc) -> std::optional<BezierPath> { return to_bezier_path(arc_geometry_to_path(arc)); },
        [](const StarGeometry& star) -> std::optional<BezierPath> {
            return to_bezier_path(star_geometry_to_path(star));
        },
        [&](const LineGeometry&) -> std::optional<BezierPath> {
            const auto bounds = shape_bounds(shape);
            if (!bounds) return std::nullopt;
            return BezierPath::rounded_rectangle(bounds->rect, bounds->corner_radius);
        },
        [](const PolygonGeometry& polygon) -> std::optional<BezierPath> {
            if (polygon.points.size() < 3) return std::nullopt;
            return polygon_path(polygon);
        },
        [](const PathGeometry& path) -> std::optional<BezierPath> {
            if (!has_segments(path)) return std::nullopt;
            return to_bezier_path(path);
        });
}

} // namespace corvane::renderer
