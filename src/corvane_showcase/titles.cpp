#include "corvane_showcase/design.hpp"
#include "corvane_showcase/families.hpp"

#include <array>
#include <fmt/format.h>

// Title cards: one headline, a clear hierarchy, and motion that lands on it.
namespace corvane::showcase::families {

using namespace document;
using namespace design;
using templates::ProjectBuilder;
using enum ClipPhase;
using enum PropertyKind;
using enum TrackBlend;

namespace {

// Two soft lights drift behind a headline that sharpens into place letter by letter.
void aurora_headline(ProjectBuilder& p) {
    const Color night = hex(0x0B1020), mint = hex(0x4FF0C8), orchid = hex(0x9B6BFF), snow = hex(0xF4F6FB);
    p.background(night)
        .ellipse("Mint light", {-260, -340}, {1200, 1200}, mint)
        .fill_paint(radial_paint({600, 600}, 600, {{0, hex(0x4FF0C8, 0.75f)}, {1, hex(0x4FF0C8, 0)}}))
        .ellipse("Orchid light", {980, 220}, {1300, 1300}, orchid)
        .fill_paint(radial_paint({650, 650}, 650, {{0, hex(0x9B6BFF, 0.8f)}, {1, hex(0x9B6BFF, 0)}}))
        .text("Eyebrow", {240, 330}, "CHAPTER ONE", 30, {800, 44}, mint)
        .letter_spacing(9)
        .text("Headline", {232, 390}, "Shape the light.", 168, {1500, 200}, snow)
        .text_weight(700)
        .letter_spacing(-3)
        .rectangle("Rule", {240, 640}, {520, 4}, 2, hex(0xF4F6FB, 0.35f))
        .text("Subline", {240, 676}, "A film about colour, motion and the people who make them.", 36, {1300, 50},
              hex(0xC9CFE0))
        .clip("Mint drift", "Mint light", Loop, 0, 5,
              {offset(PositionX, 0, 160, ease::glide), offset(PositionY, 0, 90, ease::glide)})
        .loop_every(5, true)
        .clip("Orchid drift", "Orchid light", Loop, 0, 5,
              {offset(PositionX, 0, -200, ease::glide), factor(Scale, 1, 1.12f, ease::glide)})
        .loop_every(5, true)
        .clip("Eyebrow in", "Eyebrow", In, 0.2, 0.8, {offset(PositionY, 24, 0), factor(Opacity, 0, 1)});
    reveal_text(p, "Headline sharpens", "Headline", 0.45, 1.6, TextRevealStyle::FadeInBlur, 0.7f, 0.05f, 0);
    p.clip("Rule grows", "Rule", In, 1.3, 0.9, {factor(ScaleX, 0, 1, ease::snap)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Left; })
        .clip("Subline rises", "Subline", In, 1.6, 0.9, {offset(PositionY, 30, 0), factor(Opacity, 0, 1)});
}

// Two panels close like doors and split the title between them.
void split_title(ProjectBuilder& p) {
    const Color paper = hex(0xF3EEE6), ink = hex(0x15161A), vermilion = hex(0xE8492F);
    p.background(paper)
        .rectangle("Ink panel", {0, 0}, {960, 1080}, 0, ink)
        .rectangle("Vermilion panel", {960, 0}, {960, 1080}, 0, vermilion)
        .text("Left word", {160, 430}, "NORTH", 190, {760, 220}, paper)
        .text_weight(700)
        .text_alignment(TextAlignment::End)
        .text("Right word", {1040, 430}, "SOUTH", 190, {760, 220}, ink)
        .text_weight(700)
        .text("Date", {760, 760}, "12 — 14 MAY", 34, {400, 50}, paper)
        .text_alignment(TextAlignment::Center)
        .letter_spacing(8)
        .ellipse("Seam dot", {942, 522}, {36, 36}, paper)
        .clip("Ink panel closes", "Ink panel", In, 0, 0.9, {offset(PositionX, -960, 0, ease::snap)})
        .clip("Vermilion panel closes", "Vermilion panel", In, 0.08, 0.9, {offset(PositionX, 960, 0, ease::snap)})
        .clip("Left word arrives", "Left word", In, 0.55, 1.0,
              {offset(PositionX, -120, 0, ease::snap), factor(Opacity, 0, 1)})
        .clip("Right word arrives", "Right word", In, 0.65, 1.0,
              {offset(PositionX, 120, 0, ease::snap), factor(Opacity, 0, 1)})
        .clip("Seam dot pops", "Seam dot", In, 1.2, 0.6, templates::pop_in())
        .clip("Date fades up", "Date", In, 1.5, 0.8, {offset(PositionY, 20, 0), factor(Opacity, 0, 1)})
        .clip("Seam dot breathes", "Seam dot", Loop, 2.0, 2.0,
              {keys(Scale, Multiply, {{0, 1.0f}, {0.5f, 1.35f}, {1, 1.0f}}, ease::glide)})
        .loop_every(1.0);
}

// A blueprint grid draws itself, and the title is set on it.
void blueprint_title(ProjectBuilder& p) {
    const Color blue = hex(0x0F3D91), line = hex(0x7FB2FF, 0.5f), white = hex(0xF2F7FF), yellow = hex(0xFFD23F);
    p.background(blue);
    constexpr int columns = 12, rows = 7;
    for (int column = 1; column < columns; ++column) {
        const float x = 1920.0f * static_cast<float>(column) / columns;
        const std::string name = fmt::format("Grid column {}", column);
        p.shape(name, {x, 0}, polyline({{0, 0}, {0, 1080}}), std::nullopt).stroke(line, 2.5f);
        draw_on(p, name + " draws", name, 0.04 * column, 0.9);
    }
    for (int row = 1; row < rows; ++row) {
        const float y = 1080.0f * static_cast<float>(row) / rows;
        const std::string name = fmt::format("Grid row {}", row);
        p.shape(name, {0, y}, polyline({{0, 0}, {1920, 0}}), std::nullopt).stroke(line, 2.5f);
        draw_on(p, name + " draws", name, 0.2 + 0.05 * row, 0.9);
    }
    p.shape("Frame", {160, 309}, rounded_outline({1440, 462}, 0), std::nullopt)
        .stroke(white, 4)
        .text("Figure label", {210, 340}, "FIG. 01 — DRAWN IN MOTION", 40, {1200, 56}, yellow)
        .letter_spacing(6)
        .text("Title", {196, 390}, "Blueprint", 290, {1400, 320}, white)
        .text_weight(700)
        .text("Scale note", {1180, 700}, "Sheet 3 of 12", 40, {380, 56}, hex(0xBFD6FF))
        .text_alignment(TextAlignment::End)
        .ellipse("Marker", {1580, 289}, {40, 40}, yellow);
    draw_on(p, "Frame draws", "Frame", 0.7, 1.2);
    reveal_text(p, "Title types", "Title", 1.1, 1.0, TextRevealStyle::BottomToTop, 0.45f, 0.06f, 60);
    p.clip("Label fades", "Figure label", In, 1.4, 0.8, {factor(Opacity, 0, 1), offset(PositionX, -30, 0)})
        .clip("Note fades", "Scale note", In, 1.8, 0.8, {factor(Opacity, 0, 1)})
        .clip("Marker pops", "Marker", In, 1.9, 0.6, templates::pop_in())
        .clip("Marker orbits", "Marker", Loop, 2.5, 2.5,
              {keys(PositionX, Add, {{0, 0.0f}, {0.25f, -1440.0f}, {0.5f, -1440.0f}, {0.75f, 0.0f}, {1, 0.0f}},
                    ease::glide),
               keys(PositionY, Add, {{0, 0.0f}, {0.25f, 0.0f}, {0.5f, 462.0f}, {0.75f, 462.0f}, {1, 0.0f}},
                    ease::glide)});
}

// Diagonal bands sweep across in sequence and leave the title on the last colour.
void stripe_sweep(ProjectBuilder& p) {
    const std::array<Color, 5> bands{hex(0xFFD166), hex(0xEF476F), hex(0x06D6A0), hex(0x118AB2), hex(0x073B4C)};
    const Color cream = hex(0xFFF8E7);
    p.background(cream);
    for (std::size_t index = 0; index < bands.size(); ++index) {
        const std::string band = fmt::format("Band {}", index + 1);
        p.rectangle(band, {-300 + 180.0f * static_cast<float>(index), -1400}, {3400, 3400}, 0, bands[index])
            .rotation(0.5f)
            .clip(band + " sweeps", band, In, 0.18 * static_cast<double>(index), 0.9,
                  {offset(PositionX, -4600, 0, ease::snap)});
    }
    p.text("Title", {160, 380}, "SUMMER\nSESSIONS", 170, {1600, 380}, cream)
        .text_weight(700)
        .letter_spacing(4)
        .text("Dates", {166, 780}, "live on the pier · every friday in july", 40, {1400, 56}, bands[0])
        .letter_spacing(3);
    reveal_text(p, "Title drops", "Title", 1.0, 1.0, TextRevealStyle::TopToBottom, 0.45f, 0.04f, 80);
    p.clip("Dates in", "Dates", In, 1.6, 0.7, {factor(Opacity, 0, 1), offset(PositionX, -40, 0)})
        .clip("Title sways", "Title", Loop, 2.4, 2.6,
              {keys(PositionX, Add, {{0, 0.0f}, {0.5f, 14.0f}, {1, 0.0f}}, ease::glide)})
        .loop_every(2.6);
}

// A countdown ticks from three, each number a beat, and hands over to the title.
void countdown_title(ProjectBuilder& p) {
    const Color charcoal = hex(0x141414), white = hex(0xF5F5F5), red = hex(0xFF2E4D);
    p.background(charcoal)
        .shape("Dial", {0, 0}, ArcGeometry{{960, 540}, {330, 330}, -90, 359.9f, 0.93f}, hex(0x2A2A2A))
        .shape("Sweep", {630, 210}, dial_path(330), std::nullopt)
        .stroke(red, 24)
        .text("Count", {660, 330}, "3", 340, {600, 400}, white)
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .text("Title", {160, 420}, "Premiere", 220, {1600, 260}, white)
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .clip("Sweep turns", "Sweep", Custom, 0, 2.4,
              {keys(StrokeReveal, Replace, {{0, 0.0f}, {1, 1.0f}}, ease::linear)})
        .loop_every(0.8);
    count(p, "Count ticks", "Count", 0, 2.4, 3, 0.001, {}, StepsEasing{3, StepPosition::Start});
    p.clip("Count leaves", "Count", Out, 2.4, 0.2, {factor(Opacity, 1, 0)})
        .clip("Dial leaves", "Dial", Out, 2.4, 0.4, {factor(Scale, 1, 3, ease::accelerate), factor(Opacity, 1, 0)})
        .clip("Sweep leaves", "Sweep", Out, 2.4, 0.3, {factor(Opacity, 1, 0)})
        .clip("Title lands", "Title", In, 2.5, 0.9,
              {keys(Scale, Multiply, {{0, 1.5f}, {0.6f, 0.97f}, {1, 1.0f}}, ease::snap),
               factor(Opacity, 0, 1, ease::snap)})
        .edit_clip([](AnimationClip& clip) { clip.fill.before = true; });
}

// Each letter is a layer of its own: they fall in one after another, overshoot the baseline and settle, and a tick
// under each one marks where it landed.
void letter_cascade(ProjectBuilder& p) {
    const Color teal = hex(0x0E2A2F), cream = hex(0xF6EBD9), tangerine = hex(0xFF8A3D), mist = hex(0x8FB3B0);
    constexpr std::string_view word = "CASCADE";
    p.background(teal)
        .gradient_rectangle("Depth", {0, 0}, {1920, 1080}, 0, hex(0x14393F), hex(0x081B1F))
        .text("Eyebrow", {260, 300}, "SEASON TWO", 30, {800, 44}, tangerine)
        .letter_spacing(10);
    for (std::size_t index = 0; index < word.size(); ++index) {
        const float x = 260 + 200.0f * static_cast<float>(index);
        const double start = 0.3 + 0.09 * static_cast<double>(index);
        const std::string letter = fmt::format("Letter {} {}", index + 1, word[index]);
        const std::string tick = fmt::format("Tick {}", index + 1);
        p.text(letter, {x, 370}, std::string(1, word[index]), 280, {200, 320}, cream)
            .text_weight(700)
            .text_alignment(TextAlignment::Center)
            .clip(letter + " falls", letter, In, start, 1.0,
                  {keys(PositionY, Add, {{0, -760.0f}, {0.55f, 26.0f}, {0.78f, -8.0f}, {1, 0.0f}}, ease::glide),
                   keys(Rotation, Add, {{0, (index % 2 ? 0.35f : -0.35f)}, {0.6f, 0.0f}, {1, 0.0f}}, ease::settle),
                   factor(Opacity, 0, 1, ease::snap)})
            .edit_clip([](AnimationClip& clip) { clip.fill.before = true; })
            .rectangle(tick, {x + 70, 720}, {60, 8}, 4, index == 3 ? tangerine : mist)
            .clip(tick + " grows", tick, In, start + 0.55, 0.5, {factor(ScaleX, 0, 1, ease::overshoot)});
    }
    p.text("Subline", {260, 780}, "Small films about water, told in one take.", 40, {1400, 56}, mist)
        .clip("Eyebrow in", "Eyebrow", In, 0, 0.7, {offset(PositionX, -40, 0), factor(Opacity, 0, 1)})
        .clip("Subline in", "Subline", In, 1.5, 0.8, {offset(PositionY, 24, 0), factor(Opacity, 0, 1)})
        .clip("Centre letter bobs", "Letter 4 C", Loop, 2.4, 2.6,
              {keys(PositionY, Add, {{0, 0.0f}, {0.5f, -18.0f}, {1, 0.0f}}, ease::glide)})
        .loop_every(1.3);
}

constexpr Piece pieces[] = {
    {"aurora-headline", "Aurora Headline", widescreen, 5, 2.6, Rank::Lead, aurora_headline},
    {"split-title", "Split Title", widescreen, 4, 2.4, Rank::Lead, split_title},
    {"blueprint-title", "Blueprint Title", widescreen, 5, 3.0, Rank::Catalogue, blueprint_title},
    {"stripe-sweep", "Stripe Sweep", widescreen, 5, 2.5, Rank::Catalogue, stripe_sweep},
    {"countdown-title", "Countdown Title", widescreen, 4.5, 1.2, Rank::Catalogue, countdown_title},
    {"letter-cascade", "Letter Cascade", widescreen, 5, 2.3, Rank::Catalogue, letter_cascade},
};

} // namespace

std::span<const Piece> titles() { return pieces; }

} // namespace corvane::showcase::families
