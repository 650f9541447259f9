#include "corvane_showcase/design.hpp"
#include "corvane_showcase/families.hpp"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <numbers>
#include <tuple>

// Glass and glow: light that spills, surfaces that blur and bend what lies behind them.
namespace corvane::showcase::families {

using namespace document;
using namespace design;
using templates::ProjectBuilder;
using enum ClipPhase;
using enum PropertyKind;
using enum TrackBlend;

namespace {

templates::TrackSpec effect_keys(EffectID effect, EffectParameter parameter, std::initializer_list<templates::Key> keys,
                                 Easing easing = ease::glide) {
    return templates::track(EffectProperty{effect, parameter}, Replace, keys, easing);
}

ProjectBuilder& soft_orb(ProjectBuilder& p, std::string name, Position at, float size, std::uint32_t rgb) {
    return p.ellipse(std::move(name), at, {size, size}, hex(rgb))
        .fill_paint(radial_paint({size / 2, size / 2}, size / 2,
                                 {{0, hex(rgb, 1)}, {0.55f, hex(rgb, 0.7f)}, {1, hex(rgb, 0)}}));
}

// A membership card of frosted glass, with colour drifting behind it.
void glass_card(ProjectBuilder& p) {
    const Color night = hex(0x0B0F1A), white = hex(0xFFFFFF);
    p.background(night);
    soft_orb(p, "Magenta light", {240, 0}, 900, 0xEC4899);
    soft_orb(p, "Cyan light", {960, 300}, 1000, 0x06B6D4);
    soft_orb(p, "Amber light", {560, 480}, 700, 0xF59E0B);
    p.rectangle("Card", {560, 290}, {800, 500}, 40, hex(0xFFFFFF, 0.08f))
        .stroke(hex(0xFFFFFF, 0.35f), 2)
        .effect(GlassEffect{.blur_radius = 36, .refraction = 0.35f, .dispersion = 0.25f, .tint = hex(0xFFFFFF, 0.12f)})
        .text("Card brand", {620, 340}, "AURORA", 44, {400, 56}, white)
        .text_weight(700)
        .letter_spacing(10)
        .rectangle("Card chip", {620, 460}, {110, 84}, 16, hex(0xFDE68A, 0.85f))
        .text("Card number", {620, 600}, "4821  0092  7731  0415", 48, {700, 60}, white)
        .text_weight(500)
        .letter_spacing(2)
        .text("Card holder", {620, 690}, "ISLA MORENO", 30, {400, 40}, hex(0xFFFFFF, 0.75f))
        .letter_spacing(4)
        .text("Card expiry", {1140, 690}, "09 / 29", 30, {160, 40}, hex(0xFFFFFF, 0.75f))
        .text_alignment(TextAlignment::End)
        .group("Glass card", {"Card", "Card brand", "Card chip", "Card number", "Card holder", "Card expiry"})
        .clip("Card floats in", "Glass card", In, 0.2, 1.2,
              {offset(PositionY, 120, 0, ease::overshoot), factor(Opacity, 0, 1, ease::linear),
               keys(Rotation, Add, {{0, -0.12f}, {1, 0.0f}}, ease::overshoot)})
        .clip("Card sways", "Glass card", Loop, 1.4, 3.6,
              {keys(Rotation, Add, {{0, 0.0f}, {0.5f, 0.035f}, {1, 0.0f}}, ease::glide),
               keys(PositionY, Add, {{0, 0.0f}, {0.5f, -16.0f}, {1, 0.0f}}, ease::glide)})
        .loop_every(3.0)
        .clip("Magenta drifts", "Magenta light", Loop, 0, 5,
              {offset(PositionX, 0, 420, ease::glide), offset(PositionY, 0, 160, ease::glide)})
        .loop_every(4, true)
        .clip("Cyan drifts", "Cyan light", Loop, 0, 5,
              {offset(PositionX, 0, -460, ease::glide), offset(PositionY, 0, -220, ease::glide)})
        .loop_every(5, true)
        .clip("Amber drifts", "Amber light", Loop, 0, 5,
              {offset(PositionY, 0, -380, ease::glide), factor(Scale, 1, 1.3f)})
        .loop_every(3.4, true);
}

// A sign buzzes on in the dark: the tube draws itself, the words flicker, then hold and hum.
void neon_sign(ProjectBuilder& p) {
    const Color wall = hex(0x140A1F), pink = hex(0xFF3EA5), cyan = hex(0x3EF3FF), brick = hex(0x1E1230);
    p.background(wall);
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 8; ++column) {
            const float offset_x = row % 2 == 0 ? 0.0f : 120.0f;
            p.rectangle(fmt::format("Brick {}-{}", row + 1, column + 1),
                        {offset_x - 120 + 240.0f * column, 120.0f * row}, {228, 108}, 6, brick);
        }
    // The tube's light is a blurred, wider copy of it that draws on beside it.
    for (const auto& [name, width, blur] : {std::tuple{"Tube light", 40.0f, 30.0f}, std::tuple{"Tube", 14.0f, 0.0f}}) {
        p.shape(name, {190, 290}, rounded_outline({1540, 500}, 250), std::nullopt)
            .stroke(blur > 0 ? hex(0x22D3EE, 0.8f) : cyan, width)
            .edit_last([](Entity& entity) { entity.shape()->stroke->cap = StrokeCap::Round; });
        if (blur > 0) p.effect(LayerBlurEffect{.radius = blur});
        draw_on(p, std::string(name) + " draws", name, 0.2, 1.4, ease::glide);
    }
    p.text("Sign words", {260, 400}, "OPEN LATE", 230, {1400, 280}, hex(0xFFE4F3))
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .effect(GlowEffect{.radius = 60, .intensity = 3, .color = pink})
        .text("Sign hours", {260, 820}, "MON — SUN  ·  22:00 — 04:00", 40, {1400, 56}, hex(0xC4B5FD))
        .text_alignment(TextAlignment::Center)
        .letter_spacing(8);
    p.clip("Words flicker on", "Sign words", In, 1.2, 1.0,
           {keys(Opacity, Replace,
                 {{0, 0.0f},
                  {0.1f, 1.0f},
                  {0.18f, 0.1f},
                  {0.3f, 0.9f},
                  {0.36f, 0.2f},
                  {0.5f, 1.0f},
                  {0.58f, 0.6f},
                  {0.66f, 1.0f},
                  {1, 1.0f}},
                 StepsEasing{})})
        .clip("Words hum", "Sign words", Loop, 2.4, 2.6,
              {keys(Opacity, Multiply, {{0, 1.0f}, {0.46f, 1.0f}, {0.5f, 0.55f}, {0.54f, 1.0f}, {1, 1.0f}},
                    ease::linear)})
        .loop_every(1.3)
        .clip("Hours fade", "Sign hours", In, 2.2, 0.8, {factor(Opacity, 0, 1)});
}

// A sidebar of frosted glass slides over a moving mosaic.
void frosted_sidebar(ProjectBuilder& p) {
    const std::array colors{hex(0xF87171), hex(0xFBBF24), hex(0x34D399), hex(0x60A5FA), hex(0xA78BFA), hex(0xF472B6)};
    p.background(hex(0xF1F5F9));
    std::size_t tile = 0;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 6; ++column, ++tile) {
            const std::string name = fmt::format("Tile {}", tile + 1);
            p.rectangle(name, {60 + 310.0f * column, 40 + 260.0f * row}, {280, 230}, 28, colors[(tile * 5 + row) % 6])
                .clip(
                    name + " drifts", name, Loop, 0, 5,
                    {keys(PositionY, Add, {{0, 0.0f}, {0.5f, row % 2 == 0 ? 40.0f : -40.0f}, {1, 0.0f}}, ease::glide)})
                .loop_every(3 + 0.3 * column);
        }
    p.rectangle("Sidebar", {1240, 0}, {680, 1080}, 0, hex(0xFFFFFF, 0.35f))
        .effect(BackgroundBlurEffect{.radius = 48})
        .stroke(hex(0xFFFFFF, 0.6f), 2)
        .text("Sidebar title", {1320, 90}, "Library", 64, {500, 80}, hex(0x0F172A))
        .text_weight(700);
    const std::array items{"Recent", "Favourites", "Shared with me", "Archive"};
    for (std::size_t index = 0; index < items.size(); ++index) {
        const std::string name = fmt::format("{} item", items[index]);
        const float y = 230 + 110.0f * static_cast<float>(index);
        p.text(name, {1320, y}, items[index], 44, {500, 60}, hex(0x1E293B))
            .clip(name + " arrives", name, In, 0.9 + 0.1 * index, 0.7,
                  {offset(PositionX, 60, 0, ease::snap), factor(Opacity, 0, 1)});
    }
    p.rectangle("Selection", {1296, 330}, {560, 84}, 20, hex(0x0F172A, 0.1f))
        .clip("Selection moves", "Selection", Loop, 1.8, 3.2,
              {keys(PositionY, Add, {{0, 0.0f}, {0.3f, 0.0f}, {0.45f, 110.0f}, {0.8f, 110.0f}, {1, 0.0f}}, ease::snap)})
        .loop_every(3.2)
        .clip("Sidebar slides in", "Sidebar", In, 0.4, 0.9, {offset(PositionX, 680, 0, ease::snap)})
        .clip("Title slides in", "Sidebar title", In, 0.5, 0.9, {offset(PositionX, 680, 0, ease::snap)});
}

