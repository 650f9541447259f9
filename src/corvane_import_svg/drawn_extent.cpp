#include "corvane_import_svg/drawn_extent.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_document/evaluation/shape_paths.hpp"
#include "corvane_document/project/parent_index.hpp"
#include "corvane_document/project/placement.hpp"
#include "corvane_vector/outline/stroker.hpp"

namespace corvane::import_svg {
namespace {

using namespace document;

/// Fine enough that a round cap or join reaches its box to within a fraction of a unit.
constexpr double stroke_pixels_per_unit = 4;

Rect box_of(Size size) { return Rect::from_points({0, 0}, {size.width, size.height}); }

BezierPath outline_of(const ShapeGeometry& geometry) {
    return match(
        geometry,
        [](const RectangleGeometry& rectangle) {
            return BezierPath::rounded_rectangle(box_of(rectangle.size), rectangle.corner_radius);
        },
        [](const EllipseGeometry& ellipse) { return BezierPath::ellipse(box_of(ellipse.size)); },
        [](const ArcGeometry& arc) { return to_bezier_path(arc_geometry_to_path(arc)); },
        [](const StarGeometry& star) { return to_bezier_path(star_geometry_to_path(star)); },
        [](const LineGeometry& line) {
            BezierPath path;
            path.move_to(to_point(line.from));
            path.line_to(to_point(line.to));
            return path;
        },
        [](const PolygonGeometry& polygon) {
            std::vector<Point> points;
            for (const Position point : polygon.points) points.push_back(to_point(point));
            return BezierPath::polygon(points);
        },
        [](const PathGeometry& path) { return to_bezier_path(path); });
}

vector::StrokeStyle stroke_style(const WireStroke& stroke) {
    vector::StrokeStyle style{
        .width = stroke.width, .miter_limit = stroke.miter_limit, .dash_offset = stroke.dash_offset};
    // Outside the outline a stroke aligned outside reaches its whole width; one aligned inside stays within it.
    if (stroke.alignment == StrokeAlignment::Outside) style.width *= 2;
    style.cap = stroke.cap == StrokeCap::Round    ? vector::LineCap::Round
                : stroke.cap == StrokeCap::Square ? vector::LineCap::Square
                                                  : vector::LineCap::Butt;
    style.join = stroke.join == StrokeJoin::Round   ? vector::LineJoin::Round
                 : stroke.join == StrokeJoin::Bevel ? vector::LineJoin::Bevel
                                                    : vector::LineJoin::Miter;
    for (const float dash : stroke.dash_pattern) style.dashes.push_back(dash);
    return style;
}

std::optional<Rect> united(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    if (!a || !b) return a ? a : b;
    return a->united(*b);
}

/// What one entity draws, in the world.
std::optional<Rect> entity_extent(const Entity& entity, const Affine& world) {
    const Shape* shape = entity.shape();
    if (!shape) {
        const auto size = match(
            entity.kind, [](const Shape&) { return Size{}; }, [](const auto& boxed) { return boxed.display_size; });
        return BezierPath::rectangle(box_of(size)).transformed(world).bounds();
    }
    const BezierPath outline = outline_of(shape->geometry);
    std::optional<Rect> extent;
    const bool stroked = shape->stroke && shape->stroke->width > 0 && shape->stroke_reveal > 0;
    if (shape->fill || (stroked && shape->stroke->alignment == StrokeAlignment::Inside))
        extent = outline.transformed(world).bounds();
    if (stroked && shape->stroke->alignment != StrokeAlignment::Inside) {
        const double density = std::max(world.largest_scale(), 1e-6) * stroke_pixels_per_unit;
        extent = united(
            extent, vector::stroke_outline(outline, stroke_style(*shape->stroke), density).transformed(world).bounds());
    }
    return extent;
}

} // namespace

std::optional<Rect> drawn_extent(const Project& project) {
    const ParentIndex parents(project);
    std::optional<Rect> extent;
    for (const EntityPlacement& placement : flatten_visible_entities(project)) {
        if (!placement.visible) continue;
        auto drawn = entity_extent(*placement.entity, to_affine(placement.transform));
        for (const GroupClipPlacement& clip : ancestor_group_clips(project, parents, placement.id)) {
            if (!drawn) break;
            if (std::holds_alternative<LineGeometry>(clip.clip->geometry)) continue;
            const auto cut = outline_of(clip.clip->geometry).transformed(to_affine(clip.transform)).bounds();
            drawn = cut && cut->overlaps(*drawn) ? std::optional(drawn->intersected(*cut)) : std::nullopt;
        }
        extent = united(extent, drawn);
    }
    return extent;
}

} // namespace corvane::import_svg
