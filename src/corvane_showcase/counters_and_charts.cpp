#include "corvane_showcase/design.hpp"
#include "corvane_showcase/families.hpp"

#include <array>
#include <fmt/format.h>
#include <utility>

// Numbers that count and charts that grow, for reports and dashboards.
namespace corvane::showcase::families {

using namespace document;
using namespace design;
using templates::ProjectBuilder;
using enum ClipPhase;
using enum PropertyKind;
using enum TrackBlend;

namespace {

void from_bottom(AnimationClip& clip) { clip.anchor = ClipAnchor::Bottom; }

// Bars grow from the baseline one after another, each topped by its counting value.
void growth_bars(ProjectBuilder& p) {
    const Color paper = hex(0xFAFAF7), ink = hex(0x1C1C1E), grey = hex(0x8E8E93), green = hex(0x34C759),
                pale = hex(0xD1F2DA);
    const std::array<float, 6> values{32, 45, 41, 58, 71, 88};
    const std::array years{"2019", "2020", "2021", "2022", "2023", "2024"};
    p.background(paper)
        .text("Title", {200, 110}, "Revenue, €m", 64, {900, 80}, ink)
        .text_weight(700)
        .text("Subtitle", {200, 190}, "six years of steady growth", 36, {900, 50}, grey)
        .shape("Baseline", {200, 900}, polyline({{0, 0}, {1520, 0}}), std::nullopt)
        .stroke(hex(0xC7C7CC), 3);
    for (std::size_t index = 0; index < values.size(); ++index) {
        const float x = 240 + 250.0f * static_cast<float>(index), height = values[index] * 6.5f;
        const std::string bar = fmt::format("Bar {}", years[index]);
        const double start = 0.4 + 0.15 * static_cast<double>(index);
        p.rectangle(bar, {x, 900 - height}, {150, height}, 14, index + 1 == values.size() ? green : pale)
            .clip(bar + " grows", bar, In, start, 0.9, {factor(ScaleY, 0, 1, ease::overshoot)})
            .edit_clip(from_bottom)
            .text(bar + " value", {x - 25, 900 - height - 70}, "0", 48, {200, 60}, ink)
            .text_weight(700)
            .text_alignment(TextAlignment::Center)
            .text(bar + " year", {x - 25, 920}, years[index], 32, {200, 44}, grey)
            .text_alignment(TextAlignment::Center);
        count(p, bar + " counts", bar + " value", start, 0.9, 0, values[index], {}, ease::snap);
        p.clip(bar + " value rises", bar + " value", In, start, 0.9, {offset(PositionY, height, 0, ease::overshoot)});
    }
    draw_on(p, "Baseline draws", "Baseline", 0, 0.6);
    p.clip("Title in", "Title", In, 0, 0.6, {factor(Opacity, 0, 1), offset(PositionY, 20, 0)})
        .clip("Subtitle in", "Subtitle", In, 0.15, 0.6, {factor(Opacity, 0, 1)});
}

// A donut fills segment by segment while its total counts in the middle.
void donut_split(ProjectBuilder& p) {
    const Color night = hex(0x111827), white = hex(0xF9FAFB), grey = hex(0x9CA3AF);
    const std::array<Color, 4> colours{hex(0x60A5FA), hex(0xF472B6), hex(0xFBBF24), hex(0x34D399)};
    const std::array<float, 4> shares{0.42f, 0.27f, 0.19f, 0.12f};
    const std::array labels{"Direct 42%", "Social 27%", "Search 19%", "Email 12%"};
    p.background(night);
    float angle = -90;
    for (std::size_t index = 0; index < shares.size(); ++index) {
        const std::string segment = fmt::format("Segment {}", index + 1);
        const float sweep = 360 * shares[index] - 2;
        p.shape(segment, {0, 0}, ArcGeometry{{540, 500}, {330, 330}, angle, sweep, 0.7f}, colours[index])
            .clip(segment + " turns in", segment, In, 0.3 + 0.25 * static_cast<double>(index), 0.8,
                  {factor(Scale, 0.6f, 1, ease::overshoot), factor(Opacity, 0, 1),
                   offset(Rotation, -0.6f, 0, ease::snap)});
        angle += 360 * shares[index];
        const float x = 90 + 240.0f * static_cast<float>(index);
        p.rectangle(segment + " key", {x, 936}, {28, 28}, 8, colours[index])
            .text(segment + " label", {x + 40, 928}, labels[index], 30, {200, 44}, grey)
            .group(segment + " legend", {segment + " key", segment + " label"})
            .clip(segment + " legend in", segment + " legend", In, 0.5 + 0.25 * static_cast<double>(index), 0.5,
                  {factor(Opacity, 0, 1), offset(PositionY, 16, 0)});
    }
    p.text("Total", {340, 430}, "0", 110, {400, 130}, white)
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .text("Total label", {340, 560}, "visits this week", 32, {400, 44}, grey)
        .text_alignment(TextAlignment::Center);
    count(p, "Total counts", "Total", 0.3, 1.8, 0, 48210, {.use_grouping = true}, ease::snap);
    p.clip("Label in", "Total label", In, 0.6, 0.6, {factor(Opacity, 0, 1)});
}

// A line chart is drawn across a grid, a marker rides its last point and the change is called out.
void trend_line(ProjectBuilder& p) {
    const Color navy = hex(0x0B1736), line = hex(0x38BDF8), grid = hex(0x1E3A8A), white = hex(0xE0F2FE),
                green = hex(0x4ADE80);
    p.background(navy);
    for (int row = 0; row < 5; ++row)
        p.shape(fmt::format("Grid line {}", row + 1), {200, 260 + 140.0f * row}, LineGeometry{{0, 0}, {1520, 0}},
                std::nullopt)
            .stroke(grid, 2)
            .edit_last([](Entity& entity) {
                entity.shape()->stroke->dash_pattern = {10, 12};
            });
    const std::array<Position, 8> points{Position{0, 420}, {210, 380},  {420, 450},  {640, 300},
                                         {860, 330},       {1080, 200}, {1300, 230}, {1520, 60}};
    PathSubpath trend;
    for (const Position point : points) trend.nodes.push_back({.position = point});
    // The line's glow is a blurred, wider copy of it that draws on with it.
    for (const auto& [name, width] : {std::pair{"Trend glow", 26.0f}, std::pair{"Trend", 8.0f}}) {
        p.shape(name, {200, 260}, document::PathGeometry{{trend}}, std::nullopt)
            .stroke(width > 8 ? hex(0x38BDF8, 0.55f) : line, width)
            .edit_last([](Entity& entity) {
                entity.shape()->stroke->join = StrokeJoin::Round;
                entity.shape()->stroke->cap = StrokeCap::Round;
            });
        if (width > 8) p.effect(LayerBlurEffect{.radius = 18});
        draw_on(p, std::string(name) + " draws", name, 0.3, 1.8, ease::glide);
    }
    p.ellipse("Marker", {1696, 296}, {48, 48}, white)
        .text("Metric", {200, 110}, "Active users", 54, {800, 70}, white)
        .text_weight(700)
        .text("Change", {1300, 110}, "+0%", 64, {420, 80}, green)
        .text_weight(700)
        .text_alignment(TextAlignment::End);
    p.clip("Marker pops", "Marker", In, 2.0, 0.5, templates::pop_in())
        .clip("Marker pulses", "Marker", Loop, 2.5, 2.5,
              {keys(Scale, Multiply, {{0, 1.0f}, {0.5f, 1.3f}, {1, 1.0f}}, ease::glide)})
        .loop_every(1.0)
        .clip("Metric in", "Metric", In, 0, 0.6, {factor(Opacity, 0, 1)});
    count(p, "Change counts", "Change", 0.3, 1.8, 0, 64, {.prefix = "+", .suffix = "%"}, ease::glide);
}

// Three rings close on their targets, each with its own percentage.
void goal_rings(ProjectBuilder& p) {
    const Color black = hex(0x000000), grey = hex(0x8E8E93), white = hex(0xFFFFFF);
    const std::array<Color, 3> colours{hex(0xFA114F), hex(0xA6FF00), hex(0x00F0FF)};
    const std::array<float, 3> goals{0.82f, 0.64f, 0.93f};
    const std::array labels{"Move", "Exercise", "Stand"};
    p.background(black);
    for (std::size_t index = 0; index < 3; ++index) {
        const float size = 760 - 200.0f * static_cast<float>(index), at = 160 + 100.0f * static_cast<float>(index);
        const std::string ring = fmt::format("{} ring", labels[index]);
        p.shape(ring + " track", {at, at - 60}, EllipseGeometry{{size, size}}, std::nullopt)
            .stroke(hex(0x1C1C1E), 70)
            .shape(ring, {at, at - 60}, dial_path(size / 2), std::nullopt)
            .stroke(colours[index], 70)
            .edit_last([](Entity& entity) { entity.shape()->stroke->cap = StrokeCap::Round; });
        p.clip(ring + " closes", ring, In, 0.3 + 0.2 * static_cast<double>(index), 1.6,
               {keys(StrokeReveal, Replace, {{0, 0.0f}, {1, goals[index]}}, ease::snap)});
        const std::string label = fmt::format("{} value", labels[index]);
        p.text(label, {80 + 320.0f * static_cast<float>(index), 950}, "0%", 48, {300, 60}, colours[index])
            .text_weight(700)
            .text_alignment(TextAlignment::Center);
        count(p, label + " counts", label, 0.3 + 0.2 * static_cast<double>(index), 1.6, 0, goals[index] * 100,
              {.suffix = "%"}, ease::snap);
    }
    p.text("Day", {340, 440}, "TUE", 60, {400, 80}, white)
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .text("Date", {340, 510}, "14 May", 34, {400, 50}, grey)
        .text_alignment(TextAlignment::Center)
        .clip("Day in", "Day", In, 1.4, 0.6, {factor(Opacity, 0, 1)})
        .clip("Date in", "Date", In, 1.5, 0.6, {factor(Opacity, 0, 1)});
}

// One big number: it counts up, overshoots its unit and settles with a caption.
void big_number(ProjectBuilder& p) {
    const Color tomato = hex(0xFF5C39), cream = hex(0xFFF3E6), ink = hex(0x2A0E06);
    p.background(tomato)
        .text("Number", {120, 300}, "0", 380, {1680, 420}, cream)
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .letter_spacing(-12)
        .text("Caption", {120, 740}, "trees planted by our readers this year", 48, {1680, 64}, ink)
        .text_alignment(TextAlignment::Center)
        .rectangle("Rule", {860, 710}, {200, 8}, 4, ink);
    count(p, "Number counts", "Number", 0.2, 2.2, 0, 1250000, {.use_grouping = true}, ease::snap);
    p.clip("Number lands", "Number", In, 0.2, 2.2,
           {keys(Scale, Multiply, {{0, 0.7f}, {0.8f, 1.04f}, {1, 1.0f}}, ease::snap)})
        .clip("Rule grows", "Rule", In, 1.6, 0.6, {factor(ScaleX, 0, 1, ease::overshoot)})
        .clip("Caption in", "Caption", In, 1.8, 0.7, {factor(Opacity, 0, 1), offset(PositionY, 20, 0)});
}

// Horizontal bars race to their totals, each at its own pace, the leader called out at the end.
void bar_race(ProjectBuilder& p) {
    const Color ground = hex(0xF1F5F9), ink = hex(0x0F172A), grey = hex(0x64748B);
    const std::array<Color, 4> colours{hex(0x6366F1), hex(0xF97316), hex(0x14B8A6), hex(0xE11D48)};
    const std::array names{"Aurora", "Brisa", "Cobalt", "Delta"};
    const std::array<float, 4> totals{1480, 1210, 960, 640};
    p.background(ground).text("Title", {160, 100}, "Votes counted", 64, {900, 80}, ink).text_weight(700);
    for (std::size_t index = 0; index < 4; ++index) {
        const float y = 260 + 180.0f * static_cast<float>(index), width = totals[index] * 0.8f;
        const std::string bar = fmt::format("{} bar", names[index]), total = fmt::format("{} total", names[index]);
        const double pace = 1.2 + 0.35 * static_cast<double>(index);
        p.text(names[index], {160, y + 30}, names[index], 44, {260, 60}, grey)
            .rectangle(bar, {420, y}, {width, 120}, 20, colours[index])
            .clip(bar + " races", bar, In, 0.3, pace, {factor(ScaleX, 0, 1, ease::glide)})
            .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Left; })
            .text(total, {440 + width, y + 28}, "0", 56, {300, 70}, ink)
            .text_weight(700);
        count(p, total + " counts", total, 0.3, pace, 0, totals[index], {.use_grouping = true}, ease::glide);
        p.clip(total + " rides", total, In, 0.3, pace, {offset(PositionX, -width, 0, ease::glide)});
    }
    p.text("Leader", {1380, 100}, "AURORA LEADS", 40, {380, 60}, colours[0])
        .text_alignment(TextAlignment::End)
        .letter_spacing(4)
        .clip("Leader in", "Leader", In, 1.8, 0.6, {factor(Opacity, 0, 1), offset(PositionY, -16, 0)});
}

