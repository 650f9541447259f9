#include "corvane_templates/design.hpp"

#include "corvane_base/invariant.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace corvane::templates::design {

using namespace document;

namespace {

std::vector<GradientStop> gradient_stops(Stops stops) {
    std::vector<GradientStop> given;
    for (const auto& [offset, color] : stops) given.push_back({offset, color});
    auto checked = gradient_stops_from_slice(given);
    invariant(checked.has_value(), "valid design gradient stops");
    return std::move(*checked);
}

} // namespace

FillPaint linear_paint(Position from, Position to, Stops stops) {
    return LinearGradient{.start = from, .end = to, .stops = gradient_stops(stops)};
}

FillPaint radial_paint(Position center, float radius, Stops stops) {
    return RadialGradient{.center = center, .radius = radius, .stops = gradient_stops(stops)};
}

PathGeometry wave_band(float width, float height, float amplitude, int crests, bool flip) {
    PathSubpath band{.closed = true};
    const int turns = 2 * crests;
    const float step = width / static_cast<float>(turns);
    for (int turn = 0; turn <= turns; ++turn) {
        const float x = step * static_cast<float>(turn);
        const float y = ((turn % 2 == 0) != flip) ? -amplitude : amplitude;
        band.nodes.push_back({.position = {x, y},
                              .in_handle = Position{x - step / 2.6f, y},
                              .out_handle = Position{x + step / 2.6f, y}});
    }
    band.nodes.push_back({.position = {width, height}});
    band.nodes.push_back({.position = {0, height}});
    return PathGeometry{{std::move(band)}};
}

namespace {

// The handle length, as a share of the radius, that makes a quarter of a cubic Bezier circle.
constexpr float quarter_circle_handle = 0.5523f;

PathNode curve_node(Position at, Position along, float length_x, float length_y) {
    return {.position = at,
            .in_handle = Position{at.x - along.x * length_x, at.y - along.y * length_y},
            .out_handle = Position{at.x + along.x * length_x, at.y + along.y * length_y}};
}

} // namespace

DropShadowEffect halo(float radius, Color color) {
    // A spread of a fifth of the blur keeps the light strong at the shape's edge before it falls away.
    return {.offset = {0, 0}, .blur_radius = radius, .spread = radius / 5, .color = color};
}

PathGeometry polyline(std::initializer_list<Position> points) {
    PathSubpath line;
    for (const Position& point : points) line.nodes.push_back({.position = point});
    return PathGeometry{{std::move(line)}};
}

PathGeometry rounded_outline(Size size, float corner_radius) {
    const float w = size.width, h = size.height, r = std::clamp(corner_radius, 0.0f, std::min(w, h) / 2);
    const float k = quarter_circle_handle * r;
    PathSubpath outline{.closed = true};
    if (!(r > 0)) {
        outline.nodes = {{.position = {0, 0}}, {.position = {w, 0}}, {.position = {w, h}}, {.position = {0, h}}};
        return PathGeometry{{std::move(outline)}};
    }
    const auto corner = [&](Position from, Position to, Position from_along, Position to_along) {
        outline.nodes.push_back(
            {.position = from, .out_handle = Position{from.x + from_along.x * k, from.y + from_along.y * k}});
        outline.nodes.push_back({.position = to, .in_handle = Position{to.x - to_along.x * k, to.y - to_along.y * k}});
    };
    // Each corner runs from the end of one side to the start of the next, the sides straight between them.
    corner({w - r, 0}, {w, r}, {1, 0}, {0, 1});
    corner({w, h - r}, {w - r, h}, {0, 1}, {-1, 0});
    corner({r, h}, {0, h - r}, {-1, 0}, {0, -1});
    corner({0, r}, {r, 0}, {0, -1}, {1, 0});
    // The outline starts where the top side leaves the top-left corner.
    std::rotate(outline.nodes.begin(), outline.nodes.end() - 1, outline.nodes.end());
    return PathGeometry{{std::move(outline)}};
}

