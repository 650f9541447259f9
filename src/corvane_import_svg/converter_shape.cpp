#include "corvane_import_svg/converter.hpp"

#include "corvane_import_svg/path_data.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace corvane::import_svg {
namespace {

using document::ImportOutcome;

double length_attribute(pugi::xml_node element, const char* name, const LengthContext& lengths, LengthAxis axis,
                        double fallback = 0) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) return fallback;
    return parse_length(attribute.value(), lengths, axis).value_or(fallback);
}

/// A rectangle whose corners may be elliptical.
BezierPath rounded_rectangle(const Rect& box, double rx, double ry) {
    BezierPath path;
    if (rx <= 0 || ry <= 0) return BezierPath::rectangle(box);
    path.move_to({box.x0 + rx, box.y0});
    path.line_to({box.x1 - rx, box.y0});
    append_svg_arc(path, path.current_point(), {rx, ry}, 0, false, true, {box.x1, box.y0 + ry});
    path.line_to({box.x1, box.y1 - ry});
    append_svg_arc(path, path.current_point(), {rx, ry}, 0, false, true, {box.x1 - rx, box.y1});
    path.line_to({box.x0 + rx, box.y1});
    append_svg_arc(path, path.current_point(), {rx, ry}, 0, false, true, {box.x0, box.y1 - ry});
    path.line_to({box.x0, box.y0 + ry});
    append_svg_arc(path, path.current_point(), {rx, ry}, 0, false, true, {box.x0 + rx, box.y0});
    path.close();
    return path;
}

/// The points up to the first error; `complete` is false when there was one.
std::vector<Point> points_attribute(pugi::xml_node element, bool& complete) {
    std::vector<Point> points;
    NumberScanner scanner(element.attribute("points").value());
    while (true) {
        const auto x = scanner.number();
        if (!x) break;
        scanner.skip_separator();
        const auto y = scanner.number();
        if (!y) {
            complete = false;
            return points;
        }
        scanner.skip_separator();
        points.push_back({*x, *y});
    }
    complete = scanner.at_end();
    return points;
}

document::Position position_of(Point p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

} // namespace

std::optional<ShapeOutline> Converter::outline_of(pugi::xml_node element, const LengthContext& lengths) {
    using Kind = ShapeOutline::Kind;
    const std::string_view name = element_name(element);
    ShapeOutline outline;
    if (name == "rect") {
        const double x = length_attribute(element, "x", lengths, LengthAxis::Horizontal);
        const double y = length_attribute(element, "y", lengths, LengthAxis::Vertical);
        const double width = length_attribute(element, "width", lengths, LengthAxis::Horizontal);
        const double height = length_attribute(element, "height", lengths, LengthAxis::Vertical);
        if (!(width > 0 && height > 0)) return std::nullopt;
        const auto rx_value = element.attribute("rx")
                                  ? parse_length(element.attribute("rx").value(), lengths, LengthAxis::Horizontal)
                                  : std::nullopt;
        const auto ry_value = element.attribute("ry")
                                  ? parse_length(element.attribute("ry").value(), lengths, LengthAxis::Vertical)
                                  : std::nullopt;
        double rx = std::max(rx_value.value_or(ry_value.value_or(0)), 0.0);
        double ry = std::max(ry_value.value_or(rx_value.value_or(0)), 0.0);
        rx = std::min(rx, width / 2);
        ry = std::min(ry, height / 2);
        outline.kind = Kind::Rectangle;
        outline.box = {x, y, x + width, y + height};
        outline.rx = rx;
        outline.ry = ry;
        outline.path = rounded_rectangle(outline.box, rx, ry);
        return outline;
    }
    if (name == "circle" || name == "ellipse") {
        const double cx = length_attribute(element, "cx", lengths, LengthAxis::Horizontal);
        const double cy = length_attribute(element, "cy", lengths, LengthAxis::Vertical);
        double rx = 0, ry = 0;
        if (name == "circle") {
            rx = ry = length_attribute(element, "r", lengths, LengthAxis::Diagonal);
        } else {
            // A radius that is missing, "auto", unreadable or negative takes the other one.
            const auto radius = [&](const char* name, LengthAxis axis) -> std::optional<double> {
                const pugi::xml_attribute attribute = element.attribute(name);
                if (!attribute) return std::nullopt;
                const auto value = parse_length(attribute.value(), lengths, axis);
                return value && *value >= 0 ? value : std::nullopt;
            };
            const auto given_rx = radius("rx", LengthAxis::Horizontal), given_ry = radius("ry", LengthAxis::Vertical);
            rx = given_rx.value_or(given_ry.value_or(0));
            ry = given_ry.value_or(given_rx.value_or(0));
        }
        if (!(rx > 0 && ry > 0)) return std::nullopt;
        outline.kind = Kind::Ellipse;
        outline.box = {cx - rx, cy - ry, cx + rx, cy + ry};
        outline.path = BezierPath::ellipse(outline.box);
        return outline;
    }
    if (name == "line") {
        const Point from{length_attribute(element, "x1", lengths, LengthAxis::Horizontal),
                         length_attribute(element, "y1", lengths, LengthAxis::Vertical)};
        const Point to{length_attribute(element, "x2", lengths, LengthAxis::Horizontal),
                       length_attribute(element, "y2", lengths, LengthAxis::Vertical)};
        outline.kind = Kind::Line;
        outline.points = {from, to};
        outline.path.move_to(from);
        outline.path.line_to(to);
        return outline;
    }
    if (name == "polyline" || name == "polygon") {
        outline.points = points_attribute(element, outline.complete);
        if (outline.points.size() < 2) return std::nullopt;
        outline.kind = name == "polygon" ? Kind::Polygon : Kind::Polyline;
        outline.path.move_to(outline.points.front());
        for (std::size_t i = 1; i < outline.points.size(); ++i) outline.path.line_to(outline.points[i]);
        if (name == "polygon") outline.path.close();
        return outline;
    }
    if (name == "path") {
        ParsedPathData parsed = parse_path_data(element.attribute("d").value());
        if (parsed.path.empty()) return std::nullopt;
        outline.kind = Kind::Path;
        outline.path = std::move(parsed.path);
        outline.complete = parsed.complete;
        return outline;
    }
    return std::nullopt;
}