// The camera racks focus from the foreground word to the one behind it.
void focus_pull(ProjectBuilder& p) {
    const Color fog = hex(0x0C1618), sage = hex(0x9AE6B4), ivory = hex(0xFFFBEB), moss = hex(0x1F3D36);
    p.background(fog)
        .rectangle("Backdrop", {0, 0}, {1920, 1080}, 0, moss)
        .fill_paint(linear_paint({0, 0}, {1920, 1080}, {{0, hex(0x1F3D36)}, {1, hex(0x0C1618)}}))
        .text("Far word", {640, 250}, "there", 300, {1200, 340}, sage)
        .text_weight(300)
        .effect(LayerBlurEffect{.radius = 24});
    const EffectID far = p.last_effect();
    p.text("Near word", {120, 560}, "here", 360, {1000, 400}, ivory)
        .text_weight(900)
        .effect(LayerBlurEffect{.radius = 0});
    const EffectID near = p.last_effect();
    p.text("Caption", {124, 980}, "rack focus  ·  layer blur, keyed", 32, {900, 44}, hex(0x6B8F85))
        .clip("Near blurs", "Near word", Custom, 1.4, 1.4,
              {effect_keys(near, EffectParameter::LayerBlurRadius, {{0, 0.0f}, {1, 28.0f}})})
        .clip("Far sharpens", "Far word", Custom, 1.4, 1.4,
              {effect_keys(far, EffectParameter::LayerBlurRadius, {{0, 24.0f}, {1, 0.0f}})})
        .clip("Near drifts", "Near word", Custom, 0, 5,
              {offset(PositionX, 0, -60, ease::glide), factor(Scale, 1.04f, 1)})
        .clip("Far drifts", "Far word", Custom, 0, 5, {offset(PositionX, 40, 0, ease::glide), factor(Scale, 1, 1.06f)})
        .clip("Caption fades", "Caption", In, 0.3, 0.8, {factor(Opacity, 0, 1)});
}