PathGeometry ellipse_outline(Size size) {
    const float rx = size.width / 2, ry = size.height / 2;
    const float kx = quarter_circle_handle * rx, ky = quarter_circle_handle * ry;
    PathSubpath outline{.closed = true};
    outline.nodes = {curve_node({0, ry}, {0, -1}, kx, ky), curve_node({rx, 0}, {1, 0}, kx, ky),
                     curve_node({2 * rx, ry}, {0, 1}, kx, ky), curve_node({rx, 2 * ry}, {-1, 0}, kx, ky)};
    return PathGeometry{{std::move(outline)}};
}

PathGeometry dial_path(float radius) {
    const float k = quarter_circle_handle * radius, r = radius;
    PathSubpath dial;
    const std::array<Position, 5> points{Position{r, 0}, {2 * r, r}, {r, 2 * r}, {0, r}, {r, 0}};
    const std::array<Position, 5> tangents{Position{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    for (std::size_t index = 0; index < points.size(); ++index) {
        const Position at = points[index], along = tangents[index];
        dial.nodes.push_back({.position = at,
                              .in_handle = Position{at.x - along.x * k, at.y - along.y * k},
                              .out_handle = Position{at.x + along.x * k, at.y + along.y * k}});
    }
    return PathGeometry{{std::move(dial)}};
}

TrackSpec keys(PropertyKind property, TrackBlend blend, std::initializer_list<Key> keys, Easing easing) {
    return track(property, blend, keys, easing);
}

TrackSpec offset(PropertyKind property, float from, float to, Easing easing) {
    return track(property, TrackBlend::Add, {{0, from}, {1, to}}, easing);
}

TrackSpec factor(PropertyKind property, float from, float to, Easing easing) {
    return track(property, TrackBlend::Multiply, {{0, from}, {1, to}}, easing);
}

ProjectBuilder& reveal_text(ProjectBuilder& project, std::string name, std::string_view text, double start,
                            double duration, TextRevealStyle style, float unit, float stagger, float distance,
                            bool exit) {
    const float from = exit ? 1.0f : 0.0f;
    project.clip(std::move(name), text, exit ? ClipPhase::Out : ClipPhase::In, start, duration,
                 {track(PropertyKind::TextReveal, TrackBlend::Replace, {{0, from}, {1, 1 - from}}, LinearEasing{})});
    return project.edit_clip([&](AnimationClip& clip) {
        clip.text_reveal = TextRevealParameters{
            .appearance = style, .exit = exit, .unit_duration = unit, .stagger = stagger, .distance = distance};
        // An exit follows an entrance on the same text, which must not see the exit's first pose before it starts.
        if (exit) clip.fill.before = false;
    });
}

ProjectBuilder& count(ProjectBuilder& project, std::string name, std::string_view text, double start, double duration,
                      double from, double to, CounterFormat format, Easing easing) {
    return project.clip(std::move(name), text, ClipPhase::Custom, start, duration,
                        {track(PropertyKind::TextCounter, TrackBlend::Replace,
                               {{0, CounterValue{from, format}}, {1, CounterValue{to, format}}}, easing)});
}

ProjectBuilder& retext(ProjectBuilder& project, std::string name, std::string_view text, double start, double duration,
                       std::string from, std::string to, TextTransitionKind kind) {
    return project
        .clip(std::move(name), text, ClipPhase::Custom, start, duration,
              {track(PropertyKind::TextContent, TrackBlend::Replace, {{0, std::move(from)}, {1, std::move(to)}},
                     LinearEasing{}),
               track(PropertyKind::TextTransition, TrackBlend::Replace, {{0, kind}}, StepsEasing{})})
        // A later change must not show its first text while an earlier one is still under way.
        .edit_clip([](AnimationClip& clip) { clip.fill.before = false; });
}

ProjectBuilder& draw_on(ProjectBuilder& project, std::string name, std::string_view target, double start,
                        double duration, Easing easing) {
    return project.clip(std::move(name), target, ClipPhase::In, start, duration,
                        {track(PropertyKind::StrokeReveal, TrackBlend::Replace, {{0, 0.0f}, {1, 1.0f}}, easing)});
}

} // namespace corvane::templates::design
