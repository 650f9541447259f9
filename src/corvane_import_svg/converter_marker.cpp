#include "corvane_import_svg/converter.hpp"

#include "corvane_vector/outline/stroker.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

// Markers are copies of their content at a path's vertices, each in a group of its own cut to the marker's viewport;
// a stroke whose paint is a gradient is its outline filled with the gradient, since strokes paint one colour.
namespace corvane::import_svg {
namespace {

using document::ImportOutcome;

/// A vertex of a path with the directions of the segments that arrive at and leave it (zero where there is none).
struct PathVertex {
    Point point;
    Vec2 in, out;
};

Vec2 direction_of(Vec2 first, Vec2 second, Vec2 third) {
    if (first.length_squared() > 0) return first;
    if (second.length_squared() > 0) return second;
    return third;
}

/// Every vertex in drawing order: each subpath's start, the end of each of its segments. A closed subpath's start
/// and end meet the closing segment and the first one.
std::vector<PathVertex> vertices_of(const BezierPath& path) {
    std::vector<PathVertex> vertices;
    std::size_t subpath_first = 0;
    Point current, start;
    const auto close_subpath = [&](bool closed) {
        if (!closed || vertices.size() <= subpath_first + 1) return;
        PathVertex& first = vertices[subpath_first];
        PathVertex& last = vertices.back();
        first.in = last.in;
        last.out = first.out;
    };
    for (const PathElement& element : path.elements()) {
        switch (element.verb) {
        case PathVerb::Move:
            subpath_first = vertices.size();
            current = start = element.to;
            vertices.push_back({current, {}, {}});
            break;
        case PathVerb::Line:
        case PathVerb::Close: {
            const Point to = element.verb == PathVerb::Close ? start : element.to;
            const Vec2 along = to - current;
            if (vertices.back().out.length_squared() == 0) vertices.back().out = along;
            vertices.push_back({to, along, {}});
            current = to;
            if (element.verb == PathVerb::Close) close_subpath(true);
            break;
        }
        case PathVerb::Curve: {
            const Vec2 leaving =
                direction_of(element.control1 - current, element.control2 - current, element.to - current);
            const Vec2 arriving =
                direction_of(element.to - element.control2, element.to - element.control1, element.to - current);
            if (vertices.back().out.length_squared() == 0) vertices.back().out = leaving;
            vertices.push_back({element.to, arriving, {}});
            current = element.to;
            break;
        }
        }
    }
    return vertices;
}

/// Whether a subpath closes and another follows it, where programs place mid markers differently.
bool closes_before_another_subpath(const BezierPath& path) {
    bool closed = false;
    for (const PathElement& element : path.elements()) {
        switch (element.verb) {
        case PathVerb::Close: closed = true; break;
        case PathVerb::Move:
            if (closed) return true;
            break;
        case PathVerb::Line:
        case PathVerb::Curve: closed = false; break;
        }
    }
    return false;
}

/// Whether a viewBox is placed in a box of another shape by a fit that keeps its aspect, where programs differ on
/// whether the marker is cut to the box or to the view box.
bool view_box_aspect_differs(pugi::xml_node marker, double width, double height) {
    const auto box = number_list(marker.attribute("viewBox").value());
    if (!box || box->size() != 4 || !((*box)[2] > 0 && (*box)[3] > 0)) return false;
    if (std::string_view(marker.attribute("preserveAspectRatio").value()).find("none") != std::string_view::npos)
        return false;
    const double box_aspect = (*box)[2] / (*box)[3], aspect = width / height;
    return std::abs(box_aspect - aspect) > 1e-9 * std::max(box_aspect, aspect);
}

double angle_of(Vec2 v) { return std::atan2(v.y, v.x); }

/// The direction a marker with `orient="auto"` faces: halfway between the arriving and the leaving segment.
double bisector(const PathVertex& vertex) {
    const bool has_in = vertex.in.length_squared() > 0, has_out = vertex.out.length_squared() > 0;
    if (!has_in && !has_out) return 0;
    if (!has_in) return angle_of(vertex.out);
    if (!has_out) return angle_of(vertex.in);
    const double in = angle_of(vertex.in);
    double turn = angle_of(vertex.out) - in;
    while (turn > std::numbers::pi) turn -= 2 * std::numbers::pi;
    while (turn <= -std::numbers::pi) turn += 2 * std::numbers::pi;
    return in + turn / 2;
}

/// An `orient` angle in degrees, radians, grads or turns.
std::optional<double> orient_angle(std::string_view text) {
    NumberScanner scanner(text);
    const auto value = scanner.number();
    if (!value) return std::nullopt;
    const std::string_view unit = trim_space(text.substr(scanner.position()));
    if (unit.empty() || unit == "deg") return *value * std::numbers::pi / 180;
    if (unit == "rad") return *value;
    if (unit == "grad") return *value * std::numbers::pi / 200;
    if (unit == "turn") return *value * 2 * std::numbers::pi;
    return std::nullopt;
}

vector::LineCap line_cap(document::StrokeCap cap) {
    switch (cap) {
    case document::StrokeCap::Butt: return vector::LineCap::Butt;
    case document::StrokeCap::Round: return vector::LineCap::Round;
    case document::StrokeCap::Square: return vector::LineCap::Square;
    }
    return vector::LineCap::Butt;
}

vector::LineJoin line_join(document::StrokeJoin join) {
    switch (join) {
    case document::StrokeJoin::Bevel: return vector::LineJoin::Bevel;
    case document::StrokeJoin::Miter: return vector::LineJoin::Miter;
    case document::StrokeJoin::Round: return vector::LineJoin::Round;
    }
    return vector::LineJoin::Miter;
}

} // namespace

void Converter::markers(pugi::xml_node element, const ComputedStyle& style, const BezierPath& path, const Affine& full,
                        const Place& place) {
    const std::vector<PathVertex> vertices = vertices_of(path);
    if (vertices.empty()) return;
    const auto marker_of = [&](const std::string& property) {
        const auto id = local_reference(property);
        const pugi::xml_node found = id ? find_id(*id) : pugi::xml_node();
        return found && element_name(found) == "marker" ? found : pugi::xml_node();
    };
    const pugi::xml_node start = marker_of(style.marker_start), mid = marker_of(style.marker_mid),
                         end = marker_of(style.marker_end);
    if (!start && !mid && !end && style.has_markers)
        note(ImportOutcome::Skipped, "svg_reference_missing", element,
             "The markers this element refers to do not exist");
    if (mid && closes_before_another_subpath(path))
        note(ImportOutcome::Approximated, "svg_marker_subpaths", element,
             "Where a closed subpath ends and the next begins, programs differ on which vertices take a mid marker; "
             "one was drawn where the subpath closes and one where the next starts");
    const auto saved = std::exchange(context_, ContextPaints{style.fill, style.stroke, element,
                                                             unit_box_map(path.bounds(), place.to_canvas * full),
                                                             place.to_canvas * full, path.bounds()});
    for (std::size_t index = 0; index < vertices.size() && !failure_; ++index) {
        const PathVertex& vertex = vertices[index];
        const bool first = index == 0, last = index + 1 == vertices.size();
        if (first && start) marker_at(start, style, vertex.point, bisector(vertex), true, full, place);
        if (!first && !last && mid) marker_at(mid, style, vertex.point, bisector(vertex), false, full, place);
        if (last && end) marker_at(end, style, vertex.point, bisector(vertex), false, full, place);
    }
    context_ = saved;
}

void Converter::marker_at(pugi::xml_node marker, const ComputedStyle& style, Point vertex, double angle, bool at_start,
                          const Affine& full, const Place& place) {
    if (std::ranges::find(marker_stack_, marker) != marker_stack_.end())
        return note(ImportOutcome::Skipped, "svg_marker_cycle", marker,
                    "A marker drawn inside itself was left out there, as it would never end");
    const LengthContext& lengths = place.lengths;
    check_attributes(marker, lengths);
    const auto length = [&](const char* name, LengthAxis axis, double fallback) {
        const pugi::xml_attribute attribute = marker.attribute(name);
        return attribute ? parse_length(attribute.value(), lengths, axis).value_or(fallback) : fallback;
    };
    const double width = length("markerWidth", LengthAxis::Horizontal, 3);
    const double height = length("markerHeight", LengthAxis::Vertical, 3);
    if (!(width > 0 && height > 0)) return;
    const bool user_units = std::string_view(marker.attribute("markerUnits").value()) == "userSpaceOnUse";
    const double scale = user_units ? 1 : style.stroke_width;
    if (!(scale > 0)) return;

    const std::string_view orient = trim_space(marker.attribute("orient").value());
    double turn = 0;
    if (orient == "auto")
        turn = angle;
    else if (orient == "auto-start-reverse")
        turn = at_start ? angle + std::numbers::pi : angle;
    else if (!orient.empty())
        turn = orient_angle(orient).value_or(0);

    const auto content = viewport_content(marker, width, height, lengths);
    if (!content) return;
    const Affine& content_map = content->map; // From the marker's content onto its viewport.
    const LengthContext& inner_lengths = content->lengths;
    // A reference point given by side is on the view box's sides, or the viewport's without one.
    const auto view_box = number_list(marker.attribute("viewBox").value());
    const Rect sides =
        view_box && view_box->size() == 4
            ? Rect{(*view_box)[0], (*view_box)[1], (*view_box)[0] + (*view_box)[2], (*view_box)[1] + (*view_box)[3]}
            : Rect{0, 0, width, height};
    const auto reference_at = [&](const char* name, LengthAxis axis, std::string_view low, std::string_view high) {
        const std::string_view side = trim_space(marker.attribute(name).value());
        const bool across = axis == LengthAxis::Horizontal;
        if (side == low) return across ? sides.x0 : sides.y0;
        if (side == "center") return across ? (sides.x0 + sides.x1) / 2 : (sides.y0 + sides.y1) / 2;
        if (side == high) return across ? sides.x1 : sides.y1;
        return length(name, axis, 0);
    };
    const Point reference = content_map * Point{reference_at("refX", LengthAxis::Horizontal, "left", "right"),
                                                reference_at("refY", LengthAxis::Vertical, "top", "bottom")};
    const Affine viewport_map =
        full * Affine::translate(vertex) * Affine::rotate(turn) * Affine::scale(scale) * Affine::translate(-reference);
    if (!viewport_map.is_finite()) return;

    // The content takes its style from where the marker is written, not from the shape.
    ComputedStyle marker_style = style_in_place(marker, lengths);
    resolve_context(marker_style, marker);
    marker_style.opacity = 1;
    marker_style.clip_path.clear();
    marker_style.mask.clear();
    marker_style.blend_mode = document::BlendMode::Normal;
    marker_style.blend_mode_name.clear();
    marker_style.isolated = false;
    auto opened = open_group(marker, marker_style, viewport_map, place, "Marker");
    if (!opened) return;
    clip_to_viewport(*opened, marker_style.overflow, Rect{0, 0, width, height});
    if (view_box_aspect_differs(marker, width, height))
        note(ImportOutcome::Approximated, "svg_marker_view_box_aspect", marker,
             opened->group->clip
                 ? "The marker's view box is not the shape of its box, and programs differ on where such a marker is "
                   "cut; its content was fitted into the box and cut to the box"
                 : "The marker's view box is not the shape of its box, and programs differ on how such a marker is "
                   "placed; its content was fitted into the middle of the box");
    std::vector<document::HierarchyNode> members;
    opened->inner.out = &members;
    opened->inner.pending = opened->inner.pending * content_map;
    opened->inner.lengths = inner_lengths;
    opened->inner.lengths.font_size = marker_style.font_size;
    marker_stack_.push_back(marker);
    children(marker, marker_style, opened->inner);
    marker_stack_.pop_back();
    project_.groups.at(opened->id).children = std::move(members);
}

BezierPath Converter::stroke_area(const ComputedStyle& style, const BezierPath& path, const Affine& full) const {
    vector::StrokeStyle stroke{.width = style.stroke_width,
                               .cap = line_cap(style.cap),
                               .join = line_join(style.join),
                               .miter_limit = style.miter_limit,
                               .dashes = style.dashes,
                               .dash_offset = style.dash_offset};
    // Fine enough for the canvas at several times its size.
    constexpr double pixels_per_canvas_unit = 8;
    const double density = std::max(full.largest_scale(), 1e-6) * pixels_per_canvas_unit;
    return vector::stroke_outline(path, stroke, density);
}

std::optional<document::Entity> Converter::outlined_stroke(pugi::xml_node element, const ComputedStyle& style,
                                                           const ShapeOutline& outline, const Affine& full,
                                                           const LengthContext& lengths, bool skewed,
                                                           const std::optional<Affine>& unit_space) {
    if (style.stroke.kind == SvgPaint::Kind::None || !(style.stroke_width > 0)) return std::nullopt;
    const pugi::xml_node target = style.stroke.kind == SvgPaint::Kind::Reference && !style.stroke.outside
                                      ? find_id(style.stroke.reference)
                                      : pugi::xml_node();
    const bool gradient =
        target && (element_name(target) == "linearGradient" || element_name(target) == "radialGradient");
    if (!gradient && !skewed) return std::nullopt;
    const SplitTransform split = split_transform(full);
    const auto to_entity = affine_of(split.transform).inverse();
    if (!to_entity) return std::nullopt;
    ComputedStyle painted = style;
    painted.fill = style.stroke;
    painted.fill_opacity = style.stroke_opacity;
    document::Shape shape;
    shape.fill = unit_space ? fill_of(element, painted, Rect{0, 0, 1, 1}, *to_entity * full * *unit_space, lengths)
                            : fill_of(element, painted, outline.path.bounds(), *to_entity * full, lengths);
    // A gradient that comes to one colour is a plain stroke, unless the stroke must skew.
    if (!shape.fill || (!skewed && std::holds_alternative<document::SolidPaint>(shape.fill->paint)))
        return std::nullopt;
    const BezierPath area = stroke_area(style, outline.path, full);
    if (area.empty()) return std::nullopt;
    shape.geometry = to_path_geometry(area.transformed(split.shear));
    if (gradient)
        note(ImportOutcome::Flattened, "svg_gradient_stroke_outlined", element,
             "The stroke painted with a gradient became its outline, a path filled with the gradient");
    else
        note(ImportOutcome::Flattened, "svg_skewed_stroke_outlined", element,
             "The stroke of a skewed shape became its outline, a path that skews with the shape");
    document::Entity entity = document::new_shape_entity(std::move(shape));
    entity.name = name_of(element, "Shape") + " stroke";
    entity.transform = split.transform;
    return entity;
}

} // namespace corvane::import_svg