// Three cards lift off the table in turn; their shadows soften and drop away as they rise.
void lifting_cards(ProjectBuilder& p) {
    const Color table = hex(0xE7E5E4), ink = hex(0x1C1917);
    const std::array faces{hex(0xFFFFFF), hex(0x1C1917), hex(0xFB7185)};
    const std::array words{"Plan", "Make", "Share"};
    const std::array word_colors{hex(0x1C1917), hex(0xFAFAF9), hex(0xFFF1F2)};
    p.background(table);
    for (std::size_t index = 0; index < faces.size(); ++index) {
        const float x = 300 + 460.0f * static_cast<float>(index);
        const std::string card = fmt::format("{} card", words[index]);
        p.rectangle(card, {x, 330}, {400, 480}, 32, faces[index])
            .effect(DropShadowEffect{{0, 6}, 10, 0, hex(0x1C1917, 0.3f)});
        const EffectID shadow = p.last_effect();
        p.text(card + " word", {x + 40, 700}, words[index], 64, {320, 80}, word_colors[index])
            .text_weight(700)
            .text(card + " number", {x + 40, 370}, fmt::format("0{}", index + 1), 40, {320, 50}, word_colors[index])
            .group(card + " group", {card, card + " word", card + " number"});
        const double start = 0.4 + 0.35 * static_cast<double>(index);
        p.clip(card + " lifts", card + " group", Loop, start, 5,
               {keys(PositionY, Add, {{0, 0.0f}, {0.4f, -60.0f}, {0.7f, -60.0f}, {1, 0.0f}}, ease::glide),
                keys(Scale, Multiply, {{0, 1.0f}, {0.4f, 1.04f}, {0.7f, 1.04f}, {1, 1.0f}}, ease::glide)})
            .loop_every(2.6)
            .clip(card + " shadow follows", card, Loop, start, 5,
                  {effect_keys(shadow, EffectParameter::DropShadowOffsetY,
                               {{0, 6.0f}, {0.4f, 70.0f}, {0.7f, 70.0f}, {1, 6.0f}}),
                   effect_keys(shadow, EffectParameter::DropShadowBlurRadius,
                               {{0, 10.0f}, {0.4f, 60.0f}, {0.7f, 60.0f}, {1, 10.0f}}),
                   effect_keys(shadow, EffectParameter::DropShadowColor,
                               {{0, hex(0x1C1917, 0.3f)},
                                {0.4f, hex(0x1C1917, 0.16f)},
                                {0.7f, hex(0x1C1917, 0.16f)},
                                {1, hex(0x1C1917, 0.3f)}})})
            .loop_every(2.6);
    }
    p.text("Heading", {300, 150}, "Weightless", 96, {1300, 120}, ink)
        .text_weight(700)
        .clip("Heading rises", "Heading", In, 0, 0.8, {offset(PositionY, 30, 0), factor(Opacity, 0, 1)});
}