// A level line `length` long, as a path so that a stroke can be drawn on along it.
document::PathGeometry straight(float length) {
    return document::PathGeometry{{PathSubpath{{{.position = {0, 0}}, {.position = {length, 0}}}, false}}};
}

// A project timeline: the track draws, milestones pop along it, the done part fills in colour up to today, and the
// share done counts beside it.
void progress_timeline(ProjectBuilder& p) {
    const Color navy = hex(0x101828), white = hex(0xF8FAFC), grey = hex(0x94A3B8), amber = hex(0xFBBF24),
                track = hex(0x334155);
    const std::array phases{"Research", "Design", "Build", "Test", "Launch"};
    const std::array dates{"JAN", "MAR", "MAY", "AUG", "OCT"};
    p.background(navy)
        .text("Title", {200, 180}, "Orbit app, roadmap", 84, {1000, 104}, white)
        .text_weight(700)
        .text("Subtitle", {200, 290}, "where the project stands this week", 42, {1000, 50}, grey)
        .text("Done", {1220, 160}, "0%", 160, {500, 190}, amber)
        .text_weight(700)
        .text_alignment(TextAlignment::End)
        .text("Done label", {1220, 340}, "complete", 38, {500, 52}, grey)
        .text_alignment(TextAlignment::End)
        .shape("Track", {240, 660}, straight(1440), std::nullopt)
        .stroke(track, 12)
        .shape("Progress", {240, 660}, straight(1080), std::nullopt)
        .stroke(amber, 12);
    draw_on(p, "Track draws", "Track", 0.2, 0.9);
    draw_on(p, "Progress fills", "Progress", 1.2, 1.6, ease::settle).edit_clip([](AnimationClip& clip) {
        clip.fill.before = true;
    });
    for (std::size_t index = 0; index < phases.size(); ++index) {
        const float x = 240 + 360.0f * static_cast<float>(index);
        const bool reached = index <= 3;
        const double start = 1.2 + 0.4 * static_cast<double>(index);
        const std::string milestone = fmt::format("Milestone {}", phases[index]);
        const bool above = index % 2 == 0;
        p.ellipse(milestone + " dot", {x - 30, 630}, {60, 60}, reached ? amber : track)
            .ellipse(milestone + " core", {x - 13, 647}, {26, 26}, reached ? navy : grey)
            .group(milestone + " marker", {milestone + " dot", milestone + " core"})
            .clip(milestone + " pops", milestone + " marker", In, start, 0.6, templates::pop_in())
            .text(milestone + " date", {x - 150, above ? 500.0f : 720.0f}, dates[index], 32, {300, 46}, grey)
            .text_alignment(TextAlignment::Center)
            .letter_spacing(4)
            .text(milestone + " name", {x - 150, above ? 546.0f : 766.0f}, phases[index], 52, {300, 66},
                  reached ? white : grey)
            .text_weight(700)
            .text_alignment(TextAlignment::Center)
            .group(milestone + " label", {milestone + " date", milestone + " name"})
            .clip(milestone + " label in", milestone + " label", In, start + 0.1, 0.6,
                  {offset(PositionY, above ? 24.0f : -24.0f, 0, ease::overshoot), factor(Opacity, 0, 1)});
    }
    p.ellipse("Today halo", {1200, 560}, {200, 200}, amber)
        .fill_paint(radial_paint({100, 100}, 100, {{0, hex(0xFBBF24, 0.45f)}, {1, hex(0xFBBF24, 0)}}))
        .clip("Today halo in", "Today halo", In, 2.8, 0.5, {factor(Opacity, 0, 1)})
        .clip("Today halo breathes", "Today halo", Loop, 3.3, 1.7,
              {keys(Scale, Multiply, {{0, 1.0f}, {0.5f, 1.3f}, {1, 1.0f}}, ease::glide)})
        .loop_every(1.2)
        .clip("Title in", "Title", In, 0, 0.6, {factor(Opacity, 0, 1), offset(PositionY, 20, 0)})
        .clip("Subtitle in", "Subtitle", In, 0.15, 0.6, {factor(Opacity, 0, 1)})
        .clip("Done in", "Done", In, 1.2, 0.4, {factor(Opacity, 0, 1)})
        .clip("Done label in", "Done label", In, 1.3, 0.4, {factor(Opacity, 0, 1)});
    count(p, "Done counts", "Done", 1.2, 1.6, 0, 75, {.suffix = "%"}, ease::settle);
}

constexpr Piece pieces[] = {
    {"growth-bars", "Growth Bars", widescreen, 5, 2.4, Rank::Lead, growth_bars},
    {"donut-split", "Donut Split", square, 5, 2.6, Rank::Catalogue, donut_split},
    {"trend-line", "Trend Line", widescreen, 5, 2.8, Rank::Catalogue, trend_line},
    {"goal-rings", "Goal Rings", square, 5, 2.5, Rank::Lead, goal_rings},
    {"big-number", "Big Number", widescreen, 4, 2.8, Rank::Catalogue, big_number},
    {"bar-race", "Bar Race", widescreen, 5, 2.6, Rank::Catalogue, bar_race},
    {"progress-timeline", "Progress Timeline", widescreen, 5, 3.2, Rank::Catalogue, progress_timeline},
};

} // namespace

std::span<const Piece> counters_and_charts() { return pieces; }

} // namespace corvane::showcase::families