std::optional<Rect> Converter::user_bounds(pugi::xml_node element, const LengthContext& lengths, std::size_t depth) {
    if (depth > max_svg_depth) return std::nullopt;
    const std::string_view name = element_name(element);
    if (name == "g" || name == "a" || name == "switch" || name == "clipPath" || name == "mask" || name == "symbol" ||
        name == "pattern") {
        std::optional<Rect> bounds;
        for (const pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element || !is_svg_element(child) || !passes_conditions(child)) continue;
            // What is not displayed has no box; hidden elements still have theirs.
            if (!style_in_place(child, lengths).displayed) continue;
            auto inner = user_bounds(child, lengths, depth + 1);
            if (!inner) continue;
            if (const auto own = element_transform(child, style_in_place(child, lengths)))
                inner = own->map_bounds(*inner);
            bounds = bounds ? Rect{std::min(bounds->x0, inner->x0), std::min(bounds->y0, inner->y0),
                                   std::max(bounds->x1, inner->x1), std::max(bounds->y1, inner->y1)}
                            : *inner;
        }
        return bounds;
    }
    if (name == "image" || name == "use" || name == "svg") {
        const double x = length_attribute(element, "x", lengths, LengthAxis::Horizontal);
        const double y = length_attribute(element, "y", lengths, LengthAxis::Vertical);
        const double width = length_attribute(element, "width", lengths, LengthAxis::Horizontal);
        const double height = length_attribute(element, "height", lengths, LengthAxis::Vertical);
        if (width > 0 && height > 0) return Rect{x, y, x + width, y + height};
        return std::nullopt;
    }
    if (name == "text") return text_box(element, lengths);
    const auto outline = outline_of(element, lengths);
    return outline ? outline->path.bounds() : std::nullopt;
}