/// A circle as a closed subpath of four smooth nodes.
PathSubpath dot(Position center, float radius) {
    const float k = 0.5523f * radius;
    const auto node = [&](float dx, float dy, float hx, float hy) {
        const Position at{center.x + dx, center.y + dy};
        return PathNode{
            .position = at, .in_handle = Position{at.x - hx, at.y - hy}, .out_handle = Position{at.x + hx, at.y + hy}};
    };
    return {.nodes = {node(radius, 0, 0, k), node(0, radius, -k, 0), node(-radius, 0, 0, -k), node(0, -radius, k, 0)},
            .closed = true};
}

// A lens swells the middle of a turning field of dots, one dot to each cell of the bulge.
void lens_grid(ProjectBuilder& p) {
    const Color paper = hex(0xFEFCE8), ink = hex(0x1E1B4B), rim = hex(0xE11D48);
    document::PathGeometry field;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            field.subpaths.push_back(dot({50 + 100.0f * column, 50 + 100.0f * row}, 24));
    p.background(paper)
        .shape("Dot field", {540, 140}, std::move(field), ink)
        .effect(BulgeEffect{.center = {0.5f, 0.5f}, .radius = 420, .strength = 0.9f})
        .clip("Field turns", "Dot field", Loop, 0, 60,
              {keys(Rotation, Add, {{0, 0.0f}, {1, std::numbers::pi_v<float> / 2}}, ease::glide)})
        .loop_every(4)
        .shape("Lens rim", {940, 540}, ArcGeometry{{0, 0}, {250, 250}, 0, 360, 0.94f}, rim)
        .shape("Lens handle", {940, 540}, LineGeometry{{180, 180}, {360, 360}}, std::nullopt)
        .stroke(rim, 36)
        .edit_last([](Entity& entity) { entity.shape()->stroke->cap = StrokeCap::Round; })
        .group("Magnifier", {"Lens rim", "Lens handle"})
        .clip("Magnifier arrives", "Magnifier", In, 0, 0.9,
              {offset(PositionX, 500, 0, ease::overshoot), offset(PositionY, 300, 0, ease::overshoot)})
        .clip("Magnifier hovers", "Magnifier", Loop, 0.9, 60,
              {keys(Scale, Multiply, {{0, 1.0f}, {0.5f, 1.05f}, {1, 1.0f}}, ease::glide)})
        .loop_every(1.6)
        .text("Title", {120, 120}, "Closer.", 120, {440, 150}, ink)
        .text_weight(900)
        .text("Caption", {120, 280}, "a bulge\nin the grid", 40, {360, 100}, hex(0x6366F1))
        .clip("Title rises", "Title", In, 0, 0.8, {offset(PositionY, 40, 0), factor(Opacity, 0, 1)});
}

