#include "corvane_export/lottie/lottie_layers.hpp"
#include "corvane_base/numeric.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_document/evaluation/shape_paths.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::exporting {
namespace {

using namespace document;

/// 180 / π in single precision.
/// The first point of a star of ours lies on its x axis, a Lottie star's above its centre.
constexpr float star_turn_degrees = 90;
constexpr float percent = 100;

LottieArray wrapped(float value) { return {LottieValue(value)}; }
LottieArray wrapped(const std::array<float, 3>& value) { return {value[0], value[1], value[2]}; }
LottieArray wrapped(const Color& color) { return lottie_rgb_array(color); }

bool same(float a, float b) { return a == b; }
bool same(const std::array<float, 3>& a, const std::array<float, 3>& b) { return a == b; }
bool same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

LottieValue static_value(float value) { return value; }
LottieValue static_value(const std::array<float, 3>& value) { return wrapped(value); }
LottieValue static_value(const Color& color) { return wrapped(color); }

LottieValue hold_keyframe(LottieArray value, std::size_t frame) {
    return lottie_object({{"h", 1}, {"s", std::move(value)}, {"t", frame}});
}

template <class Value>
LottieValue animated(std::span<const Value> values, const Value& none) {
    const Value& first = values.empty() ? none : values.front();
    if (std::ranges::all_of(values, [&](const Value& value) { return same(value, first); }))
        return lottie_object({{"a", 0}, {"k", static_value(first)}});
    LottieArray keyframes;
    keyframes.reserve(values.size());
    for (std::size_t frame = 0; frame < values.size(); ++frame)
        keyframes.push_back(hold_keyframe(wrapped(values[frame]), frame));
    return lottie_object({{"a", 1}, {"k", std::move(keyframes)}});
}

template <class Value, class Read>
std::vector<Value> series(std::span<const LottieFrameSample> samples, Read read) {
    std::vector<Value> values;
    values.reserve(samples.size());
    for (const LottieFrameSample& sample : samples) values.push_back(read(sample));
    return values;
}

LottieArray integer_triple(int a, int b, int c) { return {a, b, c}; }

LottieArray point_list(std::span<const Position> points) {
    LottieArray list;
    list.reserve(points.size());
    for (const Position& point : points) list.push_back(lottie_point(point.x, point.y));
    return list;
}

/// Our own renderer draws no corner rounder than half the short side; some players do not stop there.
float drawn_corner_radius(const RectangleGeometry& rectangle) {
    const float limit = std::min(rectangle.size.width, rectangle.size.height) * 0.5f;
    return std::max(std::min(rectangle.corner_radius, limit), 0.0f);
}

LottieValue box_centre(Size size) { return lottie_static(lottie_point(size.width * 0.5f, size.height * 0.5f)); }

LottieArray path_items(const PathGeometry& path) {
    LottieArray items;
    for (std::size_t j = 0; j < path.subpaths.size(); ++j) {
        items.push_back(lottie_object({{"ty", "sh"},
                                       {"ks", lottie_static(lottie_bezier_path(path.subpaths[j]))},
                                       {"nm", "Path " + std::to_string(j + 1)}}));
    }
    return items;
}

PathGeometry open_path(std::vector<Position> points, bool closed) {
    PathSubpath subpath{.nodes = {}, .closed = closed};
    for (const Position& point : points) subpath.nodes.push_back({point, std::nullopt, std::nullopt});
    return PathGeometry{{std::move(subpath)}};
}

// Fill ----------------------------------------------------------------------------------------------------------

bool has_fill(const LottieFrameSample& sample) { return sample.paint_kind != LottieNoFill; }
bool is_gradient_kind(std::uint32_t kind) { return kind == LottieLinear || kind == LottieRadial; }

struct TakenGradient {
    std::uint32_t kind = LottieLinear;
    LottieGradientSample gradient;
    Color fill_color;
};

LottieGradientSample gradient_sample(const FillPaint& paint) {
    LottieGradientSample sample;
    const auto copy_stops = [&](const std::vector<GradientStop>& stops) {
        sample.stop_count = static_cast<std::uint8_t>(std::min(stops.size(), sample.stops.size()));
        std::copy_n(stops.begin(), sample.stop_count, sample.stops.begin());
    };
    match(
        paint, [](const SolidPaint&) {},
        [&](const LinearGradient& linear) {
            sample.start = linear.start;
            sample.end = linear.end;
            copy_stops(linear.stops);
        },
        [&](const RadialGradient& radial) {
            sample.start = radial.center;
            sample.radius = radial.radius;
            copy_stops(radial.stops);
        });
    return sample;
}

/// The first frame's gradient, else the stored fill's.
std::optional<TakenGradient> taken_gradient(const Shape& shape, std::span<const LottieFrameSample> samples) {
    for (const LottieFrameSample& sample : samples)
        if (is_gradient_kind(sample.paint_kind))
            return TakenGradient{sample.paint_kind, sample.gradient, sample.fill_color};
    if (!shape.fill) return std::nullopt;
    if (std::holds_alternative<LinearGradient>(shape.fill->paint))
        return TakenGradient{LottieLinear, gradient_sample(shape.fill->paint), shape.fill->color};
    if (std::holds_alternative<RadialGradient>(shape.fill->paint))
        return TakenGradient{LottieRadial, gradient_sample(shape.fill->paint), shape.fill->color};
    return std::nullopt;
}

LottieValue gradient_fill(const TakenGradient& taken, std::span<const LottieFrameSample> samples) {
    const LottieGradientSample& gradient = taken.gradient;
    const std::span<const GradientStop> stops(gradient.stops.data(), gradient.stop_count);
    Color vanished = taken.fill_color;
    vanished.a = 0;
    std::vector<LottieArray> lists;
    lists.reserve(samples.size());
    for (const LottieFrameSample& sample : samples)
        lists.push_back(lottie_gradient_stops(stops, has_fill(sample) ? sample.fill_color : vanished));
    const LottieArray first = lists.empty() ? lottie_gradient_stops(stops, taken.fill_color) : lists.front();
    LottieValue colours;
    if (std::ranges::all_of(lists, [&](const LottieArray& list) { return list == first; })) {
        colours = lottie_static(first);
    } else {
        LottieArray keyframes;
        keyframes.reserve(lists.size());
        for (std::size_t frame = 0; frame < lists.size(); ++frame)
            keyframes.push_back(hold_keyframe(std::move(lists[frame]), frame));
        colours = lottie_object({{"a", 1}, {"k", std::move(keyframes)}});
    }
    const Position end =
        taken.kind == LottieRadial ? Position{gradient.start.x + gradient.radius, gradient.start.y} : gradient.end;
    return lottie_object({{"ty", "gf"},
                          {"e", lottie_static(lottie_point(end.x, end.y))},
                          {"g", lottie_object({{"p", gradient.stop_count}, {"k", std::move(colours)}})},
                          {"nm", "Gradient Fill"},
                          {"o", lottie_static(100)},
                          {"r", 1},
                          {"s", lottie_static(lottie_point(gradient.start.x, gradient.start.y))},
                          {"t", taken.kind == LottieRadial ? 2 : 1}});
}

LottieValue solid_fill(std::span<const LottieFrameSample> samples) {
    const auto colours =
        series<Color>(samples, [](const LottieFrameSample& s) { return has_fill(s) ? s.fill_color : opaque_black; });
    const auto alphas = series<float>(
        samples, [](const LottieFrameSample& s) { return has_fill(s) ? s.fill_color.a * percent : 0.0f; });
    return lottie_object({{"ty", "fl"},
                          {"c", lottie_animated_color(colours)},
                          {"nm", "Fill"},
                          {"o", lottie_animated_scalar(alphas)},
                          {"r", 1}});
}

std::optional<LottieValue> fill_item(const Shape& shape, std::span<const LottieFrameSample> samples) {
    if (auto taken = taken_gradient(shape, samples)) return gradient_fill(*taken, samples);
    if (std::ranges::any_of(samples, has_fill)) return solid_fill(samples);
    return std::nullopt;
}

// Stroke --------------------------------------------------------------------------------------------------------

int line_join_code(StrokeJoin join) {
    switch (join) {
    case StrokeJoin::Miter: return 1;
    case StrokeJoin::Round: return 2;
    case StrokeJoin::Bevel: break;
    }
    return 3;
}

LottieArray dash_entries(const LottieStrokeSample& style) {
    LottieArray entries;
    for (std::size_t i = 0; i < style.dash_count; ++i) {
        const bool dash = i % 2 == 0;
        entries.push_back(lottie_object(
            {{"n", dash ? "d" : "g"}, {"nm", dash ? "Dash" : "Gap"}, {"v", lottie_static(style.dashes[i])}}));
    }
    entries.push_back(lottie_object({{"n", "o"}, {"nm", "Offset"}, {"v", lottie_static(style.dash_offset)}}));
    return entries;
}

std::optional<LottieValue> stroke_item(std::span<const LottieFrameSample> samples) {
    const auto first = std::ranges::find_if(samples, [](const LottieFrameSample& s) { return s.stroke.has_value(); });
    if (first == samples.end()) return std::nullopt;
    const LottieStrokeSample& style = *first->stroke;
    const auto colours =
        series<Color>(samples, [](const LottieFrameSample& s) { return s.stroke ? s.stroke->color : opaque_black; });
    const auto alphas = series<float>(
        samples, [](const LottieFrameSample& s) { return (s.stroke ? s.stroke->color.a : 1.0f) * percent; });
    const auto widths =
        series<float>(samples, [](const LottieFrameSample& s) { return s.stroke ? s.stroke->width : 0.0f; });
    LottieObject item = lottie_object({{"ty", "st"},
                                       {"c", lottie_animated_color(colours)},
                                       {"lc", static_cast<int>(style.cap) + 1},
                                       {"lj", line_join_code(style.join)},
                                       {"ml", style.miter_limit},
                                       {"nm", "Stroke"},
                                       {"o", lottie_animated_scalar(alphas)},
                                       {"w", lottie_animated_scalar(widths)}});
    if (style.dash_count > 0) item.emplace_back("d", dash_entries(style));
    return LottieValue(std::move(item));
}

} // namespace

