#include "corvane_image/png_encoder.hpp"
#include "corvane_import_svg/converter.hpp"
#include "corvane_import_svg/gradient_stops.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <span>
#include <unordered_map>

namespace corvane::import_svg {
namespace {

using document::Color;
using document::GradientStop;
using document::ImportOutcome;

constexpr std::size_t most_gradient_references = 16;

/// A gradient with what its references lend it.
struct GradientDefinition {
    bool radial = false;
    bool bounding_box_units = true;
    Affine transform;
    std::string spread = "pad";
    std::unordered_map<std::string, std::string> coordinates;
    std::vector<pugi::xml_node> stops;
    /// Attributes whose values could not be read and were left at their defaults.
    std::vector<std::string> unreadable;
};

bool is_gradient(pugi::xml_node node) {
    const std::string_view name = element_name(node);
    return name == "linearGradient" || name == "radialGradient";
}

Color scaled_alpha(Color color, double factor) {
    color.a = static_cast<float>(std::clamp(color.a * factor, 0.0, 1.0));
    return color;
}

bool is_similarity(const Affine& m) {
    const double first = std::hypot(m.a, m.b), second = std::hypot(m.c, m.d);
    const double scale = std::max(first, second);
    return scale > 0 && std::abs(first - second) <= scale * 1e-4 &&
           std::abs(m.a * m.c + m.b * m.d) <= scale * scale * 1e-4;
}

/// Where a focal radial gradient puts a point: 0 at the focus, 1 on the circle, along the ray from the focus.
double focal_offset(Point p, Point centre, double radius, Point focus) {
    const Vec2 v = p - focus;
    const double length_squared = v.length_squared();
    if (!(length_squared > 0)) return 0;
    const Vec2 from_centre = focus - centre;
    const double along = from_centre.x * v.x + from_centre.y * v.y;
    const double rest = from_centre.length_squared() - radius * radius;
    const double reach = (-along + std::sqrt(std::max(along * along - length_squared * rest, 0.0))) / length_squared;
    return reach > 0 ? 1 / reach : 1;
}

/// Points spread over what the gradient paints, in its own space: the painted box when it is known, else the circle
/// and some of what lies around it.
std::vector<Point> focal_samples(Point centre, double radius, const std::optional<Rect>& painted,
                                 const Affine& gradient_to_user) {
    constexpr int across = 24;
    std::vector<Point> samples;
    const auto to_gradient = gradient_to_user.inverse();
    const bool boxed = painted && to_gradient && painted->width() > 0 && painted->height() > 0;
    constexpr double reach = 1.5;
    for (int row = 0; row < across; ++row)
        for (int column = 0; column < across; ++column) {
            const double u = (column + 0.5) / across, v = (row + 0.5) / across;
            if (boxed) {
                samples.push_back(*to_gradient *
                                  Point{painted->x0 + u * painted->width(), painted->y0 + v * painted->height()});
            } else {
                samples.push_back({centre.x + radius * reach * (2 * u - 1), centre.y + radius * reach * (2 * v - 1)});
            }
        }
    return samples;
}

struct Circle {
    Point centre;
    double radius;
};

/// A focal circle that is the end circle itself leaves a radial gradient no span, which SVG does not define.
bool focal_circle_is_end_circle(Point centre, double radius, Point focus, double focal_radius) {
    const double tolerance = radius * 1e-6;
    return std::abs(focal_radius - radius) <= tolerance && (focus - centre).length() <= tolerance;
}

constexpr std::string_view spanless_gradient_message =
    "The radial gradient's focal circle is its end circle, which leaves it no span between them, a case SVG does not "
    "define and programs draw differently";

/// The plain radial gradient closest to a focal one: a centre between the focus and the circle's centre and a radius
/// chosen so that the offsets differ least, by least squares over `samples` (points of the painted area, in the
/// gradient's space), where both pad with their last colour.
Circle fitted_focal_circle(Point centre, double radius, Point focus, std::span<const Point> samples) {
    // A focus on or outside the circle is drawn as if just inside it.
    const Vec2 offset = focus - centre;
    const double distance = offset.length();
    if (distance > radius * 0.99) focus = centre + offset * (radius * 0.99 / distance);
    std::vector<std::pair<Point, double>> points;
    for (const Point p : samples) points.emplace_back(p, std::min(focal_offset(p, centre, radius, focus), 1.0));
    Circle best{focus, radius};
    double least = std::numeric_limits<double>::infinity();
    constexpr int shares = 8;
    for (int share = 0; share <= shares; ++share) {
        const Point candidate = focus + (centre - focus) * (static_cast<double>(share) / shares);
        for (double scale = 0.5; scale <= 2.5; scale += 0.05) {
            double error = 0;
            for (const auto& [p, wanted] : points) {
                const double t = std::min((p - candidate).length() / (radius * scale), 1.0);
                error += (t - wanted) * (t - wanted);
            }
            if (error < least) {
                least = error;
                best = {candidate, radius * scale};
            }
        }
    }
    return best;
}

} // namespace

static std::optional<GradientDefinition> resolve_gradient(pugi::xml_node start,
                                                          const std::function<pugi::xml_node(std::string_view)>& find) {
    GradientDefinition definition;
    definition.radial = element_name(start) == "radialGradient";
    std::set<const void*> visited;
    bool have_units = false, have_transform = false, have_spread = false;
    for (pugi::xml_node node = start; node && is_gradient(node) && visited.size() < most_gradient_references;) {
        if (!visited.insert(node.internal_object()).second) break;
        if (!have_units && node.attribute("gradientUnits")) {
            const std::string_view units = trim_space(node.attribute("gradientUnits").value());
            definition.bounding_box_units = units != "userSpaceOnUse";
            if (units != "userSpaceOnUse" && units != "objectBoundingBox")
                definition.unreadable.push_back("gradientUnits");
            have_units = true;
        }
        if (!have_transform && node.attribute("gradientTransform")) {
            const auto parsed = parse_transform_list(node.attribute("gradientTransform").value());
            if (!parsed) definition.unreadable.push_back("gradientTransform");
            definition.transform = parsed.value_or(Affine{});
            have_transform = true;
        }
        if (!have_spread && node.attribute("spreadMethod")) {
            // Any other word leaves the default, which the report names.
            const std::string_view spread = trim_space(node.attribute("spreadMethod").value());
            if (spread == "reflect" || spread == "repeat") definition.spread = spread;
            have_spread = true;
        }
        // Coordinates come only from gradients of the same kind.
        if ((element_name(node) == "radialGradient") == definition.radial) {
            for (const char* name : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy", "fr"})
                if (node.attribute(name)) definition.coordinates.try_emplace(name, node.attribute(name).value());
        }
        if (definition.stops.empty())
            for (const pugi::xml_node child : node.children())
                if (child.type() == pugi::node_element && element_name(child) == "stop")
                    definition.stops.push_back(child);
        const auto next = local_reference(href_of(node));
        node = next ? find(*next) : pugi::xml_node();
    }
    return definition;
}

/// Where a gradient's coordinates stand: the map from its units to user space, and the lengths they resolve against.
struct GradientSpace {
    Affine box_map;
    LengthContext lengths;
};

/// None when the gradient is in the units of a box that is missing or has no area.
static std::optional<GradientSpace> gradient_space(const GradientDefinition& definition,
                                                   const std::optional<Rect>& bounds, const LengthContext& lengths) {
    GradientSpace space{{}, lengths};
    if (definition.bounding_box_units) {
        if (!bounds || !(bounds->width() > 0 && bounds->height() > 0)) return std::nullopt;
        space.box_map = Affine::translate(bounds->origin()) * Affine::scale(bounds->width(), bounds->height());
        space.lengths = {.viewport_width = 1, .viewport_height = 1, .font_size = lengths.font_size};
    }
    return space;
}

/// The gradient's coordinate `name`, or `fallback` where it is missing or unreadable.
static double gradient_coordinate(const GradientDefinition& definition, const LengthContext& gradient_lengths,
                                  const char* name, std::string_view fallback, LengthAxis axis) {
    const auto found = definition.coordinates.find(name);
    const std::string_view text = found == definition.coordinates.end() ? fallback : found->second;
    // In box units the lengths resolve against a box of one unit, so a percentage is a fraction of the box.
    return parse_length(text, gradient_lengths, axis)
        .value_or(parse_length(fallback, gradient_lengths, axis).value_or(0));
}

void Converter::drop_box_less_gradient(SvgPaint& paint, const std::optional<Rect>& bounds) {
    if (paint.kind != SvgPaint::Kind::Reference || paint.outside) return;
    if (bounds && bounds->width() > 0 && bounds->height() > 0) return;
    const pugi::xml_node target = find_id(paint.reference);
    if (!target || !is_gradient(target)) return;
    if (!resolve_gradient(target, [&](std::string_view id) { return find_id(id); })->bounding_box_units) return;
    paint = paint.has_fallback ? SvgPaint{SvgPaint::Kind::Color, paint.color} : SvgPaint{};
}

std::vector<GradientStop> Converter::gradient_stops(const std::vector<pugi::xml_node>& stops,
                                                    const LengthContext& lengths) {
    std::vector<GradientStop> read;
    float last_offset = 0;
    for (const pugi::xml_node stop : stops) {
        // A stop seldom has an id of its own; its gradient names where it stands.
        const ComputedStyle stop_style = noted_style_in_place(stop, lengths, stop.parent());
        const double offset = std::clamp(parse_fraction(stop.attribute("offset").value()).value_or(0), 0.0, 1.0);
        last_offset = std::max(last_offset, static_cast<float>(offset));
        read.push_back({last_offset, scaled_alpha(stop_style.stop_color, stop_style.stop_opacity)});
    }
    return read;
}

std::optional<Color> Converter::solid_color_of(pugi::xml_node element, const SvgPaint& paint, double opacity,
                                               std::string_view property) {
    switch (paint.kind) {
    case SvgPaint::Kind::None: return std::nullopt;
    case SvgPaint::Kind::Color: return scaled_alpha(paint.color, opacity);
    case SvgPaint::Kind::Reference: break;
    }
    const pugi::xml_node target = paint.outside ? pugi::xml_node() : find_id(paint.reference);
    if (target && is_gradient(target)) {
        check_paint_server(target, viewport_);
        const auto definition = resolve_gradient(target, [&](std::string_view id) { return find_id(id); });
        std::vector<GradientStop> stops;
        for (const pugi::xml_node stop : definition->stops) {
            const ComputedStyle style = noted_style_in_place(stop, viewport_, stop.parent());
            stops.push_back({0, scaled_alpha(style.stop_color, style.stop_opacity)});
        }
        if (stops.empty()) return paint.has_fallback ? std::optional(scaled_alpha(paint.color, opacity)) : std::nullopt;
        if (stops.size() > 1)
            note(ImportOutcome::Approximated, "svg_gradient_as_color", element,
                 fmt::format("The gradient of the {} became one colour, its stops' average", property));
        return scaled_alpha(average_color(stops), opacity);
    }
    if (paint.has_fallback) {
        note(ImportOutcome::Approximated, "svg_paint_fallback", element,
             fmt::format("The {} paint \"{}\" is not available; its fallback colour is used", property,
                         paint.reference));
        return scaled_alpha(paint.color, opacity);
    }
    if (paint.outside)
        note(ImportOutcome::MissingAsset, "svg_paint_outside_file", element,
             fmt::format("The {} refers to another file, which is never read", property));
    else if (target && element_name(target) == "pattern")
        note(ImportOutcome::Skipped, "svg_pattern_skipped", element,
             fmt::format("The pattern of the {} was left out", property));
    else if (target)
        note(ImportOutcome::Skipped, "svg_reference_missing", element,
             fmt::format("The {} paint \"{}\" is a <{}>, which paints nothing", property, paint.reference,
                         element_name(target)));
    else
        note(ImportOutcome::Skipped, "svg_reference_missing", element,
             fmt::format("The {} paint \"{}\" does not exist", property, paint.reference));
    return std::nullopt;
}

std::optional<Affine> Converter::radial_gradient_map(const ComputedStyle& style, const std::optional<Rect>& bounds,
                                                     const Affine& user_to_geometry) {
    if (style.fill.kind != SvgPaint::Kind::Reference || style.fill.outside) return std::nullopt;
    const pugi::xml_node target = find_id(style.fill.reference);
    if (!target || element_name(target) != "radialGradient") return std::nullopt;
    const auto definition = resolve_gradient(target, [&](std::string_view id) { return find_id(id); });
    const auto space = gradient_space(*definition, bounds, {});
    if (!space) return std::nullopt;
    return user_to_geometry * space->box_map * definition->transform;
}

std::optional<document::WireFill> Converter::fill_of(pugi::xml_node element, const ComputedStyle& style,
                                                     const std::optional<Rect>& bounds, const Affine& user_to_geometry,
                                                     const LengthContext& lengths) {
    const SvgPaint& paint = style.fill;
    if (paint.kind == SvgPaint::Kind::None) return std::nullopt;
    const pugi::xml_node target =
        paint.kind == SvgPaint::Kind::Reference && !paint.outside ? find_id(paint.reference) : pugi::xml_node();
    if (!target || !is_gradient(target)) {
        const auto color = solid_color_of(element, paint, style.fill_opacity, "fill");
        if (!color) return std::nullopt;
        return document::WireFill{*color, document::SolidPaint{}};
    }
    check_paint_server(target, lengths);
    const auto definition = resolve_gradient(target, [&](std::string_view id) { return find_id(id); });
    std::vector<GradientStop> stops = gradient_stops(definition->stops, lengths);
    for (const std::string& attribute : definition->unreadable)
        note(ImportOutcome::Skipped, "svg_gradient_attribute_invalid", target,
             fmt::format("The gradient's {} could not be read and was left at its default", attribute));
    // A gradient without stops gives way to the paint's fallback colour, or paints nothing.
    if (stops.empty())
        return paint.has_fallback ? std::optional(document::WireFill{scaled_alpha(paint.color, style.fill_opacity),
                                                                     document::SolidPaint{}})
                                  : std::nullopt;
    const Color fill_color = scaled_alpha(document::opaque_white, style.fill_opacity);
    if (stops.size() == 1)
        return document::WireFill{scaled_alpha(stops.front().color, style.fill_opacity), document::SolidPaint{}};
    // Between the first and the last of stops at one offset, the others are never seen.
    for (std::size_t i = 1; i + 1 < stops.size();)
        if (stops[i - 1].offset == stops[i].offset && stops[i].offset == stops[i + 1].offset)
            stops.erase(stops.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    if (stops.size() > document::max_gradient_stops) {
        note(ImportOutcome::Approximated, "svg_gradient_stops_reduced", target,
             fmt::format("The gradient's {} stops were reduced to the {} a fill can hold", stops.size(),
                         document::max_gradient_stops));
        reduce_stops(stops);
    }
    if (definition->spread != "pad")
        note(ImportOutcome::Approximated, "svg_gradient_spread", target,
             fmt::format("The gradient's {} spread is drawn padded with its end colours", definition->spread));

    const auto space = gradient_space(*definition, bounds, lengths);
    if (!space) return std::nullopt;
    const Affine& box_map = space->box_map;
    const auto coordinate = [&](const char* name, std::string_view fallback, LengthAxis axis) {
        return gradient_coordinate(*definition, space->lengths, name, fallback, axis);
    };
    const Affine map = user_to_geometry * box_map * definition->transform;
    const auto inverse = map.inverse();
    if (!inverse) {
        note(ImportOutcome::Skipped, "svg_gradient_attribute_invalid", target,
             "The gradient's transform collapses it to nothing, so it paints nothing");
        return std::nullopt;
    }
    const auto to_position = [](Point p) {
        return document::Position{static_cast<float>(p.x), static_cast<float>(p.y)};
    };

    Result<document::WireFill, document::PaintError> built = corvane::fail(document::PaintError::NonFiniteGeometry);
    if (!definition->radial) {
        const Point start{coordinate("x1", "0%", LengthAxis::Horizontal), coordinate("y1", "0%", LengthAxis::Vertical)};
        const Point end{coordinate("x2", "100%", LengthAxis::Horizontal), coordinate("y2", "0%", LengthAxis::Vertical)};
        const Vec2 direction = end - start;
        if (!(direction.length_squared() > 0))
            return document::WireFill{scaled_alpha(stops.back().color, style.fill_opacity), document::SolidPaint{}};
        // Lines of equal colour stay parallel under any affine map, but not perpendicular to the mapped axis;
        // the axis is found again as their normal.
        const Vec2 normal = Vec2{inverse->a * direction.x + inverse->b * direction.y,
                                 inverse->c * direction.x + inverse->d * direction.y} /
                            direction.length_squared();
        const Point mapped_start = map * start;
        const Point mapped_end = mapped_start + normal / normal.length_squared();
        built = document::new_linear_gradient(stops, to_position(mapped_start), to_position(mapped_end));
    } else {
        const double cx = coordinate("cx", "50%", LengthAxis::Horizontal);
        const double cy = coordinate("cy", "50%", LengthAxis::Vertical);
        const double r = coordinate("r", "50%", LengthAxis::Diagonal);
        const auto focal = [&](const char* name, double centre, LengthAxis axis) {
            return definition->coordinates.contains(name) ? coordinate(name, "0", axis) : centre;
        };
        const double fx = focal("fx", cx, LengthAxis::Horizontal), fy = focal("fy", cy, LengthAxis::Vertical);
        const double fr = definition->coordinates.contains("fr") ? coordinate("fr", "0", LengthAxis::Diagonal) : 0;
        if (r < 0 || fr < 0)
            note(ImportOutcome::Skipped, "svg_gradient_attribute_invalid", target,
                 "The radial gradient's negative radius could not be used; it paints its last colour");
        if (!(r > 0) || fr < 0)
            return document::WireFill{scaled_alpha(stops.back().color, style.fill_opacity), document::SolidPaint{}};
        if (focal_circle_is_end_circle({cx, cy}, r, {fx, fy}, fr))
            note(ImportOutcome::Approximated, "svg_radial_gradient_spanless", target,
                 std::string(spanless_gradient_message));
        if (!is_similarity(map))
            note(ImportOutcome::Approximated, "svg_radial_gradient_stretched", target,
                 "A stretched radial gradient is drawn as a circle of the same area");
        const double focus_distance = std::hypot(fx - cx, fy - cy);
        const bool focused = focus_distance > r * 1e-3;
        if (focused || fr > 0)
            note(ImportOutcome::Approximated, "svg_radial_gradient_focus", target,
                 "The radial gradient's focal point was given up for the closest gradient around one centre");
        const Circle circle =
            focused ? fitted_focal_circle({cx, cy}, r, {fx, fy},
                                          focal_samples({cx, cy}, r, bounds, box_map * definition->transform))
                    : Circle{{cx, cy}, r};
        const double radius = circle.radius * std::sqrt(std::abs(map.determinant()));
        built = document::new_radial_gradient(stops, to_position(map * circle.centre), static_cast<float>(radius));
    }
    if (!built) {
        note(ImportOutcome::Approximated, "svg_gradient_as_color", target,
             "The gradient could not be drawn as given and became one colour");
        return document::WireFill{scaled_alpha(average_color(stops), style.fill_opacity), document::SolidPaint{}};
    }
    built->color = fill_color;
    return *built;
}

std::optional<Color> Converter::gradient_as_one_color(pugi::xml_node element, const ComputedStyle& style,
                                                      const std::optional<Rect>& bounds, const Affine& user_to_geometry,
                                                      const LengthContext& lengths) {
    const pugi::xml_node target = style.stroke.kind == SvgPaint::Kind::Reference && !style.stroke.outside
                                      ? find_id(style.stroke.reference)
                                      : pugi::xml_node();
    if (!target || !is_gradient(target)) return std::nullopt;
    ComputedStyle painted = style;
    painted.fill = style.stroke;
    painted.fill_opacity = style.stroke_opacity;
    // What is said of the gradient counts only when it is the colour drawn.
    std::vector<HeldNote> held;
    std::vector<HeldNote>* outer = std::exchange(held_notes_, &held);
    const auto fill = fill_of(element, painted, bounds, user_to_geometry, lengths);
    held_notes_ = outer;
    if (!fill || !std::holds_alternative<document::SolidPaint>(fill->paint)) return std::nullopt;
    for (HeldNote& entry : held) note(entry.outcome, entry.code, entry.element, std::move(entry.message));
    return fill->color;
}

std::optional<document::WireStroke> Converter::stroke_of(pugi::xml_node element, const ComputedStyle& style,
                                                         const std::optional<Rect>& bounds,
                                                         const Affine& user_to_geometry, const LengthContext& lengths) {
    if (style.stroke.kind == SvgPaint::Kind::None || !(style.stroke_width > 0)) return std::nullopt;
    // A gradient of no length or radius comes to one colour, which it paints exactly.
    auto color = gradient_as_one_color(element, style, bounds, user_to_geometry, lengths);
    if (!color) color = solid_color_of(element, style.stroke, style.stroke_opacity, "stroke");
    if (!color) return std::nullopt;
    document::WireStroke stroke;
    stroke.color = *color;
    stroke.width = static_cast<float>(style.stroke_width);
    if (stroke.width > document::max_stroke_width) {
        note(ImportOutcome::Approximated, "svg_stroke_too_wide", element,
             fmt::format("The stroke width {} was narrowed to {}", stroke.width, document::max_stroke_width));
        stroke.width = document::max_stroke_width;
    }
    stroke.cap = style.cap;
    stroke.join = style.join;
    stroke.miter_limit = static_cast<float>(style.miter_limit);
    if (!style.join_drawn_as_miter.empty())
        note(ImportOutcome::Approximated, "svg_line_join_approximated", element,
             fmt::format("The \"{}\" line join is drawn as a mitre", style.join_drawn_as_miter));
    if (!style.dashes.empty()) {
        std::vector<double> dashes = style.dashes;
        if (dashes.size() > document::max_dash_lengths) {
            note(
                ImportOutcome::Approximated, "svg_dash_pattern_shortened", element,
                fmt::format("The dash pattern of {} lengths was cut to {}", dashes.size(), document::max_dash_lengths));
            dashes.resize(document::max_dash_lengths);
        }
        for (const double dash : dashes) stroke.dash_pattern.push_back(static_cast<float>(dash));
        stroke.dash_offset = static_cast<float>(style.dash_offset);
    }
    if (style.non_scaling_stroke)
        note(ImportOutcome::Approximated, "svg_non_scaling_stroke", element,
             "The stroke scales with the shape; keeping its width on screen is not available");
    if (!document::validate_stroke(stroke)) {
        if (!document::validate_dash_pattern(stroke.dash_pattern)) {
            note(ImportOutcome::Approximated, "svg_dash_pattern_invalid", element,
                 "The dash pattern could not be used; the stroke is solid");
            stroke.dash_pattern.clear();
            stroke.dash_offset = 0;
        }
        if (!document::validate_stroke(stroke)) {
            note(ImportOutcome::Skipped, "svg_stroke_invalid", element,
                 "The stroke could not be used and was left out");
            return std::nullopt;
        }
    }
    return stroke;
}

} // namespace corvane::import_svg

namespace corvane::import_svg {
namespace {

/// Where along a gradient a point lies, or none where it paints nothing: a linear gradient from `start` to `end`, or
/// a radial one from the focal circle (`focus`, `focal_radius`) out to (`centre`, `radius`), in its own space.
struct GradientShape {
    bool radial = false;
    Point start, end;
    Point centre, focus;
    double radius = 0, focal_radius = 0;

    std::optional<double> offset_at(Point p) const {
        if (!radial) {
            const Vec2 along = end - start;
            return (p - start).dot(along) / along.length_squared();
        }
        // The largest s at which p lies on the circle between the two: centre f + s (c - f), radius fr + s (r - fr).
        const Vec2 cd = centre - focus, pd = p - focus;
        const double dr = radius - focal_radius;
        const double a = cd.length_squared() - dr * dr;
        const double b = pd.dot(cd) + focal_radius * dr;
        const double c = pd.length_squared() - focal_radius * focal_radius;
        const auto reaches = [&](double s) { return focal_radius + s * dr >= 0; };
        if (std::abs(a) < 1e-9 * std::max(1.0, radius * radius)) {
            if (std::abs(b) < 1e-12) return std::nullopt;
            const double s = c / (2 * b);
            return reaches(s) ? std::optional(s) : std::nullopt;
        }
        const double discriminant = b * b - a * c;
        if (discriminant < 0) return std::nullopt;
        const double root = std::sqrt(discriminant);
        const double larger = std::max((b + root) / a, (b - root) / a),
                     smaller = std::min((b + root) / a, (b - root) / a);
        if (reaches(larger)) return larger;
        if (reaches(smaller)) return smaller;
        return std::nullopt;
    }
};

/// The pixels that the pictures of one drawing's gradients may take together.
constexpr std::size_t max_gradient_picture_pixels = std::size_t{48} << 20;

double spread_offset(double t, std::string_view spread) {
    if (spread == "repeat") return t - std::floor(t);
    if (spread == "reflect") {
        const double period = t - 2 * std::floor(t / 2);
        return period > 1 ? 2 - period : period;
    }
    return std::clamp(t, 0.0, 1.0);
}

Color color_at(std::span<const GradientStop> stops, double t) {
    if (t <= stops.front().offset) return stops.front().color;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t > stops[i].offset) continue;
        const GradientStop &a = stops[i - 1], &b = stops[i];
        const double span = b.offset - a.offset;
        const auto u = static_cast<float>(span > 0 ? (t - a.offset) / span : 1);
        return {a.color.r + (b.color.r - a.color.r) * u, a.color.g + (b.color.g - a.color.g) * u,
                a.color.b + (b.color.b - a.color.b) * u, a.color.a + (b.color.a - a.color.a) * u};
    }
    return stops.back().color;
}

BezierPath closed_subpaths(const BezierPath& path) {
    BezierPath closed;
    bool open = false;
    for (const PathElement& element : path.elements()) {
        switch (element.verb) {
        case PathVerb::Move:
            if (open) closed.close();
            closed.move_to(element.to);
            open = true;
            break;
        case PathVerb::Line: closed.line_to(element.to); break;
        case PathVerb::Curve: closed.curve_to(element.control1, element.control2, element.to); break;
        case PathVerb::Close:
            closed.close();
            open = false;
            break;
        }
    }
    if (open) closed.close();
    return closed;
}

std::uint8_t channel_byte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

} // namespace

bool Converter::gradient_picture(pugi::xml_node element, const SvgPaint& paint, double opacity,
                                 const std::optional<Rect>& bounds, const BezierPath& area, bool even_odd,
                                 const Affine& full, const Place& place, const LengthContext& lengths,
                                 std::string_view what, bool only_check, const CoverageSource* coverage) {
    if (paint.kind != SvgPaint::Kind::Reference || paint.outside) return false;
    const pugi::xml_node target = find_id(paint.reference);
    if (!target || !is_gradient(target)) return false;
    const auto definition = resolve_gradient(target, [&](std::string_view id) { return find_id(id); });
    const std::vector<GradientStop> stops = gradient_stops(definition->stops, lengths);
    if (stops.size() < 2 || !definition->unreadable.empty()) return false;
    // A gradient in box units taken from a context is laid over the context's box.
    const auto to_user = (place.to_canvas * full).inverse();
    const bool over_context = definition->bounding_box_units && paint.context_box && to_user;
    const auto space =
        over_context
            ? std::optional(GradientSpace{*to_user * *paint.context_box,
                                          {.viewport_width = 1, .viewport_height = 1, .font_size = lengths.font_size}})
            : gradient_space(*definition, bounds, lengths);
    if (!space) return false;
    const Affine& box_map = space->box_map;
    const auto coordinate = [&](const char* name, std::string_view fallback, LengthAxis axis) {
        return gradient_coordinate(*definition, space->lengths, name, fallback, axis);
    };
    GradientShape shape{.radial = definition->radial};
    std::string why;
    if (definition->spread != "pad") why = fmt::format("{} spread", definition->spread);
    if (!shape.radial) {
        shape.start = {coordinate("x1", "0%", LengthAxis::Horizontal), coordinate("y1", "0%", LengthAxis::Vertical)};
        shape.end = {coordinate("x2", "100%", LengthAxis::Horizontal), coordinate("y2", "0%", LengthAxis::Vertical)};
        if (!((shape.end - shape.start).length_squared() > 0)) return false;
    } else {
        shape.centre = {coordinate("cx", "50%", LengthAxis::Horizontal), coordinate("cy", "50%", LengthAxis::Vertical)};
        shape.radius = coordinate("r", "50%", LengthAxis::Diagonal);
        shape.focus = {
            definition->coordinates.contains("fx") ? coordinate("fx", "0", LengthAxis::Horizontal) : shape.centre.x,
            definition->coordinates.contains("fy") ? coordinate("fy", "0", LengthAxis::Vertical) : shape.centre.y};
        shape.focal_radius = definition->coordinates.contains("fr") ? coordinate("fr", "0", LengthAxis::Diagonal) : 0;
        if (!(shape.radius > 0) || shape.focal_radius < 0) return false;
        // A focus outside the circle makes a cone between the two circles, outside which nothing is painted.
        if ((shape.focus - shape.centre).length() > shape.radius * 1e-3) why = "focal point";
        if (shape.focal_radius > 0) why = "focal radius";
    }
    if (why.empty() && !coverage) return false;

    const Affine user_to_canvas = place.to_canvas * full;
    const auto canvas_to_gradient = (user_to_canvas * box_map * definition->transform).inverse();
    const auto canvas_to_place = place.to_canvas.inverse();
    const auto area_bounds = area.bounds();
    if (!canvas_to_gradient || !canvas_to_place || !area_bounds) return false;
    const PictureFrame frame = picture_frame(user_to_canvas.map_bounds(*area_bounds));
    // Beyond its share of pixels a drawing's gradients are drawn as the fill's closest gradient.
    if (gradient_picture_pixels_ + frame.pixels() > max_gradient_picture_pixels) return false;
    if (only_check) return true;
    check_paint_server(target, lengths);
    if (!take_node()) return false;
    gradient_picture_pixels_ += frame.pixels();
    if (coverage)
        note(ImportOutcome::Flattened, "svg_gradient_picture", element,
             fmt::format("Text paints one colour; the text painted with the gradient \"{}\" became a picture of it",
                         paint.reference));
    else
        note(ImportOutcome::Flattened, "svg_gradient_picture", target,
             fmt::format("A fill cannot hold the gradient's {}; the {} became a picture of it cut to the shape", why,
                         what));
    if (shape.radial && focal_circle_is_end_circle(shape.centre, shape.radius, shape.focus, shape.focal_radius))
        note(ImportOutcome::Approximated, "svg_radial_gradient_spanless", target,
             std::string(spanless_gradient_message));
    if (frame.pixels() == 0) return true;
    std::optional<std::vector<float>> covered;
    if (coverage && !(covered = (*coverage)(frame))) return true;
    Bytes pixels(frame.pixels() * 4);
    for (std::uint32_t y = 0; y < frame.height; ++y)
        for (std::uint32_t x = 0; x < frame.width; ++x) {
            const Point canvas = frame.origin + Vec2{(x + 0.5) / frame.density, (y + 0.5) / frame.density};
            const auto t = shape.offset_at(*canvas_to_gradient * canvas);
            if (!t || !std::isfinite(*t)) continue;
            const Color color = color_at(stops, spread_offset(*t, definition->spread));
            std::uint8_t* pixel = pixels.data() + (std::size_t{y} * frame.width + x) * 4;
            pixel[0] = channel_byte(color.r);
            pixel[1] = channel_byte(color.g);
            pixel[2] = channel_byte(color.b);
            const float share = covered ? (*covered)[std::size_t{y} * frame.width + x] : 1.0f;
            pixel[3] = channel_byte(static_cast<float>(color.a * opacity * share));
        }
    auto png = image::encode_png(pixels, {frame.width, frame.height});
    if (!png) return true;
    document::Entity entity = png_layer(std::move(*png), frame.width, frame.height, frame.density);
    entity.name = name_of(target, "Gradient");
    entity.transform = similarity_part(*canvas_to_place * Affine::translate(frame.origin));

    if (coverage) {
        entity.name = name_of(element, "Text");
        const document::EntityID alone = ids_.next<document::EntityID>();
        project_.entities.insert(alone, std::move(entity));
        place.out->push_back(alone);
        return true;
    }
    // The picture inside a group cut to what it paints, every subpath closed as a fill closes it.
    BezierPath clip = closed_subpaths(area);
    reorient_for_nonzero(clip, even_odd);
    document::Group group;
    group.name = name_of(element, "Gradient");
    document::WireGroupClip wire{to_path_geometry(clip.transformed(full)), {}};
    if (!document::validate_group_clip(wire)) return true;
    group.clip = std::move(wire);
    const document::EntityID picture_id = ids_.next<document::EntityID>();
    project_.entities.insert(picture_id, std::move(entity));
    group.children = {picture_id};
    const document::GroupID id = ids_.next<document::GroupID>();
    project_.groups.insert(id, std::move(group));
    place.out->push_back(id);
    return true;
}

} // namespace corvane::import_svg
