#include "corvane_showcase/design.hpp"
#include "corvane_showcase/families.hpp"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <numbers>

// Masks: what is shown is decided by a shape that moves, grows or fades on its own.
namespace corvane::showcase::families {

using namespace document;
using namespace design;
using templates::ProjectBuilder;
using enum ClipPhase;
using enum PropertyKind;
using enum TrackBlend;

namespace {

/// A circle centred on the mask's own origin, so that scaling the mask grows it from its middle.
ShapeGeometry circle(float radius) { return ArcGeometry{{0, 0}, {radius, radius}, 0, 360, 0}; }

/// A regular polygon centred on the origin.
ShapeGeometry regular_polygon(int sides, float radius, float turn = 0) {
    PolygonGeometry polygon;
    for (int side = 0; side < sides; ++side) {
        const float angle = turn + 2 * std::numbers::pi_v<float> * static_cast<float>(side) / static_cast<float>(sides);
        polygon.points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return polygon;
}

templates::TrackSpec mask_keys(MaskID mask, MaskParameter parameter, std::initializer_list<templates::Key> keys,
                               Easing easing = ease::settle) {
    return templates::track(MaskProperty{mask, parameter}, Replace, keys, easing);
}

Transform at(Position position, float scale = 1) { return {.position = position, .scale = scale}; }

// A circle opens from a button and the next screen grows out of it.
void portal_wipe(ProjectBuilder& p) {
    const Color forest = hex(0x064E3B), mint = hex(0xA7F3D0), coral = hex(0xFF6B57), cream = hex(0xFFF5EB),
                plum = hex(0x3B0A2A);
    p.background(forest)
        .text("Before title", {160, 380}, "Step inside.", 150, {1400, 180}, mint)
        .text_weight(700)
        .text("Before caption", {166, 580}, "Tap the dot to open the next room", 40, {1000, 56}, hex(0x6EE7B7))
        .ellipse("Door button", {1500, 640}, {120, 120}, coral)
        .rectangle("Next room", {0, 0}, {1920, 1080}, 0, coral)
        .fill_paint(linear_paint({0, 0}, {1920, 1080}, {{0, hex(0xFF8A65)}, {1, hex(0xE0435B)}}))
        .text("After title", {160, 380}, "Welcome in.", 150, {1400, 180}, cream)
        .text_weight(700)
        .text("After caption", {166, 580}, "A vector mask, scaled from its centre", 40, {1000, 56}, plum)
        .group("Next room group", {"Next room", "After title", "After caption"})
        .mask(MaskMode::Vector, circle(60), at({1560, 700}, 0.01f));
    const MaskID portal = p.last_mask();
    p.clip("Portal opens", "Next room group", Custom, 1.4, 1.4,
           {mask_keys(portal, MaskParameter::Scale, {{0, 0.01f}, {0.15f, 1.0f}, {1, 40.0f}}, ease::accelerate)})
        .clip("Button pulses", "Door button", Loop, 0.2, 1.2,
              {keys(Scale, Multiply, {{0, 1.0f}, {0.5f, 1.18f}, {1, 1.0f}}, ease::glide)})
        .loop_every(0.6)
        .clip("Before title rises", "Before title", In, 0, 0.8, {offset(PositionY, 50, 0), factor(Opacity, 0, 1)})
        .clip("After title settles", "After title", In, 2.0, 1.0, {offset(PositionY, 40, 0, ease::overshoot)})
        .clip("After caption follows", "After caption", In, 2.2, 0.8, {factor(Opacity, 0, 1)});
}

void add_landscape(ProjectBuilder& p, std::string_view prefix, Color sky_top, Color sky_bottom, Color far, Color near,
                   Color orb) {
    const std::string base(prefix);
    p.rectangle(base + " sky", {0, 0}, {1920, 1080}, 0, sky_top)
        .fill_paint(linear_paint({0, 0}, {0, 1080}, {{0, sky_top}, {1, sky_bottom}}))
        .ellipse(base + " orb", {1180, 220}, {300, 300}, orb)
        .shape(base + " far hills", {0, 560},
               PolygonGeometry{{{0, 200},
                                {260, 40},
                                {520, 180},
                                {820, 0},
                                {1140, 190},
                                {1460, 60},
                                {1920, 220},
                                {1920, 520},
                                {0, 520}}},
               far)
        .shape(base + " near hills", {0, 760},
               PolygonGeometry{
                   {{0, 120}, {380, 0}, {760, 140}, {1120, 30}, {1540, 150}, {1920, 40}, {1920, 320}, {0, 320}}},
               near);
}

// Day and night of one valley; a soft-edged lens of night passes over the day.
void double_exposure(ProjectBuilder& p) {
    p.background(hex(0xFDE68A));
    add_landscape(p, "Day", hex(0xFDBA74), hex(0xFDE68A), hex(0xF97316), hex(0x9A3412), hex(0xFFF7ED));
    add_landscape(p, "Night", hex(0x0F172A), hex(0x312E81), hex(0x1E3A8A), hex(0x020617), hex(0xE0E7FF));
    const std::array<Position, 7> stars{
        {{220, 140}, {480, 260}, {760, 110}, {980, 320}, {1540, 160}, {1700, 380}, {360, 420}}};
    for (std::size_t index = 0; index < stars.size(); ++index) {
        const std::string name = fmt::format("Star {}", index + 1);
        p.shape(name, stars[index], StarGeometry{{16, 16}, 16, 5, 4, 0}, hex(0xFFFFFF, 0.9f))
            .clip(name + " twinkles", name, Loop, 0.2 * index, 5,
                  {keys(Scale, Multiply, {{0, 1.0f}, {0.5f, 0.5f}, {1, 1.0f}}, ease::glide)})
            .loop_every(1.4 + 0.2 * index);
    }
    p.group("Night", {"Night sky", "Night orb", "Night far hills", "Night near hills", "Star 1", "Star 2", "Star 3",
                      "Star 4", "Star 5", "Star 6", "Star 7"})
        .mask(MaskMode::Alpha, circle(420), at({-400, 540}), 0.9f);
    const MaskID lens = p.last_mask();
    p.text("Title", {120, 860}, "DAY / NIGHT", 96, {900, 120}, hex(0xFFFFFF))
        .text_weight(700)
        .letter_spacing(12)
        .text("Caption", {126, 980}, "an alpha mask carries the night across", 30, {900, 44}, hex(0xFFEDD5))
        .clip("Lens crosses", "Night", Custom, 0.3, 4.4,
              {mask_keys(lens, MaskParameter::PositionX, {{0, -400.0f}, {0.5f, 960.0f}, {1, 2320.0f}}, ease::glide),
               mask_keys(lens, MaskParameter::Opacity, {{0, 0.5f}, {0.5f, 1.0f}, {1, 0.5f}}, ease::glide),
               mask_keys(lens, MaskParameter::Scale, {{0, 0.8f}, {0.5f, 1.2f}, {1, 0.8f}}, ease::glide)})
        .clip("Title slides", "Title", In, 0.2, 1.0, {offset(PositionX, -60, 0), factor(Opacity, 0, 1)});
}

// A spotlight sweeps a dark stage and finds the headline in colour.
void spotlight_sweep(ProjectBuilder& p) {
    const Color stage = hex(0x0A0A0A), dim = hex(0x262626), gold = hex(0xFACC15);
    p.background(stage)
        .text("Dim headline", {160, 400}, "FIND THE\nLIGHT", 190, {1600, 420}, dim)
        .text_weight(900)
        .rectangle("Lit floor", {0, 0}, {1920, 1080}, 0, gold)
        .fill_paint(radial_paint({960, 540}, 1100, {{0, hex(0x5C3D0A)}, {1, hex(0x1C1405)}}))
        .text("Lit headline", {160, 400}, "FIND THE\nLIGHT", 190, {1600, 420}, gold)
        .text_weight(900)
        .group("Lit", {"Lit floor", "Lit headline"})
        .mask(MaskMode::Vector, circle(300), at({260, 480}));
    const MaskID beam = p.last_mask();
    p.clip("Beam searches", "Lit", Custom, 0, 3.2,
           {mask_keys(beam, MaskParameter::PositionX, {{0, 260.0f}, {0.35f, 1150.0f}, {0.7f, 520.0f}, {1, 800.0f}},
                      ease::glide),
            mask_keys(beam, MaskParameter::PositionY, {{0, 480.0f}, {0.35f, 500.0f}, {0.7f, 700.0f}, {1, 600.0f}},
                      ease::glide)})
        .clip("Beam opens", "Lit", Custom, 3.2, 1.0,
              {mask_keys(beam, MaskParameter::Scale, {{0, 1.0f}, {1, 4.2f}}, ease::overshoot)})
        .text("Credit", {160, 900}, "A vector mask on a path of keys", 32, {900, 44}, hex(0x737373))
        .clip("Credit fades", "Credit", In, 3.6, 0.8, {factor(Opacity, 0, 1)});
}

// Each line of a statement rises out of its own slot, clipped by its group.
void line_rise(ProjectBuilder& p) {
    const Color paper = hex(0xF5F0E8), ink = hex(0x111111), red = hex(0xD62828);
    p.background(paper);
    const std::array lines{"Good motion", "is felt before", "it is seen."};
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const float y = 250 + 190.0f * static_cast<float>(index);
        const std::string name = fmt::format("Line {}", index + 1);
        p.text(name, {200, y}, lines[index], 150, {1500, 180}, index == 2 ? red : ink)
            .text_weight(700)
            .letter_spacing(-4);
        p.group(name + " slot", {name})
            .edit_last_group([y](Group& group) {
                group.clip = WireGroupClip{RectangleGeometry{{1600, 180}, 0}, {.position = {180, y}}};
            })
            .clip(name + " rises", name, In, 0.3 + 0.18 * index, 1.1, {offset(PositionY, 190, 0, ease::snap)})
            .clip(name + " leaves", name, Out, 3.6 + 0.1 * index, 0.8, {offset(PositionY, 0, -190, ease::accelerate)});
    }
    p.rectangle("Margin rule", {200, 860}, {160, 10}, 0, red)
        .clip("Rule grows", "Margin rule", In, 1.1, 0.8, {factor(ScaleX, 0, 1, ease::snap)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Left; })
        .text("Signature", {400, 846}, "Notes on timing, no. 4", 32, {700, 44}, hex(0x6B6B6B))
        .clip("Signature fades", "Signature", In, 1.4, 0.8, {factor(Opacity, 0, 1)});
}

// A hexagon turns open like a lens iris onto the title behind it.
void hex_iris(ProjectBuilder& p) {
    const Color steel = hex(0x1F2933), cyan = hex(0x22D3EE), deep = hex(0x083344), pale = hex(0xECFEFF);
    p.background(steel);
    for (int ring = 0; ring < 5; ++ring) {
        const std::string name = fmt::format("Guide ring {}", ring + 1);
        const float radius = 140 + 90.0f * static_cast<float>(ring);
        p.shape(name, {540 - radius, 540 - radius}, EllipseGeometry{{2 * radius, 2 * radius}}, std::nullopt)
            .stroke(hex(0x22D3EE, 0.18f), 2);
    }
    p.rectangle("Inside", {0, 0}, {1080, 1080}, 0, cyan)
        .fill_paint(radial_paint({540, 540}, 640, {{0, cyan}, {1, deep}}))
        .text("Inside title", {140, 430}, "APERTURE", 130, {800, 160}, pale)
        .text_weight(900)
        .text_alignment(TextAlignment::Center)
        .text("Inside caption", {140, 590}, "f / 1.8  ·  open wide", 36, {800, 50}, deep)
        .text_alignment(TextAlignment::Center)
        .group("Iris view", {"Inside", "Inside title", "Inside caption"})
        // The iris rests open, as its clips leave it; they close it before they open it.
        .mask(MaskMode::Vector, regular_polygon(6, 120), at({540, 540}, 3.0f));
    const MaskID iris = p.last_mask();
    p.clip("Iris turns open", "Iris view", Custom, 0.5, 2.0,
           {mask_keys(iris, MaskParameter::Scale, {{0, 0.05f}, {0.6f, 3.2f}, {1, 3.0f}}, ease::overshoot),
            mask_keys(iris, MaskParameter::Rotation, {{0, -2.0f}, {1, 0.0f}}, ease::snap)})
        .clip("Iris breathes", "Iris view", Loop, 2.5, 2.5,
              {mask_keys(iris, MaskParameter::Scale, {{0, 3.0f}, {0.5f, 3.3f}, {1, 3.0f}}, ease::glide),
               mask_keys(iris, MaskParameter::Rotation, {{0, 0.0f}, {0.5f, 0.25f}, {1, 0.0f}}, ease::glide)})
        .loop_every(2.5);
    for (int ring = 0; ring < 5; ++ring) {
        const std::string name = fmt::format("Guide ring {}", ring + 1);
        p.clip(name + " appears", name, In, 0.08 * ring, 0.6, templates::pop_in());
    }
}

// Five bands, each wiped in by its own mask from alternate sides, build a poster.
void shutter_bands(ProjectBuilder& p) {
    const std::array colors{hex(0x264653), hex(0x2A9D8F), hex(0xE9C46A), hex(0xF4A261), hex(0xE76F51)};
    const std::array words{"PLAN", "SKETCH", "BLOCK", "POLISH", "SHIP"};
    const std::array ink{hex(0xE9F5F2), hex(0x0B2723), hex(0x3A2A05), hex(0x3B1A05), hex(0xFFF1EC)};
    p.background(hex(0x10191C));
    for (std::size_t index = 0; index < colors.size(); ++index) {
        const float y = 384.0f * static_cast<float>(index);
        const std::string band = fmt::format("{} band", words[index]);
        const std::string word = fmt::format("{} word", words[index]);
        p.rectangle(band, {0, y}, {1080, 384}, 0, colors[index])
            .text(word, {90, y + 110}, words[index], 170, {900, 190}, ink[index])
            .text_weight(900)
            .letter_spacing(-4)
            .text_alignment(index % 2 == 0 ? TextAlignment::Start : TextAlignment::End)
            .group(band + " group", {band, word});
        const bool from_left = index % 2 == 0;
        const float hidden = from_left ? -1080.0f : 1080.0f;
        // The band rests uncovered, where its wipe leaves it; the wipe starts from beside it.
        p.mask(MaskMode::Vector, RectangleGeometry{{1080, 384}, 0}, at({0, y}));
        const MaskID wipe = p.last_mask();
        p.clip(band + " wipes in", band + " group", In, 0.15 * index, 0.9,
               {mask_keys(wipe, MaskParameter::PositionX, {{0, hidden}, {1, 0.0f}}, ease::snap)})
            .clip(word + " slides", word, In, 0.15 * index + 0.2, 1.0,
                  {offset(PositionX, from_left ? -80.0f : 80.0f, 0, ease::snap)})
            .clip(word + " breathes", word, Loop, 1.6 + 0.1 * index, 3.4,
                  {keys(LetterSpacing, Add, {{0, 0.0f}, {0.5f, 14.0f}, {1, 0.0f}}, ease::glide)})
            .loop_every(1.7);
    }
}

// A star-shaped window turns slowly over diagonal stripes that never stop.
void star_window(ProjectBuilder& p) {
    const Color night = hex(0x1A1033), pink = hex(0xFF4D8D), violet = hex(0x7C3AED), lemon = hex(0xFDE047);
    p.background(night);
    for (int index = 0; index < 15; ++index) {
        const std::string name = fmt::format("Stripe {}", index + 1);
        const float x = -600 + 135.0f * static_cast<float>(index);
        p.shape(name, {x, 0}, PolygonGeometry{{{0, 1080}, {360, 0}, {470, 0}, {110, 1080}}},
                index % 3 == 0 ? pink : (index % 3 == 1 ? violet : lemon));
    }
    p.group("Stripes", {"Stripe 1", "Stripe 2", "Stripe 3", "Stripe 4", "Stripe 5", "Stripe 6", "Stripe 7", "Stripe 8",
                        "Stripe 9", "Stripe 10", "Stripe 11", "Stripe 12", "Stripe 13", "Stripe 14", "Stripe 15"})
        .clip("Stripes travel", "Stripes", Loop, 0, 5, {keys(PositionX, Add, {{0, 0.0f}, {1, 405.0f}}, ease::linear)})
        .loop_every(1.8)
        .group("Window", {"Stripes"})
        .mask(MaskMode::Vector, StarGeometry{{0, 0}, 380, 190, 6, -90}, at({540, 500}, 0.2f));
    const MaskID star = p.last_mask();
    p.clip("Star opens", "Window", In, 0.2, 1.2,
           {mask_keys(star, MaskParameter::Scale, {{0, 0.2f}, {1, 1.0f}}, ease::overshoot)})
        .clip("Star turns", "Window", Loop, 1.4, 3.6,
              {mask_keys(star, MaskParameter::Rotation, {{0, 0.0f}, {1, std::numbers::pi_v<float> / 3}}, ease::glide)})
        .loop_every(1.8)
        .text("Title", {140, 930}, "Stellar Hours", 72, {800, 90}, hex(0xFDF2F8))
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .clip("Title rises", "Title", In, 0.8, 0.8, {offset(PositionY, 30, 0), factor(Opacity, 0, 1)});
}

// A news band whose headlines run through a rounded slot.
void ticker_band(ProjectBuilder& p) {
    const Color studio = hex(0x0B1B2B), red = hex(0xE11D48), white = hex(0xFFFFFF), navy = hex(0x102A43);
    p.background(studio)
        .rectangle("Anchor desk", {0, 700}, {1920, 380}, 0, navy)
        .rectangle("Live tag", {120, 840}, {220, 110}, 18, red)
        .text("Live word", {120, 868}, "LIVE", 52, {220, 60}, white)
        .text_weight(900)
        .text_alignment(TextAlignment::Center)
        .rectangle("Band", {360, 840}, {1440, 110}, 18, white)
        .text("Headlines", {1800, 866}, "Studio opens its doors  ·  New season in May  ·  Tickets on sale Friday  ·  ",
              52, {2400, 64}, navy)
        .text_weight(500)
        .group("Ticker slot", {"Headlines"})
        .edit_last_group([](Group& group) {
            group.clip = WireGroupClip{RectangleGeometry{{1400, 110}, 18}, {.position = {380, 840}}};
        })
        .clip("Headlines run", "Headlines", Custom, 0.8, 4.2,
              {keys(PositionX, Add, {{0, 0.0f}, {1, -3400.0f}}, ease::linear)})
        .clip("Band opens", "Band", In, 0.2, 0.7, {factor(ScaleX, 0, 1, ease::snap)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Left; })
        .clip("Tag pops", "Live tag", In, 0, 0.6, templates::pop_in())
        .clip("Tag blinks", "Live tag", Loop, 0.8, 4.2,
              {keys(Opacity, Multiply, {{0, 1.0f}, {0.5f, 0.55f}, {1, 1.0f}})})
        .loop_every(1.0)
        .text("Program", {120, 180}, "Evening Edition", 110, {1400, 140}, white)
        .text_weight(700)
        .text("Program time", {126, 330}, "19:00  ·  CHANNEL FOUR", 36, {900, 50}, hex(0x9FB3C8))
        .letter_spacing(6)
        .clip("Program rises", "Program", In, 0, 0.9, {offset(PositionY, 40, 0), factor(Opacity, 0, 1)});
    // The story the bulletin is on: a harbour at dusk, seen through a rounded window in the set.
    const Position card{1060, 130};
    p.rectangle("Story sky", card, {740, 420}, 0, hex(0xF97316))
        .fill_paint(linear_paint({0, 0}, {0, 420}, {{0, hex(0x312E81)}, {0.55f, hex(0xDB2777)}, {1, hex(0xFB923C)}}))
        .ellipse("Story sun", {card.x + 420, card.y + 230}, {170, 170}, hex(0xFDE68A))
        .fill_paint(radial_paint({85, 85}, 85, {{0, hex(0xFFF7D6)}, {0.7f, hex(0xFDE68A)}, {1, hex(0xFDBA74, 0)}}))
        .shape("Story skyline", {card.x, card.y + 240},
               PolygonGeometry{{{0, 180},   {0, 90},    {60, 90},   {60, 40},   {120, 40},  {120, 110},
                                {190, 110}, {190, 20},  {230, 0},   {270, 20},  {270, 120}, {360, 120},
                                {360, 70},  {450, 70},  {450, 130}, {540, 130}, {540, 50},  {600, 50},
                                {600, 100}, {680, 100}, {680, 60},  {740, 60},  {740, 180}}},
               hex(0x1E1B4B))
        .rectangle("Story water", {card.x, card.y + 350}, {740, 70}, 0, hex(0x1E3A8A))
        .fill_paint(linear_paint({0, 0}, {0, 70}, {{0, hex(0xBE185D)}, {1, hex(0x1E1B4B)}}))
        .group("Story window", {"Story sky", "Story sun", "Story skyline", "Story water"})
        .edit_last_group([&](Group& group) {
            group.clip = WireGroupClip{RectangleGeometry{{740, 420}, 28}, {.position = card}};
        })
        .clip("Sun sets", "Story sun", Custom, 0, 5, {offset(PositionY, -60, 40, ease::linear)})
        .clip("Window opens", "Story window", In, 0.1, 0.9,
              {factor(Scale, 0.92f, 1, ease::snap), factor(Opacity, 0, 1)})
        .text("Headline", {120, 430}, "Harbour lights up for the longest night", 60, {860, 150}, white)
        .text_weight(700)
        .text("Reporter", {124, 600}, "LIVE FROM THE WATERFRONT  ·  MAYA OSEI", 30, {860, 44}, hex(0xFDA4AF))
        .letter_spacing(4)
        .clip("Headline slides", "Headline", In, 0.5, 0.8,
              {offset(PositionX, -60, 0, ease::snap), factor(Opacity, 0, 1)})
        .clip("Reporter follows", "Reporter", In, 0.8, 0.7, {factor(Opacity, 0, 1)});
}

constexpr Piece pieces[] = {
    {"portal-wipe", "Portal Wipe", widescreen, 4.5, 2.3, Rank::Lead, portal_wipe},
    {"double-exposure", "Double Exposure", widescreen, 5, 2.5, Rank::Lead, double_exposure},
    {"spotlight-sweep", "Spotlight Sweep", widescreen, 5, 1.2, Rank::Catalogue, spotlight_sweep},
    {"line-rise", "Line Rise", widescreen, 5, 2.2, Rank::Catalogue, line_rise},
    {"hex-iris", "Hex Iris", square, 5, 2.6, Rank::Catalogue, hex_iris},
    {"shutter-bands", "Shutter Bands", portrait, 4, 1.5, Rank::Catalogue, shutter_bands},
    {"star-window", "Star Window", square, 5, 2.0, Rank::Catalogue, star_window},
    {"ticker-band", "Ticker Band", widescreen, 5, 2.4, Rank::Catalogue, ticker_band},
};

} // namespace

std::span<const Piece> masks() { return pieces; }

} // namespace corvane::showcase::families
