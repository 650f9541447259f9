#include "corvane_showcase/design.hpp"

#include "corvane_base/invariant.hpp"

#include <array>
#include <vector>

namespace corvane::showcase::design {

using namespace document;

namespace {

std::vector<GradientStop> gradient_stops(Stops stops) {
    std::vector<GradientStop> given;
    for (const auto& [offset, color] : stops) given.push_back({offset, color});
    auto checked = gradient_stops_from_slice(given);
    invariant(checked.has_value(), "valid showcase gradient stops");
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

PathGeometry dial_path(float radius) {
    // The handle length that makes a quarter of a cubic Bezier circle.
    const float k = 0.5523f * radius, r = radius;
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

templates::TrackSpec keys(PropertyKind property, TrackBlend blend, std::initializer_list<templates::Key> keys,
                          Easing easing) {
    return templates::track(property, blend, keys, easing);
}

templates::TrackSpec offset(PropertyKind property, float from, float to, Easing easing) {
    return templates::track(property, TrackBlend::Add, {{0, from}, {1, to}}, easing);
}

templates::TrackSpec factor(PropertyKind property, float from, float to, Easing easing) {
    return templates::track(property, TrackBlend::Multiply, {{0, from}, {1, to}}, easing);
}

templates::ProjectBuilder& reveal_text(templates::ProjectBuilder& project, std::string name, std::string_view text,
                                       double start, double duration, TextRevealStyle style, float unit, float stagger,
                                       float distance, bool exit) {
    const float from = exit ? 1.0f : 0.0f;
    project.clip(
        std::move(name), text, exit ? ClipPhase::Out : ClipPhase::In, start, duration,
        {templates::track(PropertyKind::TextReveal, TrackBlend::Replace, {{0, from}, {1, 1 - from}}, LinearEasing{})});
    return project.edit_clip([&](AnimationClip& clip) {
        clip.text_reveal = TextRevealParameters{
            .appearance = style, .exit = exit, .unit_duration = unit, .stagger = stagger, .distance = distance};
        // An exit follows an entrance on the same text, which must not see the exit's first pose before it starts.
        if (exit) clip.fill.before = false;
    });
}

templates::ProjectBuilder& count(templates::ProjectBuilder& project, std::string name, std::string_view text,
                                 double start, double duration, double from, double to, CounterFormat format,
                                 Easing easing) {
    return project.clip(std::move(name), text, ClipPhase::Custom, start, duration,
                        {templates::track(PropertyKind::TextCounter, TrackBlend::Replace,
                                          {{0, CounterValue{from, format}}, {1, CounterValue{to, format}}}, easing)});
}

templates::ProjectBuilder& retext(templates::ProjectBuilder& project, std::string name, std::string_view text,
                                  double start, double duration, std::string from, std::string to,
                                  TextTransitionKind kind) {
    return project
        .clip(std::move(name), text, ClipPhase::Custom, start, duration,
              {templates::track(PropertyKind::TextContent, TrackBlend::Replace,
                                {{0, std::move(from)}, {1, std::move(to)}}, LinearEasing{}),
               templates::track(PropertyKind::TextTransition, TrackBlend::Replace, {{0, kind}}, StepsEasing{})})
        // A later change must not show its first text while an earlier one is still under way.
        .edit_clip([](AnimationClip& clip) { clip.fill.before = false; });
}

templates::ProjectBuilder& draw_on(templates::ProjectBuilder& project, std::string name, std::string_view target,
                                   double start, double duration, Easing easing) {
    return project.clip(
        std::move(name), target, ClipPhase::In, start, duration,
        {templates::track(PropertyKind::StrokeReveal, TrackBlend::Replace, {{0, 0.0f}, {1, 1.0f}}, easing)});
}

} // namespace corvane::showcase::design