// A field of embers pulses in a diagonal wave, each one glowing.
void ember_field(ProjectBuilder& p) {
    const Color coal = hex(0x120806);
    const std::array colors{0xFF7A18u, 0xFFB347u, 0xFF4E50u};
    p.background(coal);
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 6; ++column) {
            const std::string name = fmt::format("Ember {}-{}", row + 1, column + 1);
            const std::uint32_t rgb = colors[static_cast<std::size_t>((row + column) % 3)];
            p.ellipse(name, {150 + 140.0f * column, 150 + 140.0f * row}, {60, 60}, hex(rgb))
                .effect(halo(34, hex(rgb, 0.9f)))
                .clip(name + " pulses", name, Loop, 0.09 * (row + column), 60,
                      {keys(Scale, Multiply, {{0, 0.35f}, {0.3f, 1.1f}, {0.6f, 0.35f}, {1, 0.35f}}, ease::glide),
                       keys(Opacity, Multiply, {{0, 0.3f}, {0.3f, 1.0f}, {0.6f, 0.3f}, {1, 0.3f}}, ease::glide)})
                .loop_every(1.8);
        }
    p.text("Title", {140, 980}, "slow burn", 48, {800, 60}, hex(0xFFD8B0))
        .text_alignment(TextAlignment::Center)
        .letter_spacing(16);
}

constexpr Piece pieces[] = {
    {"glass-card", "Glass Card", widescreen, 5, 2.4, Rank::Lead, glass_card},
    {"neon-sign", "Neon Sign", widescreen, 5, 3.0, Rank::Lead, neon_sign},
    {"focus-pull", "Focus Pull", widescreen, 5, 2.1, Rank::Catalogue, focus_pull},
    {"frosted-sidebar", "Frosted Sidebar", widescreen, 5, 2.2, Rank::Catalogue, frosted_sidebar},
    {"lifting-cards", "Lifting Cards", widescreen, 5, 1.6, Rank::Catalogue, lifting_cards},
    {"lens-grid", "Lens Grid", widescreen, 5, 2.0, Rank::Catalogue, lens_grid},
    {"ember-field", "Ember Field", square, 5, 0.8, Rank::Catalogue, ember_field},
};

} // namespace

std::span<const Piece> glass_glow() { return pieces; }

} // namespace corvane::showcase::families