LottieValue lottie_static(LottieValue value) { return lottie_object({{"a", 0}, {"k", std::move(value)}}); }

LottieArray lottie_rgb_array(const Color& color) { return {color.r, color.g, color.b}; }

LottieArray lottie_point(float x, float y) { return {x, y}; }

LottieValue lottie_animated_scalar(std::span<const float> values) { return animated(values, 0.0f); }

LottieValue lottie_animated_vector(std::span<const std::array<float, 3>> values) {
    return animated(values, std::array<float, 3>{});
}

LottieValue lottie_animated_color(std::span<const Color> values) { return animated(values, Color{0, 0, 0, 0}); }

LottieValue lottie_layer_transform(std::span<const LottieFrameSample> samples, float k, float opacity_factor,
                                   Position anchor) {
    const auto opacities = series<float>(
        samples, [&](const LottieFrameSample& s) { return s.visible ? opacity_factor * s.opacity * percent : 0.0f; });
    const auto positions = series<std::array<float, 3>>(samples, [&](const LottieFrameSample& s) {
        return std::array{s.x * k, s.y * k, 0.0f};
    });
    const auto rotations = series<float>(samples, [](const LottieFrameSample& s) { return to_degrees(s.rotation); });
    // The per-axis factors carry flips, which a uniform scale alone would lose.
    const auto scales = series<std::array<float, 3>>(samples, [&](const LottieFrameSample& s) {
        return std::array{s.scale * s.scale_x * k * percent, s.scale * s.scale_y * k * percent, percent};
    });
    const LottieValue anchor_point = anchor == Position{} ? LottieValue(integer_triple(0, 0, 0))
                                                          : LottieValue(LottieArray{anchor.x, anchor.y, 0.0f});
    return lottie_object({{"a", lottie_static(anchor_point)},
                          {"o", lottie_animated_scalar(opacities)},
                          {"p", lottie_animated_vector(positions)},
                          {"r", lottie_animated_scalar(rotations)},
                          {"s", lottie_animated_vector(scales)}});
}

