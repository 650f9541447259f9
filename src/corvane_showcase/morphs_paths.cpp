#include "corvane_showcase/design.hpp"
#include "corvane_showcase/families.hpp"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <numbers>

// Morphs and motion paths: outlines that become other outlines, and things that travel along a line.
namespace corvane::showcase::families {

using namespace document;
using namespace design;
using templates::ProjectBuilder;
using enum ClipPhase;
using enum PropertyKind;
using enum TrackBlend;
using Path = document::PathGeometry;

namespace {

constexpr float tau = 2 * std::numbers::pi_v<float>;

/// A closed blob through `radii.size()` points round `center`, smooth at every node.
Path blob(Position center, std::initializer_list<float> radii, float turn = 0) {
    PathSubpath outline{.closed = true};
    const auto count = static_cast<float>(radii.size());
    const float handle = 4.0f / 3.0f * std::tan(std::numbers::pi_v<float> / (2 * count));
    int index = 0;
    for (const float radius : radii) {
        const float angle = turn + tau * static_cast<float>(index++) / count;
        const Position at{center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
        const Position tangent{-std::sin(angle) * radius * handle, std::cos(angle) * radius * handle};
        outline.nodes.push_back({.position = at,
                                 .in_handle = Position{at.x - tangent.x, at.y - tangent.y},
                                 .out_handle = Position{at.x + tangent.x, at.y + tangent.y}});
    }
    return Path{{std::move(outline)}};
}

/// Straight segments through the points, closed or open.
PathSubpath polyline(std::initializer_list<Position> points, bool closed) {
    PathSubpath subpath{.closed = closed};
    for (const Position point : points) subpath.nodes.push_back({.position = point});
    return subpath;
}

/// A smooth open curve through the points (Catmull-Rom handles).
Path smooth_curve(std::initializer_list<Position> points) {
    const std::vector<Position> at(points);
    PathSubpath curve;
    for (std::size_t index = 0; index < at.size(); ++index) {
        const Position before = at[index == 0 ? 0 : index - 1], after = at[std::min(index + 1, at.size() - 1)];
        const Position tangent{(after.x - before.x) / 6, (after.y - before.y) / 6};
        curve.nodes.push_back({.position = at[index],
                               .in_handle = Position{at[index].x - tangent.x, at[index].y - tangent.y},
                               .out_handle = Position{at[index].x + tangent.x, at[index].y + tangent.y}});
    }
    return Path{{std::move(curve)}};
}

templates::TrackSpec morph(std::initializer_list<templates::Key> shapes, Easing easing = ease::glide) {
    return templates::track(PropertyKind::PathGeometry, Replace, shapes, easing);
}

/// A clip that carries the target along `path`.
ProjectBuilder& travel(ProjectBuilder& p, std::string name, std::string_view target, double start, double duration,
                       Path path, bool follow, MotionPathPositioning positioning = MotionPathPositioning::Relative,
                       Easing easing = ease::glide) {
    return p.clip(std::move(name), target, Custom, start, duration, {}).edit_clip([&](AnimationClip& clip) {
        clip.motion_path = MotionPath{.geometry = std::move(path),
                                      .positioning = positioning,
                                      .orientation = follow ? MotionPathOrientation{FollowOrientation{}}
                                                            : MotionPathOrientation{FixedOrientation{}},
                                      .easing = easing};
    });
}

ProjectBuilder& round_caps(ProjectBuilder& p) {
    return p.edit_last([](Entity& entity) {
        entity.shape()->stroke->cap = StrokeCap::Round;
        entity.shape()->stroke->join = StrokeJoin::Round;
    });
}

// A soft blob that keeps changing its mind, with a smaller one echoing it.
void blob_morph(ProjectBuilder& p) {
    const Color lilac = hex(0xF3E8FF), violet = hex(0x7C3AED), pink = hex(0xF472B6), ink = hex(0x2E1065);
    const Position middle{540, 500};
    const Path calm = blob(middle, {300, 300, 300, 300, 300, 300, 300, 300});
    const Path lean = blob(middle, {340, 250, 320, 270, 360, 240, 310, 280});
    const Path stretch = blob(middle, {260, 350, 240, 330, 270, 360, 230, 340}, 0.2f);
    p.background(lilac)
        .shape("Echo blob", {40, 40}, calm, pink)
        .opacity(0.45f)
        .shape("Blob", {0, 0}, calm, violet)
        .fill_paint(linear_paint({240, 200}, {840, 800}, {{0, hex(0xA78BFA)}, {1, hex(0x6D28D9)}}))
        .clip("Blob morphs", "Blob", Loop, 0, 60, {morph({{0, calm}, {0.33f, lean}, {0.66f, stretch}, {1, calm}})})
        .loop_every(4.5)
        .clip("Echo morphs", "Echo blob", Loop, 0.3, 60,
              {morph({{0, stretch}, {0.33f, calm}, {0.66f, lean}, {1, stretch}})})
        .loop_every(4.5)
        .clip("Blob turns", "Blob", Loop, 0, 60, {keys(Rotation, Add, {{0, 0.0f}, {1, tau}}, ease::linear)})
        .loop_every(18)
        .text("Title", {140, 880}, "organic", 84, {800, 100}, ink)
        .text_weight(300)
        .text_alignment(TextAlignment::Center)
        .letter_spacing(6)
        .clip("Title fades", "Title", In, 0.3, 1.0, {offset(PositionY, 30, 0), factor(Opacity, 0, 1)});
}

// The play button turns into pause and back: two halves of the triangle become the two bars.
void play_pause(ProjectBuilder& p) {
    const Color base = hex(0x0F172A), disc = hex(0x22C55E), glyph = hex(0x052E16);
    const auto icon = [](std::initializer_list<Position> left, std::initializer_list<Position> right) {
        return Path{{polyline(left, true), polyline(right, true)}};
    };
    const Path play =
        icon({{20, 0}, {110, 50}, {110, 150}, {20, 200}}, {{110, 50}, {200, 100}, {200, 100}, {110, 150}});
    const Path pause = icon({{30, 0}, {85, 0}, {85, 200}, {30, 200}}, {{135, 0}, {190, 0}, {190, 200}, {135, 200}});
    p.background(base)
        .ellipse("Pulse ring", {340, 340}, {400, 400}, hex(0x22C55E, 0.25f))
        .ellipse("Button", {340, 340}, {400, 400}, disc)
        .effect(DropShadowEffect{{0, 24}, 50, 0, hex(0x22C55E, 0.35f)})
        .shape("Glyph", {440, 440}, play, glyph)
        .clip("Button arrives", "Button", In, 0, 0.7, templates::pop_in())
        .clip("Glyph morphs", "Glyph", Loop, 0.9, 60,
              {morph({{0, play}, {0.15f, pause}, {0.5f, pause}, {0.65f, play}, {1, play}}, ease::snap)})
        .loop_every(2.4)
        .clip("Glyph squeezes", "Glyph", Loop, 0.9, 60,
              {keys(Scale, Multiply,
                    {{0, 1.0f}, {0.07f, 0.85f}, {0.15f, 1.0f}, {0.5f, 1.0f}, {0.57f, 0.85f}, {0.65f, 1.0f}, {1, 1.0f}},
                    ease::glide)})
        .loop_every(2.4)
        .clip("Ring pulses", "Pulse ring", Loop, 0.9, 60,
              {keys(Scale, Multiply, {{0, 1.0f}, {0.4f, 1.45f}, {1, 1.45f}}, ease::snap),
               keys(Opacity, Replace, {{0, 0.9f}, {0.4f, 0.0f}, {1, 0.0f}}, ease::linear)})
        .loop_every(1.2)
        .text("State", {240, 860}, "Now playing", 44, {600, 60}, hex(0xBBF7D0))
        .text_alignment(TextAlignment::Center);
}

// The menu's three lines fold into a cross and back.
void menu_to_close(ProjectBuilder& p) {
    const Color cream = hex(0xFFFBF5), ink = hex(0x18181B), orange = hex(0xF97316);
    const auto lines = [](std::array<Position, 6> at) {
        return Path{
            {polyline({at[0], at[1]}, false), polyline({at[2], at[3]}, false), polyline({at[4], at[5]}, false)}};
    };
    const Path menu = lines({{{0, 20}, {240, 20}, {0, 120}, {240, 120}, {0, 220}, {240, 220}}});
    const Path close = lines({{{30, 10}, {210, 230}, {120, 120}, {120, 120}, {30, 230}, {210, 10}}});
    p.background(cream)
        .rectangle("Menu panel", {0, 0}, {540, 1080}, 0, orange)
        .text("Panel heading", {80, 300}, "Work\nStudio\nJournal\nContact", 84, {420, 420}, hex(0xFFF7ED))
        .text_weight(700)
        .group("Menu", {"Menu panel", "Panel heading"})
        .shape("Icon", {700, 420}, menu, std::nullopt)
        .stroke(ink, 28);
    round_caps(p)
        .clip("Icon folds", "Icon", Loop, 0.6, 60,
              {morph({{0, menu}, {0.2f, close}, {0.6f, close}, {0.8f, menu}, {1, menu}}, ease::overshoot)})
        .loop_every(3.2)
        .clip("Icon turns", "Icon", Loop, 0.6, 60,
              {keys(Rotation, Add,
                    {{0, 0.0f},
                     {0.2f, std::numbers::pi_v<float> / 2},
                     {0.6f, std::numbers::pi_v<float> / 2},
                     {0.8f, 0.0f},
                     {1, 0.0f}},
                    ease::overshoot)})
        .loop_every(3.2)
        .clip("Menu slides", "Menu", Loop, 0.6, 60,
              {keys(PositionX, Add, {{0, -560.0f}, {0.2f, 0.0f}, {0.6f, 0.0f}, {0.8f, -560.0f}, {1, -560.0f}},
                    ease::snap)})
        .loop_every(3.2);
}

// A rectangle walks through a circle and a pill back to a square, turning and changing colour as it goes, while a
// playhead crosses its five keys on a strip of timeline below and each key lights as it is passed.
void shape_shift(ProjectBuilder& p) {
    const Color night = hex(0x111827), teal = hex(0x14B8A6), amber = hex(0xF59E0B), rose = hex(0xF43F5E),
                grey = hex(0x9CA3AF), rail = hex(0x374151);
    constexpr double start = 0.3, period = 4;
    constexpr float strip_left = 360, strip_width = 1200, strip_y = 860;
    p.background(night)
        .rectangle("Shifter", {760, 220}, {400, 400}, 0, teal)
        .clip("Shifter shifts", "Shifter", Loop, start, 60,
              {keys(CornerRadius, Replace, {{0, 0.0f}, {0.25f, 200.0f}, {0.5f, 200.0f}, {0.75f, 60.0f}, {1, 0.0f}},
                    ease::overshoot),
               keys(Width, Replace, {{0, 400.0f}, {0.25f, 400.0f}, {0.5f, 900.0f}, {0.75f, 400.0f}, {1, 400.0f}},
                    ease::overshoot),
               keys(Rotation, Add,
                    {{0, 0.0f},
                     {0.25f, 0.0f},
                     {0.5f, 0.0f},
                     {0.75f, std::numbers::pi_v<float> / 4},
                     {1, std::numbers::pi_v<float> / 2}},
                    ease::overshoot),
               keys(FillColor, Replace, {{0, teal}, {0.25f, amber}, {0.5f, rose}, {0.75f, teal}, {1, teal}},
                    ease::glide)})
        .loop_every(period)
        .rectangle("Timeline rail", {strip_left, strip_y - 2}, {strip_width, 4}, 2, rail);
    const std::array<const char*, 5> names{"square", "round", "pill", "turn", "square"};
    const std::array<Color, 5> colours{teal, amber, rose, teal, teal};
    for (std::size_t key = 0; key < names.size(); ++key) {
        const float x = strip_left + strip_width * static_cast<float>(key) / 4;
        const std::string diamond = fmt::format("Key {}", key + 1), label = diamond + " label";
        p.shape(diamond, {x, strip_y}, PolygonGeometry{{{0, -22}, {22, 0}, {0, 22}, {-22, 0}}}, colours[key])
            .text(label, {x - 100, strip_y + 40}, names[key], 30, {200, 44}, grey)
            .text_alignment(TextAlignment::Center)
            // Each key flares as the playhead reaches it; the last one shares its moment with the first.
            .clip(diamond + " flares", diamond, Loop, start + period * static_cast<double>(key % 4) / 4, 60,
                  {keys(Scale, Multiply, {{0, 1.7f}, {0.08f, 1.0f}, {1, 1.0f}}, ease::settle)})
            .loop_every(period)
            .edit_clip([](AnimationClip& clip) { clip.fill.before = false; });
    }
    p.rectangle("Playhead", {strip_left - 2, strip_y - 60}, {4, 120}, 2, hex(0xF9FAFB))
        .clip("Playhead runs", "Playhead", Loop, start, 60,
              {keys(PositionX, Add, {{0, 0.0f}, {1, strip_width}}, ease::linear)})
        .loop_every(period)
        .text("Caption", {120, 100}, "one layer, five keys", 40, {800, 56}, grey)
        .letter_spacing(6);
}

// A paper plane loops across the sky, turning with its path and leaving a dashed trail.
void paper_plane(ProjectBuilder& p) {
    const Color sky = hex(0xDBEAFE), ink = hex(0x1E3A8A), plane = hex(0xFF6B4A), fold = hex(0xC2410C);
    const Path route = smooth_curve({{160, 760},
                                     {560, 460},
                                     {900, 640},
                                     {1060, 380},
                                     {860, 260},
                                     {760, 420},
                                     {1180, 560},
                                     {1560, 300},
                                     {1800, 220}});
    p.background(sky)
        .ellipse("Cloud far", {1300, 700}, {420, 140}, hex(0xFFFFFF, 0.7f))
        .ellipse("Cloud near", {240, 200}, {520, 170}, hex(0xFFFFFF, 0.85f))
        .shape("Trail", {0, 0}, route, std::nullopt)
        .stroke(ink, 5)
        .edit_last([](Entity& entity) {
            entity.shape()->stroke->dash_pattern = {18, 16};
        })
        .shape("Plane body", {0, 0}, PolygonGeometry{{{-80, -60}, {100, 0}, {-80, 60}, {-40, 0}}}, plane)
        .effect(DropShadowEffect{{0, 18}, 16, 0, hex(0x1E3A8A, 0.25f)})
        .shape("Plane fold", {0, 0}, PolygonGeometry{{{-40, 0}, {100, 0}, {-60, 28}}}, fold)
        .group("Plane", {"Plane body", "Plane fold"})
        .edit_last_group([](Group& group) {
            group.transform.position = {160, 760};
        })
        .text("Title", {160, 900}, "Send it off", 72, {900, 90}, ink)
        .text_weight(700)
        .clip("Title rises", "Title", In, 0.2, 0.8, {offset(PositionY, 30, 0), factor(Opacity, 0, 1)})
        .clip("Clouds drift", "Cloud far", Custom, 0, 5, {offset(PositionX, 0, -120, ease::linear)})
        .clip("Near cloud drifts", "Cloud near", Custom, 0, 5, {offset(PositionX, 0, 200, ease::linear)});
    travel(p, "Plane flies", "Plane", 0.3, 4.0, route, true);
    draw_on(p, "Trail follows", "Trail", 0.3, 4.0, ease::glide);
}

// Planets on their own orbits around a warm sun, each at its own pace.
void orbit_system(ProjectBuilder& p) {
    const Color space = hex(0x030712), sun = hex(0xFDB813);
    const Position centre{540, 540};
    p.background(space).ellipse("Sun", {460, 460}, {160, 160}, sun).effect(halo(90, hex(0xFF8C00, 0.85f)));
    struct Planet {
        const char* name;
        float orbit, size;
        std::uint32_t rgb;
        double period;
    };
    const std::array planets{Planet{"Ember", 160, 28, 0xF97316, 2.5}, Planet{"Tide", 250, 44, 0x38BDF8, 4.0},
                             Planet{"Moss", 350, 36, 0x84CC16, 6.0}, Planet{"Frost", 450, 56, 0xE0E7FF, 9.0}};
    for (const Planet& planet : planets) {
        const std::string orbit = fmt::format("{} orbit", planet.name);
        p.shape(orbit, {centre.x - planet.orbit, centre.y - planet.orbit},
                EllipseGeometry{{2 * planet.orbit, 2 * planet.orbit}}, std::nullopt)
            .stroke(hex(0xFFFFFF, 0.12f), 2);
    }
    for (const Planet& planet : planets) {
        const std::string name = fmt::format("{} planet", planet.name);
        // The layer's corner travels the circle, so the circle is moved by half the planet.
        const Path ring = blob({centre.x - planet.size / 2, centre.y - planet.size / 2},
                               {planet.orbit, planet.orbit, planet.orbit, planet.orbit});
        Path open_ring = ring;
        open_ring.subpaths[0].nodes.push_back(open_ring.subpaths[0].nodes.front());
        open_ring.subpaths[0].closed = false;
        p.ellipse(name, {centre.x + planet.orbit, centre.y}, {planet.size, planet.size}, hex(planet.rgb));
        travel(p, name + " travels", name, 0, planet.period, std::move(open_ring), false,
               MotionPathPositioning::Absolute, ease::linear)
            .edit_clip([&](AnimationClip& clip) {
                clip.repeat = {.count = RepeatInfinite{}};
                clip.repeat_period_seconds = planet.period;
                clip.duration_seconds = 60;
                clip.phase = Loop;
            });
    }
    p.text("Title", {140, 980}, "ORBITS", 36, {800, 50}, hex(0x9CA3AF))
        .text_alignment(TextAlignment::Center)
        .letter_spacing(20);
}

// A signature writes itself in one stroke, and the name settles under it.
void signature(ProjectBuilder& p) {
    const Color paper = hex(0xFAF7F2), ink = hex(0x1D3557), grey = hex(0x8D99AE);
    const Path hand =
        smooth_curve({{200, 600}, {260, 380}, {330, 330},  {360, 420},  {300, 560},  {250, 600},  {330, 560},
                      {420, 470}, {470, 520}, {440, 580},  {520, 540},  {600, 440},  {640, 380},  {620, 460},
                      {600, 600}, {680, 520}, {760, 480},  {800, 540},  {760, 580},  {840, 560},  {930, 480},
                      {980, 520}, {960, 580}, {1040, 540}, {1140, 470}, {1200, 520}, {1300, 500}, {1500, 470}});
    p.background(paper).shape("Signature", {0, 0}, hand, std::nullopt).stroke(ink, 10);
    round_caps(p)
        .shape("Underline", {0, 0}, smooth_curve({{260, 660}, {900, 640}, {1600, 600}}), std::nullopt)
        .stroke(ink, 6);
    round_caps(p)
        .text("Name", {220, 760}, "Elena Marchetti", 56, {900, 70}, ink)
        .text_weight(500)
        .text("Role", {220, 840}, "Founder & creative director", 34, {900, 44}, grey);
    draw_on(p, "Signature writes", "Signature", 0.3, 2.4, ease::glide);
    draw_on(p, "Underline sweeps", "Underline", 2.5, 0.7, ease::snap);
    p.clip("Name settles", "Name", In, 2.6, 0.8, {offset(PositionY, 24, 0), factor(Opacity, 0, 1)})
        .clip("Role follows", "Role", In, 2.8, 0.8, {offset(PositionY, 24, 0), factor(Opacity, 0, 1)});
}

// A courier follows its route through the city while the stops light up.
void delivery_route(ProjectBuilder& p) {
    const Color land = hex(0xECFDF5), block = hex(0xD1FAE5), road = hex(0x065F46), van = hex(0xF97316),
                ink = hex(0x064E3B);
    p.background(land);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 7; ++column)
            p.rectangle(fmt::format("Block {}-{}", row + 1, column + 1), {80 + 260.0f * column, 80 + 240.0f * row},
                        {220, 200}, 24, block);
    const Path route = Path{{polyline(
        {{170, 930}, {170, 540}, {690, 540}, {690, 300}, {1210, 300}, {1210, 780}, {1730, 780}, {1730, 300}}, false)}};
    p.shape("Route", {0, 0}, route, std::nullopt).stroke(road, 12);
    round_caps(p);
    const std::array<Position, 4> stops{{{690, 540}, {1210, 300}, {1210, 780}, {1730, 300}}};
    for (std::size_t index = 0; index < stops.size(); ++index) {
        const std::string pin = fmt::format("Stop {}", index + 1);
        p.ellipse(pin, {stops[index].x - 30, stops[index].y - 30}, {60, 60}, hex(0xFFFFFF))
            .stroke(road, 10)
            .clip(pin + " lights", pin, Custom, 1.0 + 0.9 * index, 0.4,
                  {keys(FillColor, Replace, {{0, hex(0xFFFFFF)}, {1, van}}, ease::linear),
                   keys(Scale, Multiply, {{0, 1.0f}, {0.5f, 1.4f}, {1, 1.0f}}, ease::overshoot)});
    }
    p.rectangle("Courier", {140, 900}, {60, 60}, 18, van)
        .effect(DropShadowEffect{{0, 8}, 14, 0, hex(0x064E3B, 0.35f)})
        .text("Status", {80, 40}, "4 stops · on time", 40, {700, 50}, ink)
        .text_weight(700);
    draw_on(p, "Route draws", "Route", 0, 0.9, ease::glide);
    travel(p, "Courier drives", "Courier", 0.6, 4.0, route, false, MotionPathPositioning::Relative, ease::glide);
}

constexpr Piece pieces[] = {
    {"blob-morph", "Blob Morph", square, 5, 1.6, Rank::Lead, blob_morph},
    {"paper-plane", "Paper Plane", widescreen, 5, 2.6, Rank::Lead, paper_plane},
    {"play-pause", "Play Pause Morph", square, 4, 1.3, Rank::Catalogue, play_pause},
    {"menu-to-close", "Menu to Close", widescreen, 4, 1.4, Rank::Catalogue, menu_to_close},
    {"shape-shift", "Shape Shift", widescreen, 4.5, 2.3, Rank::Catalogue, shape_shift},
    {"orbit-system", "Orbit System", square, 6, 2.0, Rank::Catalogue, orbit_system},
    {"signature", "Signature", widescreen, 4.5, 2.0, Rank::Catalogue, signature},
    {"delivery-route", "Delivery Route", widescreen, 5, 2.8, Rank::Catalogue, delivery_route},
};

} // namespace

std::span<const Piece> morphs_paths() { return pieces; }

} // namespace corvane::showcase::families