void Converter::stretch_for_gradient(pugi::xml_node element, const ComputedStyle& style, const ShapeOutline& outline,
                                     const std::optional<Rect>& bounds, document::Shape& shape,
                                     document::Transform& transform, Affine& user_to_geometry) {
    // A stroke would stretch with the layer, so only a fill may take the gradient's stretch on.
    if (style.stroke.kind != SvgPaint::Kind::None && style.stroke_width > 0) return;
    const auto map = radial_gradient_map(style, bounds, user_to_geometry);
    if (!map) return;
    const double first = std::hypot(map->a, map->b), second = std::hypot(map->c, map->d);
    const double largest = std::max(first, second);
    if (!(largest > 0) || (std::abs(first - second) <= largest * 1e-4 &&
                           std::abs(map->a * map->c + map->b * map->d) <= largest * largest * 1e-4))
        return;
    // The layer is stretched along the gradient's ellipse, and its outline the other way, so that the gradient
    // is a circle in the layer's own space.
    const Affine axes = ellipse_axes(*map);
    const SplitTransform stretched = split_transform(affine_of(transform) * axes);
    const auto unstretch = axes.inverse();
    if (stretched.has_shear() || !unstretch) return;
    BezierPath path = outline.path;
    reorient_for_nonzero(path, style.fill_even_odd);
    shape.geometry = to_path_geometry(path.transformed(*unstretch * user_to_geometry));
    if (outline.kind != ShapeOutline::Kind::Path && outline.kind != ShapeOutline::Kind::Polyline)
        note(ImportOutcome::Flattened, "svg_stretched_for_gradient", element,
             fmt::format("The <{}> became a path stretched along its elliptical gradient", element_name(element)));
    transform = stretched.transform;
    user_to_geometry = *unstretch * user_to_geometry;
}