LottieArray lottie_shape_items(const ShapeGeometry& geometry) {
    return match(
        geometry,
        [](const RectangleGeometry& rectangle) {
            return LottieArray{
                lottie_object({{"ty", "rc"},
                               {"d", 1},
                               {"nm", "Rectangle"},
                               {"p", box_centre(rectangle.size)},
                               {"r", lottie_static(drawn_corner_radius(rectangle))},
                               {"s", lottie_static(lottie_point(rectangle.size.width, rectangle.size.height))}})};
        },
        [](const EllipseGeometry& ellipse) {
            return LottieArray{
                lottie_object({{"ty", "el"},
                               {"d", 1},
                               {"nm", "Ellipse"},
                               {"p", box_centre(ellipse.size)},
                               {"s", lottie_static(lottie_point(ellipse.size.width, ellipse.size.height))}})};
        },
        [](const StarGeometry& star) {
            return LottieArray{lottie_object({{"ty", "sr"},
                                              {"d", 1},
                                              {"ir", lottie_static(star.inner_radius)},
                                              {"is", lottie_static(0)},
                                              {"nm", "Star"},
                                              {"or", lottie_static(star.outer_radius)},
                                              {"os", lottie_static(0)},
                                              {"p", lottie_static(lottie_point(star.center.x, star.center.y))},
                                              {"pt", lottie_static(star.point_count)},
                                              {"r", lottie_static(star.rotation_degrees + star_turn_degrees)},
                                              {"sy", 1}})};
        },
        [](const ArcGeometry& arc) { return path_items(arc_geometry_to_path(arc)); },
        [](const LineGeometry& line) {
            return path_items(open_path({line.from, line.to}, false));
        },
        [](const PolygonGeometry& polygon) { return path_items(open_path(polygon.points, true)); },
        [](const PathGeometry& path) { return path_items(path); });
}

