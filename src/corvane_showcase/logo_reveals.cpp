#include "corvane_showcase/design.hpp"
#include "corvane_showcase/families.hpp"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <numbers>

// Marks that build themselves and hand over to their wordmark.
namespace corvane::showcase::families {

using namespace document;
using namespace design;
using templates::ProjectBuilder;
using enum ClipPhase;
using enum PropertyKind;
using enum TrackBlend;

namespace {

// A ring draws itself round a planet; a moon settles into orbit and the name follows.
void orbit_mark(ProjectBuilder& p) {
    const Color space = hex(0x0E0B1F), ring = hex(0xFFB36B), planet = hex(0xFF6B6B), moon = hex(0xFFF1D6),
                name = hex(0xF7EFFF);
    p.background(space)
        .ellipse("Planet", {820, 300}, {280, 280}, planet)
        .fill_paint(linear_paint({0, 0}, {280, 280}, {{0, hex(0xFF9A8B)}, {1, hex(0xE0386B)}}))
        .shape("Ring", {660, 380}, ellipse_outline({600, 120}), std::nullopt)
        .stroke(ring, 14)
        .rotation(-0.28f)
        .ellipse("Moon", {1160, 300}, {56, 56}, moon)
        .text("Name", {460, 700}, "HALCYON", 120, {1000, 150}, name)
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .letter_spacing(18)
        .text("Tagline", {460, 850}, "orbital studio", 38, {1000, 56}, hex(0xB3A6D9))
        .text_alignment(TextAlignment::Center)
        .letter_spacing(6)
        .clip("Planet grows", "Planet", In, 0, 0.9, {factor(Scale, 0, 1, ease::overshoot)});
    draw_on(p, "Ring draws", "Ring", 0.4, 1.1);
    p.clip("Moon arrives", "Moon", In, 0.9, 1.0,
           {offset(PositionX, -520, 0, ease::snap), offset(PositionY, 180, 0, ease::snap), factor(Opacity, 0, 1)})
        .clip("Moon orbits", "Moon", Loop, 1.9, 3.1,
              {keys(PositionX, Add, {{0, 0.0f}, {0.5f, -460.0f}, {1, 0.0f}}, ease::glide),
               keys(PositionY, Add, {{0, 0.0f}, {0.5f, 130.0f}, {1, 0.0f}}, ease::glide)})
        .loop_every(3.1);
    reveal_text(p, "Name spaces in", "Name", 1.2, 1.1, TextRevealStyle::FadeInBlur, 0.5f, 0.06f);
    p.clip("Tagline fades", "Tagline", In, 1.8, 0.7, {factor(Opacity, 0, 1)});
}

// Four tiles fly in from the corners, turn into place as one mark, and the wordmark slides out from behind it.
void tile_assemble(ProjectBuilder& p) {
    const Color paper = hex(0xF7F5F0), ink = hex(0x1F2430);
    const std::array<Color, 4> colours{hex(0x2F6BFF), hex(0xFFB020), hex(0x13C296), hex(0xFF4D6D)};
    const std::array<Position, 4> places{Position{360, 400}, {500, 400}, {360, 540}, {500, 540}};
    const std::array<Position, 4> from{Position{-700, -500}, {700, -500}, {-700, 500}, {700, 500}};
    p.background(paper);
    for (std::size_t index = 0; index < 4; ++index) {
        const std::string name = fmt::format("Tile {}", index + 1);
        if (index == 3)
            p.ellipse(name, places[index], {130, 130}, colours[index]);
        else
            p.rectangle(name, places[index], {130, 130}, index == 0 ? 65 : 18, colours[index]);
        p.clip(name + " flies in", name, In, 0.1 * static_cast<double>(index), 0.9,
               {offset(PositionX, from[index].x, 0, ease::snap), offset(PositionY, from[index].y, 0, ease::snap),
                offset(Rotation, index % 2 == 0 ? -2.4f : 2.4f, 0, ease::snap)});
    }
    p.group("Mark", {"Tile 1", "Tile 2", "Tile 3", "Tile 4"})
        .text("Wordmark", {700, 440}, "quadrant", 170, {900, 200}, ink)
        .text_weight(700)
        .letter_spacing(-4)
        .text("Descriptor", {712, 640}, "DESIGN SYSTEMS", 34, {700, 50}, hex(0x7A8090))
        .letter_spacing(10)
        .clip("Mark turns", "Mark", Custom, 1.2, 0.8,
              {keys(Rotation, Add, {{0, 0.0f}, {1, float(std::numbers::pi / 2)}}, ease::overshoot)})
        .clip("Mark beats", "Mark", Loop, 2.4, 2.6,
              {keys(Scale, Multiply, {{0, 1.0f}, {0.2f, 0.94f}, {0.45f, 1.0f}, {1, 1.0f}}, ease::glide)})
        .loop_every(1.3)
        .clip("Wordmark slides", "Wordmark", In, 1.5, 0.9,
              {offset(PositionX, -260, 0, ease::snap), factor(Opacity, 0, 1, ease::snap)})
        .clip("Descriptor fades", "Descriptor", In, 1.9, 0.7, {factor(Opacity, 0, 1), offset(PositionY, 16, 0)});
}

// A badge stamps down with a spin, its ribbon unfurls and the founding year counts up into place.
void star_badge(ProjectBuilder& p) {
    const Color forest = hex(0x12372A), gold = hex(0xF2C14E), cream = hex(0xFBF3DC), red = hex(0xC8553D);
    p.background(forest)
        .shape("Badge", {0, 0}, StarGeometry{{540, 470}, 330, 290, 24, 0}, gold)
        .ellipse("Badge face", {290, 220}, {500, 500}, forest)
        .shape("Face ring", {310, 240}, EllipseGeometry{{460, 460}}, std::nullopt)
        .stroke(cream, 4)
        .text("Badge title", {290, 380}, "FIELD\nNOTES", 96, {500, 210}, cream)
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .shape("Ribbon", {0, 0},
               PolygonGeometry{{{170, 700}, {910, 700}, {860, 780}, {910, 860}, {170, 860}, {220, 780}}}, red)
        .text("Year", {290, 732}, "EST. 2000", 58, {500, 80}, cream)
        .text_alignment(TextAlignment::Center)
        .letter_spacing(6)
        .group("Medal", {"Badge", "Badge face", "Face ring", "Badge title"})
        .clip("Medal stamps", "Medal", In, 0, 0.9,
              {keys(Scale, Multiply, {{0, 2.4f}, {0.6f, 0.92f}, {1, 1.0f}}, ease::snap),
               offset(Rotation, -1.2f, 0, ease::snap), factor(Opacity, 0, 1, ease::snap)})
        .clip("Badge turns", "Badge", Loop, 1.0, 4.0, {offset(Rotation, 0, 0.52f, ease::linear)})
        .loop_every(4.0)
        .clip("Ribbon unfurls", "Ribbon", In, 0.7, 0.7, {factor(ScaleX, 0, 1, ease::overshoot)});
    count(p, "Year counts", "Year", 0.9, 1.3, 1900, 2026, {.prefix = "EST. "}, ease::snap);
    p.clip("Year appears", "Year", In, 0.9, 0.4, {factor(Opacity, 0, 1)});
}

// A monogram is drawn as one line, fills in, and the name is typed beside it.
void line_monogram(ProjectBuilder& p) {
    const Color night = hex(0x101418), teal = hex(0x2EE6C5), white = hex(0xEEF3F6);
    const document::PathGeometry letter{{PathSubpath{
        {{.position = {0, 320}}, {.position = {0, 0}}, {.position = {200, 320}}, {.position = {200, 0}}}, false}}};
    p.background(night)
        .rectangle("Plate", {300, 340}, {400, 400}, 48, hex(0x182028))
        .shape("Monogram", {400, 380}, letter, std::nullopt)
        .stroke(teal, 34)
        .edit_last([](Entity& entity) {
            entity.shape()->stroke->cap = StrokeCap::Round;
            entity.shape()->stroke->join = StrokeJoin::Round;
        })
        .text("Name", {780, 420}, "Northline", 150, {1000, 190}, white)
        .text_weight(700)
        .text("Role", {786, 610}, "navigation for cities", 44, {900, 60}, hex(0x8FA3B0))
        .clip("Plate appears", "Plate", In, 0, 0.6, {factor(Scale, 0.8f, 1, ease::overshoot), factor(Opacity, 0, 1)});
    draw_on(p, "Monogram draws", "Monogram", 0.3, 1.2, ease::glide);
    p.clip("Monogram glows", "Monogram", Custom, 1.5, 0.6,
           {keys(StrokeColor, Replace, {{0, teal}, {0.5f, white}, {1, teal}}, ease::glide)});
    reveal_text(p, "Name types", "Name", 1.3, 0.9, TextRevealStyle::FromSide, 0.35f, 0.05f, 40);
    p.clip("Role fades", "Role", In, 1.9, 0.7, {factor(Opacity, 0, 1), offset(PositionY, 14, 0)})
        .clip("Plate breathes", "Plate", Loop, 2.6, 2.4,
              {keys(CornerRadius, Replace, {{0, 48.0f}, {0.5f, 200.0f}, {1, 48.0f}}, ease::glide)})
        .loop_every(2.4);
}

// A drop falls, splashes into rings, and the brand surfaces from the ripple.
void drop_ripple(ProjectBuilder& p) {
    const Color water = hex(0x0B3954), drop = hex(0x7CDEDC), foam = hex(0xE0FBFC);
    p.background(water);
    for (int ring = 0; ring < 3; ++ring) {
        const std::string name = fmt::format("Ripple {}", ring + 1);
        p.shape(name, {660, 340}, EllipseGeometry{{600, 400}}, std::nullopt).stroke(hex(0x7CDEDC, 0.8f), 6);
        p.clip(name + " spreads", name, Loop, 0.7 + 0.25 * ring, 4.3 - 0.25 * ring,
               {keys(Scale, Multiply, {{0, 0.05f}, {1, 1.3f}}, ease::settle),
                keys(Opacity, Multiply, {{0, 1.0f}, {1, 0.0f}}, ease::linear)})
            .loop_every(1.8);
    }
    p.ellipse("Drop", {920, 500}, {80, 80}, drop)
        .clip("Drop falls", "Drop", In, 0, 0.7,
              {keys(PositionY, Add, {{0, -620.0f}, {1, 0.0f}}, ease::accelerate),
               keys(ScaleY, Multiply, {{0, 1.4f}, {0.85f, 1.3f}, {1, 0.5f}}, ease::linear)})
        .clip("Drop sinks", "Drop", Out, 0.7, 0.3, {factor(Opacity, 1, 0), factor(Scale, 1, 0.2f)})
        .text("Brand", {460, 470}, "clearwater", 150, {1000, 190}, foam)
        .text_alignment(TextAlignment::Center)
        .text("Promise", {460, 660}, "pure from the source", 40, {1000, 56}, hex(0x9ADBE8))
        .text_alignment(TextAlignment::Center)
        .letter_spacing(4);
    reveal_text(p, "Brand surfaces", "Brand", 1.0, 1.3, TextRevealStyle::BottomToTop, 0.6f, 0.05f, 50);
    p.clip("Promise fades", "Promise", In, 1.8, 0.8, {factor(Opacity, 0, 1)});
}

// Pixels pop in along a diagonal and spell the mark, which then ripples like a screen refreshing.
void pixel_mark(ProjectBuilder& p) {
    const Color black = hex(0x0A0A0A), white = hex(0xFAFAFA);
    const std::array<Color, 3> greens{hex(0x00E676), hex(0x00C853), hex(0x69F0AE)};
    // The letter P on a five by seven grid.
    constexpr std::array<const char*, 7> glyph{"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."};
    p.background(black);
    constexpr float cell = 64, gap = 10;
    for (std::size_t row = 0; row < glyph.size(); ++row)
        for (std::size_t column = 0; column < 5; ++column) {
            if (glyph[row][column] != '#') continue;
            const std::string pixel = fmt::format("Pixel {}-{}", row + 1, column + 1);
            const double start = 0.05 * static_cast<double>(row + column);
            p.rectangle(pixel, {360 + (cell + gap) * column, 280 + (cell + gap) * row}, {cell, cell}, 10,
                        greens[(row + column) % 3])
                .clip(pixel + " pops", pixel, In, start, 0.5, templates::pop_in())
                .clip(pixel + " ripples", pixel, Loop, 1.6 + start, 3.4 - start,
                      {keys(Scale, Multiply, {{0, 1.0f}, {0.15f, 0.6f}, {0.35f, 1.0f}, {1, 1.0f}}, ease::glide)})
                .loop_every(1.7);
        }
    p.text("Wordmark", {820, 420}, "pixelpost", 170, {1000, 200}, white)
        .text_weight(700)
        .text("Tagline", {826, 630}, "newsletters, hand set", 44, {900, 60}, greens[2]);
    reveal_text(p, "Wordmark types", "Wordmark", 0.8, 0.9, TextRevealStyle::Normal, 0.01f, 0.08f);
    p.clip("Tagline in", "Tagline", In, 1.5, 0.6, {factor(Opacity, 0, 1)});
}

// A channel mark pops, the subscribe button grows out of it, a pointer glides in and clicks, and the button turns
// to its subscribed state while the bell rings.
void subscribe_button(ProjectBuilder& p) {
    const Color charcoal = hex(0x18181B), red = hex(0xEF233C), white = hex(0xFFFFFF), grey = hex(0x3F3F46),
                silver = hex(0xA1A1AA);
    p.background(charcoal)
        .ellipse("Backlight", {360, -60}, {1200, 1200}, red)
        .fill_paint(radial_paint({600, 600}, 600, {{0, hex(0xEF233C, 0.3f)}, {1, hex(0xEF233C, 0)}}))
        .ellipse("Channel mark", {520, 470}, {140, 140}, white)
        .shape("Play glyph", {0, 0}, PolygonGeometry{{{575, 510}, {575, 570}, {625, 540}}}, red)
        .group("Channel", {"Channel mark", "Play glyph"})
        .text("Channel name", {520, 630}, "Northlight Studio", 36, {600, 50}, white)
        .text_weight(700)
        .text("Channel count", {520, 676}, "48,211 subscribers", 28, {600, 40}, silver)
        .rectangle("Button", {700, 480}, {480, 120}, 60, red)
        .rectangle("Button done", {700, 480}, {480, 120}, 60, grey)
        .text("Button label", {700, 514}, "SUBSCRIBE", 44, {400, 56}, white)
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .letter_spacing(4)
        .group("Subscribe", {"Button", "Button done", "Button label"})
        .ellipse("Bell body", {1100, 510}, {52, 56}, white)
        .rectangle("Bell rim", {1092, 556}, {68, 10}, 5, white)
        .ellipse("Bell clapper", {1116, 566}, {20, 16}, white)
        .group("Bell", {"Bell body", "Bell rim", "Bell clapper"})
        .shape("Pointer", {0, 0},
               PolygonGeometry{
                   {{1000, 560}, {1000, 640}, {1020, 622}, {1034, 654}, {1046, 648}, {1032, 616}, {1058, 616}}},
               white)
        .stroke(charcoal, 3)
        .group("Invitation", {"Channel", "Channel name", "Channel count", "Subscribe", "Bell", "Pointer"})
        .edit_last_group([](Group& group) {
            // Drawn at interface size, shown larger about the canvas's middle.
            group.transform.scale = 1.8f;
            group.transform.position = {-570, -527};
        })
        .clip("Backlight in", "Backlight", In, 0, 1.0, {factor(Opacity, 0, 1), factor(Scale, 0.7f, 1, ease::snap)})
        .clip("Channel pops", "Channel", In, 0.1, 0.7, templates::pop_in())
        .clip("Name in", "Channel name", In, 0.5, 0.6, {offset(PositionY, 16, 0), factor(Opacity, 0, 1)})
        .clip("Count in", "Channel count", In, 0.65, 0.6, {factor(Opacity, 0, 1)})
        .clip("Button grows", "Subscribe", In, 0.4, 0.8,
              {keys(ScaleX, Multiply, {{0, 0.25f}, {0.6f, 1.06f}, {1, 1.0f}}, ease::glide), factor(Opacity, 0, 1)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Left; })
        .clip("Pointer glides in", "Pointer", In, 1.0, 0.9,
              {offset(PositionX, 420, 0, ease::glide), offset(PositionY, 260, 0, ease::glide), factor(Opacity, 0, 1)})
        .clip("Pointer clicks", "Pointer", Custom, 1.9, 0.3,
              {keys(Scale, Multiply, {{0, 1.0f}, {0.4f, 0.82f}, {1, 1.0f}}, ease::glide)})
        .clip("Button presses", "Subscribe", Custom, 1.9, 0.5,
              {keys(Scale, Multiply, {{0, 1.0f}, {0.3f, 0.93f}, {0.7f, 1.03f}, {1, 1.0f}}, ease::glide)})
        .clip("Button turns grey", "Button done", In, 2.0, 0.3, {factor(Opacity, 0, 1)})
        .edit_clip([](AnimationClip& clip) { clip.fill.before = true; })
        .clip("Label moves over", "Button label", Custom, 2.0, 0.4, {offset(PositionX, 0, -30, ease::snap)})
        .clip("Pointer leaves", "Pointer", Out, 2.6, 0.6,
              {offset(PositionX, 0, 220, ease::accelerate), offset(PositionY, 0, 160, ease::accelerate),
               factor(Opacity, 1, 0)})
        .clip("Bell appears", "Bell", In, 2.1, 0.5, templates::pop_in())
        .edit_clip([](AnimationClip& clip) { clip.fill.before = true; })
        .clip(
            "Bell rings", "Bell", Custom, 2.5, 1.2,
            {keys(Rotation, Add,
                  {{0, 0.0f}, {0.15f, 0.35f}, {0.3f, -0.3f}, {0.45f, 0.22f}, {0.6f, -0.14f}, {0.8f, 0.05f}, {1, 0.0f}},
                  ease::glide)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Top; });
    retext(p, "Label says subscribed", "Button label", 2.0, 0.4, "SUBSCRIBE", "SUBSCRIBED",
           TextTransitionKind::AppearFromBottom);
    retext(p, "Count ticks up", "Channel count", 2.3, 0.4, "48,211 subscribers", "48,212 subscribers",
           TextTransitionKind::AppearFromBottom);
}

constexpr Piece pieces[] = {
    {"orbit-mark", "Orbit Mark", widescreen, 5, 2.4, Rank::Lead, orbit_mark},
    {"tile-assemble", "Tile Assemble", widescreen, 5, 2.6, Rank::Lead, tile_assemble},
    {"star-badge", "Star Badge", square, 5, 2.5, Rank::Catalogue, star_badge},
    {"line-monogram", "Line Monogram", widescreen, 5, 2.4, Rank::Catalogue, line_monogram},
    {"drop-ripple", "Drop Ripple", widescreen, 5, 2.6, Rank::Catalogue, drop_ripple},
    {"pixel-mark", "Pixel Mark", widescreen, 5, 1.5, Rank::Catalogue, pixel_mark},
    {"subscribe-button", "Subscribe Button", widescreen, 5, 3.0, Rank::Catalogue, subscribe_button},
};

} // namespace

std::span<const Piece> logo_reveals() { return pieces; }

} // namespace corvane::showcase::families