void Converter::shape(pugi::xml_node element, const ComputedStyle& given, const Affine& full, const Place& place) {
    using Kind = ShapeOutline::Kind;
    auto outline = outline_of(element, place.lengths);
    if (!outline) return;
    ComputedStyle style = given;
    // Lengths along an outline that says how long it is are of that length.
    if (const auto path_length = positive_number(element.attribute("pathLength").value());
        path_length && !style.dashes.empty())
        if (const double actual = outline->path.arc_length(); actual > 0 && std::isfinite(actual)) {
            for (double& dash : style.dashes) dash *= actual / *path_length;
            style.dash_offset *= actual / *path_length;
        }
    drop_box_less_gradient(style.fill, outline->path.bounds());
    drop_box_less_gradient(style.stroke, outline->path.bounds());
    if (!outline->complete)
        note(ImportOutcome::Approximated, "svg_path_data_error", element,
             outline->kind == Kind::Path ? "The path data has an error part way; the path is drawn up to it"
                                         : "The list of points has an error part way; the shape is drawn up to it");
    std::vector<document::HierarchyNode> wrapped;
    std::optional<document::GroupID> wrapper;
    const auto target = wrap_if_clipped(element, style, full, place, wrapped, wrapper);
    if (!target || !take_node()) return;
    const std::size_t entries_before = entries_at_element_;

    const SplitTransform split = split_transform(full);
    const bool sheared = split.has_shear();
    document::Shape shape;
    Affine geometry_origin; // Where the geometry's origin lies in the element's user space.
    bool primitive = true;
    switch (outline->kind) {
    case Kind::Rectangle:
        if (!sheared && std::abs(outline->rx - outline->ry) < 1e-9) {
            shape.geometry = document::RectangleGeometry{
                {static_cast<float>(outline->box.width()), static_cast<float>(outline->box.height())},
                static_cast<float>(outline->rx)};
            geometry_origin = Affine::translate(outline->box.origin());
        } else {
            primitive = false;
        }
        break;
    case Kind::Ellipse:
        if (!sheared) {
            shape.geometry = document::EllipseGeometry{
                {static_cast<float>(outline->box.width()), static_cast<float>(outline->box.height())}};
            geometry_origin = Affine::translate(outline->box.origin());
        } else {
            primitive = false;
        }
        break;
    case Kind::Line:
        if (!sheared)
            shape.geometry = document::LineGeometry{position_of(outline->points[0]), position_of(outline->points[1])};
        else
            primitive = false;
        break;
    case Kind::Polygon:
        if (!sheared && !style.fill_even_odd) {
            document::PolygonGeometry polygon;
            for (const Point p : outline->points) polygon.points.push_back(position_of(p));
            shape.geometry = std::move(polygon);
        } else {
            primitive = false;
        }
        break;
    case Kind::Polyline:
    case Kind::Path: primitive = false; break;
    }
    if (!primitive) {
        const bool even_odd = style.fill_even_odd && style.fill.kind != SvgPaint::Kind::None;
        if (!sheared && !even_odd) {
            // As it stands: a long path is not copied on its way.
            shape.geometry = to_path_geometry(outline->path);
        } else {
            BezierPath path = outline->path.transformed(split.shear);
            if (!reorient_for_nonzero(path, even_odd))
                note(ImportOutcome::Approximated, "svg_fill_rule_approximated", element,
                     "Crossing outlines of an even-odd fill are filled by the non-zero rule");
            shape.geometry = to_path_geometry(path);
        }
        if (sheared && outline->kind != Kind::Path && outline->kind != Kind::Polyline)
            note(ImportOutcome::Flattened, "svg_skew_baked", element,
                 fmt::format("The skewed <{}> became a path with the skew built in", element_name(element)));
    }
    const SplitTransform placed = split_transform(full * geometry_origin);
    document::Transform transform = sheared ? split.transform : placed.transform;
    const auto to_entity = affine_of(transform).inverse();
    if (!to_entity) return;
    Affine user_to_geometry = *to_entity * full;
    const auto bounds = outline->path.bounds();
    stretch_for_gradient(element, style, *outline, bounds, shape, transform, user_to_geometry);
    // A pattern paints the fill's or the stroke's area with its content, cut to that area.
    const pugi::xml_node fill_pattern = outline->kind != Kind::Line ? pattern_of(style.fill) : pugi::xml_node();
    const pugi::xml_node stroke_pattern = style.stroke_width > 0 ? pattern_of(style.stroke) : pugi::xml_node();
    for (const pugi::xml_node pattern : {fill_pattern, stroke_pattern})
        if (pattern) check_paint_server(pattern, place.lengths);
    const auto fill_tiling = fill_pattern ? pattern_space(style.fill, full, *outline, *target) : std::nullopt;
    const auto stroke_tiling = stroke_pattern ? pattern_space(style.stroke, full, *outline, *target) : std::nullopt;
    const bool pattern_filled = fill_tiling && has_box_for(fill_pattern, *fill_tiling);
    const bool pattern_stroked = stroke_tiling && has_box_for(stroke_pattern, *stroke_tiling);
    // A gradient that a fill cannot hold paints as a picture of it cut to the shape.
    const bool fill_picture = outline->kind != Kind::Line && !pattern_filled &&
                              gradient_picture(element, style.fill, 1, bounds, outline->path, style.fill_even_odd, full,
                                               *target, place.lengths, "fill", true);
    // A paint taken from a context is laid over the context's box: the unit square, in this element's user space.
    const auto context_space = [&](const SvgPaint& paint) -> std::optional<Affine> {
        const auto to_user = (place.to_canvas * full).inverse();
        if (!paint.context_box || !to_user) return std::nullopt;
        return *to_user * *paint.context_box;
    };
    const auto fill_space = context_space(style.fill), stroke_space = context_space(style.stroke);
    shape.fill = outline->kind == Kind::Line || pattern_filled || fill_picture ? std::nullopt
                 : fill_space ? fill_of(element, style, Rect{0, 0, 1, 1}, user_to_geometry * *fill_space, place.lengths)
                              : fill_of(element, style, bounds, user_to_geometry, place.lengths);
    // A stroke painted with a gradient, or on a skewed shape, is its outline filled with its paint, as strokes
    // paint one colour and keep an even width.
    std::optional<document::Entity> outlined;
    const bool stroke_picture =
        style.stroke_width > 0 && gradient_picture(element, style.stroke, 1, bounds, outline->path, false, full,
                                                   *target, place.lengths, "stroke", true);
    if (!stroke_picture && !pattern_stroked)
        outlined = outlined_stroke(element, style, *outline, full, place.lengths, sheared, stroke_space);
    if (!outlined && !stroke_picture && !pattern_stroked)
        shape.stroke = stroke_of(element, style, bounds, user_to_geometry, place.lengths);
    if (shape.stroke && sheared)
        note(ImportOutcome::Approximated, "svg_stroke_sheared", element,
             "The outline of a skewed shape keeps an even width rather than skewing with it");
    const bool marked = style.has_markers;

    // The layers in paint order. A fill with the stroke right above it is one layer; any other order takes a layer
    // for each, so that a stroke beneath the fill is a copy of the shape with the stroke alone.
    const auto& order = style.paint_order;
    const bool has_stroke = shape.stroke || outlined || stroke_picture || pattern_stroked;
    const bool joined =
        shape.fill && shape.stroke &&
        std::ranges::search(order, std::array{PaintLayer::Fill, PaintLayer::Stroke}).begin() != order.end();
    const int pieces =
        (shape.fill || fill_picture || pattern_filled ? 1 : 0) + (has_stroke && !joined ? 1 : 0) + (marked ? 1 : 0);
    Place destination = *target;
    std::vector<document::HierarchyNode> layered;
    std::optional<document::GroupID> layers;
    if (pieces > 1 && style.opacity < 1 && take_node()) {
        // The element fades as a whole, not layer by layer.
        document::Group group;
        group.name = name_of(element, "Shape");
        group.transform.opacity = static_cast<float>(style.opacity);
        layers = ids_.next<document::GroupID>();
        project_.groups.insert(*layers, std::move(group));
        target->out->push_back(*layers);
        destination.out = &layered;
        destination.depth = target->depth + 1;
    }
    const auto add_layer = [&](document::Entity entity, const document::Transform& at, bool named = false) {
        if (!named) entity.name = name_of(element, entity.name);
        place_leaf(entity, at, style, element);
        if (layers) entity.transform.opacity = 1;
        add_entity(std::move(entity), destination);
    };
    // A shape that paints nothing stays, to be found and painted later.
    if (!shape.fill && !has_stroke && !pattern_filled && !fill_picture)
        add_layer(document::new_shape_entity(shape), transform);
    const double faded = layers ? 1 : style.opacity;
    bool stroke_done = false;
    for (std::size_t index = 0; index < order.size(); ++index) {
        switch (order[index]) {
        case PaintLayer::Fill:
            if (fill_picture)
                gradient_picture(element, style.fill, style.fill_opacity * faded, bounds, outline->path,
                                 style.fill_even_odd, full, destination, place.lengths, "fill");
            if (pattern_filled)
                pattern_paint(element, style, full, destination, *fill_tiling, fill_pattern,
                              {outline->path, style.fill_even_odd, style.fill_opacity * faded});
            if (!shape.fill) break;
            if (joined && index + 1 < order.size() && order[index + 1] == PaintLayer::Stroke) {
                add_layer(document::new_shape_entity(shape), transform);
                stroke_done = true;
            } else {
                document::Shape fill_alone = shape;
                fill_alone.stroke.reset();
                add_layer(document::new_shape_entity(std::move(fill_alone)), transform);
            }
            break;
        case PaintLayer::Stroke:
            if (stroke_done || !has_stroke) break;
            if (pattern_stroked) {
                pattern_paint(element, style, full, destination, *stroke_tiling, stroke_pattern,
                              {stroke_area(style, outline->path, full), false, style.stroke_opacity * faded});
            } else if (stroke_picture) {
                gradient_picture(element, style.stroke, style.stroke_opacity * faded, bounds,
                                 stroke_area(style, outline->path, full), false, full, destination, place.lengths,
                                 "stroke");
            } else if (outlined) {
                const document::Transform at = outlined->transform;
                add_layer(std::move(*outlined), at, true);
            } else {
                document::Shape stroke_alone = shape;
                stroke_alone.fill.reset();
                add_layer(document::new_shape_entity(std::move(stroke_alone)), transform);
            }
            break;
        case PaintLayer::Markers:
            if (marked) markers(element, style, outline->path, full, destination);
            break;
        }
    }
    if (layers) {
        project_.groups.at(*layers).children = std::move(layered);
        if (can_picture())
            picture_of_group(*layers, *target, {}, document::BlendMode::Normal, element,
                             "opacity over overlapping layers");
        else
            note(ImportOutcome::Approximated, "svg_group_opacity", element,
                 "The shape's opacity applies to its fill, stroke and markers each, so where they overlap they show "
                 "through each other");
    }
    close_wrapper(wrapper, wrapped, place, element);
    if (report_.entries.size() == entries_before) native();
}

} // namespace corvane::import_svg