LottieValue lottie_bezier_path(const PathSubpath& subpath) {
    std::vector<Position> ins, outs, vertices;
    for (const PathNode& node : subpath.nodes) {
        const auto relative = [&](const std::optional<Position>& handle) {
            return handle ? Position{handle->x - node.position.x, handle->y - node.position.y} : Position{0, 0};
        };
        ins.push_back(relative(node.in_handle));
        outs.push_back(relative(node.out_handle));
        vertices.push_back(node.position);
    }
    return lottie_object(
        {{"c", subpath.closed}, {"i", point_list(ins)}, {"o", point_list(outs)}, {"v", point_list(vertices)}});
}

LottieArray lottie_gradient_stops(std::span<const GradientStop> stops, const Color& tint) {
    LottieArray list;
    list.reserve(stops.size() * 6);
    for (const GradientStop& stop : stops) {
        list.insert(list.end(), {stop.offset, stop.color.r * tint.r, stop.color.g * tint.g, stop.color.b * tint.b});
    }
    for (const GradientStop& stop : stops) list.insert(list.end(), {stop.offset, stop.color.a * tint.a});
    return list;
}

LottieValue build_lottie_shape_layer(std::uint64_t ind, std::string_view name, const Shape& shape,
                                     std::span<const LottieFrameSample> samples, std::uint64_t frame_count, float k) {
    LottieArray items = lottie_shape_items(shape.geometry);
    // Items listed earlier are drawn above later ones: the stroke goes over the fill, as our renderer draws it.
    if (auto stroke = stroke_item(samples)) items.push_back(std::move(*stroke));
    if (auto fill = fill_item(shape, samples)) items.push_back(std::move(*fill));
    return lottie_object({{"bm", 0},
                          {"ddd", 0},
                          {"ind", ind},
                          {"ip", 0},
                          {"ks", lottie_layer_transform(samples, k, 1)},
                          {"nm", name},
                          {"op", frame_count},
                          {"shapes", std::move(items)},
                          {"st", 0},
                          {"ty", 4}});
}

} // namespace corvane::exporting
