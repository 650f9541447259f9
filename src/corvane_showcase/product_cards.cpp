#include "corvane_showcase/design.hpp"
#include "corvane_showcase/families.hpp"

#include <array>
#include <cmath>
#include <fmt/format.h>

// Cards that sell one thing: a product, a price, a reason to tap.
namespace corvane::showcase::families {

using namespace document;
using namespace design;
using templates::ProjectBuilder;
using enum ClipPhase;
using enum PropertyKind;
using enum TrackBlend;

namespace {

constexpr Size portrait{1080, 1350};

// A sneaker card: the product floats over its colour, the price ticks down to the sale.
void sneaker_drop(ProjectBuilder& p) {
    const Color sand = hex(0xF4EDE4), orange = hex(0xFF6A3D), ink = hex(0x1A1A1A), white = hex(0xFFFFFF);
    p.background(sand)
        .ellipse("Colour disc", {190, 170}, {700, 700}, orange)
        .shape("Sole", {0, 0}, PolygonGeometry{{{300, 600}, {820, 600}, {850, 640}, {280, 650}}}, white)
        .shape("Upper", {0, 0},
               document::PathGeometry{{PathSubpath{{{.position = {300, 600}},
                                                    {.position = {330, 470}, .out_handle = Position{360, 420}},
                                                    {.position = {520, 420}, .in_handle = Position{440, 400}},
                                                    {.position = {700, 520}, .in_handle = Position{620, 460}},
                                                    {.position = {820, 600}, .in_handle = Position{800, 560}}},
                                                   true}}},
               ink)
        .rectangle("Swoosh", {430, 520}, {260, 22}, 11, orange)
        .rotation(-0.18f)
        .group("Shoe", {"Sole", "Upper", "Swoosh"})
        .text("Model", {120, 860}, "AIRLINE 90", 84, {700, 100}, ink)
        .text_weight(700)
        .text("Old price", {120, 962}, "€180", 44, {200, 60}, hex(0x9A8F84))
        .text("Price", {300, 950}, "€180", 64, {300, 80}, orange)
        .text_weight(700)
        .rectangle("Button", {700, 940}, {260, 84}, 42, ink)
        .text("Button label", {700, 962}, "SHOP NOW", 32, {260, 44}, white)
        .text_alignment(TextAlignment::Center)
        .letter_spacing(3)
        .clip("Disc grows", "Colour disc", In, 0, 0.8, {factor(Scale, 0, 1, ease::overshoot)})
        .clip("Shoe lands", "Shoe", In, 0.3, 0.9,
              {offset(PositionY, -400, 0, ease::overshoot), offset(Rotation, -0.5f, 0, ease::snap),
               factor(Opacity, 0, 1)})
        .clip("Shoe floats", "Shoe", Loop, 1.3, 3.7,
              {keys(PositionY, Add, {{0, 0.0f}, {0.5f, -24.0f}, {1, 0.0f}}, ease::glide)})
        .loop_every(1.85)
        .clip("Model in", "Model", In, 0.7, 0.7, {offset(PositionX, -40, 0), factor(Opacity, 0, 1)})
        .clip("Old price in", "Old price", In, 1.0, 0.5, {factor(Opacity, 0, 1)})
        .clip("Price in", "Price", In, 1.0, 0.5, {factor(Opacity, 0, 1)})
        .clip("Button pops", "Button", In, 1.3, 0.6, templates::pop_in())
        .clip("Button label in", "Button label", In, 1.5, 0.4, {factor(Opacity, 0, 1)});
    count(p, "Price drops", "Price", 1.4, 1.0, 180, 129, {.prefix = "€"}, ease::snap);
}

// An app card that stacks its features one by one, each with a tick.
void feature_stack(ProjectBuilder& p) {
    const Color lilac = hex(0xEDE9FE), violet = hex(0x6D28D9), ink = hex(0x1E1B2E), white = hex(0xFFFFFF),
                green = hex(0x10B981);
    p.background(lilac)
        .rectangle("Card", {140, 150}, {800, 1050}, 48, white)
        .effect(DropShadowEffect{{0, 30}, 60, 0, hex(0x4C1D95, 0.25f)})
        .rectangle("App icon", {220, 230}, {140, 140}, 36, violet)
        .fill_paint(linear_paint({0, 0}, {140, 140}, {{0, hex(0x8B5CF6)}, {1, hex(0x5B21B6)}}))
        .text("App name", {390, 240}, "Ledger", 72, {500, 90}, ink)
        .text_weight(700)
        .text("App line", {392, 320}, "money, calmly", 36, {500, 50}, hex(0x6B7280));
    const std::array features{"Budgets that adjust", "Bills on autopilot", "Shared wallets", "Bank-grade privacy"};
    for (std::size_t index = 0; index < features.size(); ++index) {
        const float y = 470 + 150.0f * static_cast<float>(index);
        const std::string row = fmt::format("Feature {}", index + 1);
        p.rectangle(row + " tile", {220, y}, {640, 116}, 24, hex(0xF5F3FF))
            .ellipse(row + " tick", {250, y + 33}, {50, 50}, green)
            .text(row + " text", {330, y + 34}, features[index], 40, {520, 54}, ink)
            .group(row, {row + " tile", row + " tick", row + " text"});
        p.clip(row + " stacks", row, In, 0.6 + 0.22 * static_cast<double>(index), 0.7,
               {offset(PositionY, 60, 0, ease::overshoot), factor(Opacity, 0, 1)});
    }
    p.clip("Card rises", "Card", In, 0, 0.8, {offset(PositionY, 80, 0), factor(Opacity, 0, 1)})
        .clip("Icon pops", "App icon", In, 0.25, 0.7, templates::pop_in())
        .clip("Icon turns", "App icon", Loop, 2.4, 2.6,
              {keys(Rotation, Add, {{0, 0.0f}, {0.3f, 0.2f}, {0.6f, -0.1f}, {1, 0.0f}}, ease::glide)})
        .loop_every(2.6)
        .clip("Name in", "App name", In, 0.35, 0.7, {factor(Opacity, 0, 1), offset(PositionX, -30, 0)})
        .clip("Line in", "App line", In, 0.45, 0.7, {factor(Opacity, 0, 1)});
}

// Three pricing tiers rise; the middle one lifts and glows as the pick.
void pricing_tiers(ProjectBuilder& p) {
    const Color slate = hex(0x0F172A), card = hex(0x1E293B), white = hex(0xF8FAFC), grey = hex(0x94A3B8),
                cyan = hex(0x22D3EE);
    p.background(slate);
    const std::array tiers{"Starter", "Studio", "Scale"};
    const std::array prices{"$9", "$29", "$99"};
    for (std::size_t index = 0; index < 3; ++index) {
        const float x = 260 + 480.0f * static_cast<float>(index);
        const std::string tier = tiers[index];
        p.rectangle(tier + " card", {x, 260}, {420, 560}, 32, card);
        if (index == 1) p.stroke(cyan, 4).effect(halo(40, hex(0x22D3EE, 0.45f)));
        p.text(tier + " name", {x + 40, 300}, tiers[index], 44, {340, 60}, index == 1 ? cyan : grey)
            .text(tier + " price", {x + 40, 380}, prices[index], 120, {340, 150}, white)
            .text_weight(700)
            .text(tier + " period", {x + 44, 530}, "per month", 32, {340, 44}, grey)
            .rectangle(tier + " button", {x + 40, 700}, {340, 76}, 38, index == 1 ? cyan : hex(0x334155))
            .group(tier, {tier + " card", tier + " name", tier + " price", tier + " period", tier + " button"})
            .clip(tier + " rises", tier, In, 0.15 * static_cast<double>(index), 0.8,
                  {offset(PositionY, 120, 0, ease::snap), factor(Opacity, 0, 1)});
    }
    p.clip("Studio lifts", "Studio", Custom, 1.2, 0.7,
           {offset(PositionY, 0, -40, ease::overshoot), factor(Scale, 1, 1.06f, ease::overshoot)})
        .text("Badge", {820, 222}, "MOST POPULAR", 28, {280, 40}, cyan)
        .text_alignment(TextAlignment::Center)
        .letter_spacing(4)
        .clip("Badge in", "Badge", In, 1.5, 0.5, {factor(Opacity, 0, 1), offset(PositionY, 10, 0)});
}

// A coffee card: steam curls over the cup while the flavour notes type in.
void coffee_card(ProjectBuilder& p) {
    const Color cream = hex(0xF6EFE6), brown = hex(0x5B3A29), caramel = hex(0xD9A066), ink = hex(0x2B1D14);
    p.background(cream)
        .ellipse("Saucer", {240, 720}, {600, 120}, hex(0xE8DCCB))
        .rectangle("Cup", {330, 460}, {420, 320}, 60, brown)
        .shape("Handle", {720, 520}, ArcGeometry{{40, 70}, {70, 80}, -90, 180, 0.55f}, brown)
        .ellipse("Coffee", {350, 450}, {380, 60}, hex(0x3A2418));
    for (int curl = 0; curl < 3; ++curl) {
        const std::string name = fmt::format("Steam {}", curl + 1);
        const float x = 420 + 90.0f * static_cast<float>(curl);
        p.shape(name, {x, 220},
                document::PathGeometry{{PathSubpath{
                    {{.position = {0, 200}, .out_handle = Position{-40, 150}},
                     {.position = {0, 100}, .in_handle = Position{40, 140}, .out_handle = Position{-40, 60}},
                     {.position = {0, 0}, .in_handle = Position{40, 40}}},
                    false}}},
                std::nullopt)
            .stroke(hex(0xB89B84, 0.8f), 10)
            .edit_last([](Entity& entity) { entity.shape()->stroke->cap = StrokeCap::Round; });
        p.clip(name + " rises", name, Loop, 0.3 * curl, 5 - 0.3 * curl,
               {keys(StrokeReveal, Replace, {{0, 0.0f}, {0.5f, 1.0f}, {1, 1.0f}}, ease::glide),
                keys(Opacity, Multiply, {{0, 1.0f}, {0.6f, 1.0f}, {1, 0.0f}}, ease::linear),
                keys(PositionY, Add, {{0, 30.0f}, {1, -30.0f}}, ease::linear)})
            .loop_every(1.8);
    }
    p.text("Blend", {160, 860}, "Highland Roast", 76, {760, 96}, ink)
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .text("Notes", {160, 960}, "cocoa · plum · brown sugar", 40, {760, 56}, caramel)
        .text_alignment(TextAlignment::Center)
        .group("Cup set", {"Saucer", "Cup", "Handle", "Coffee"})
        .clip("Cup slides in", "Cup set", In, 0, 0.9,
              {offset(PositionY, 120, 0, ease::overshoot), factor(Opacity, 0, 1)})
        .clip("Blend in", "Blend", In, 0.6, 0.7, {factor(Opacity, 0, 1), offset(PositionY, 20, 0)});
    reveal_text(p, "Notes type", "Notes", 1.1, 1.0, TextRevealStyle::FadeIn, 0.3f, 0.03f);
}

// A watch face sweeps its hands round while its complications fill in.
void watch_face(ProjectBuilder& p) {
    const Color steel = hex(0x1B1D21), face = hex(0x0C0D10), orange = hex(0xFF7A00), white = hex(0xF4F4F4),
                grey = hex(0x6B7079);
    p.background(hex(0xE9E6E1))
        .rectangle("Strap", {390, 0}, {300, 1080}, 60, steel)
        .ellipse("Case", {240, 240}, {600, 600}, hex(0x2B2E34))
        .ellipse("Face", {270, 270}, {540, 540}, face);
    for (int hour = 0; hour < 12; ++hour) {
        const std::string tick = fmt::format("Hour {}", hour + 1);
        p.rectangle(tick, {535, 290}, {10, hour % 3 == 0 ? 44.0f : 24.0f}, 5, hour % 3 == 0 ? white : grey)
            .rotation(0.5235988f * static_cast<float>(hour))
            .edit_last([](Entity& entity) {
                // Turned about the face's centre rather than the tick's corner.
                const float angle = entity.transform.rotation;
                const float dx = 535 - 540, dy = 290 - 540;
                entity.transform.position = {540 + dx * std::cos(angle) - dy * std::sin(angle),
                                             540 + dx * std::sin(angle) + dy * std::cos(angle)};
            });
    }
    p.shape("Ring", {395, 395}, dial_path(145), std::nullopt)
        .stroke(orange, 14)
        .edit_last([](Entity& entity) { entity.shape()->stroke->cap = StrokeCap::Round; })
        .text("Steps", {390, 500}, "0", 60, {300, 74}, white)
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .text("Steps label", {390, 570}, "STEPS", 24, {300, 34}, grey)
        .text_alignment(TextAlignment::Center)
        .letter_spacing(5)
        .rectangle("Minute hand", {534, 330}, {12, 220}, 6, white)
        .rectangle("Second hand", {538, 300}, {4, 250}, 2, orange)
        .ellipse("Hub", {528, 528}, {24, 24}, orange)
        .text("Brand", {720, 940}, "TEMPO", 80, {330, 100}, hex(0x1B1D21))
        .text_weight(700)
        .clip("Watch rises", "Case", In, 0, 0.8, {factor(Scale, 0.85f, 1, ease::overshoot), factor(Opacity, 0, 1)})
        .clip("Minute hand turns", "Minute hand", Loop, 0, 5,
              {keys(Rotation, Add, {{0, 0.0f}, {1, 1.2f}}, ease::linear)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Bottom; })
        .clip("Second hand sweeps", "Second hand", Loop, 0, 5,
              {keys(Rotation, Add, {{0, 0.0f}, {1, 6.2831853f}}, ease::linear)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Bottom; })
        .loop_every(2.5);
    draw_on(p, "Ring fills", "Ring", 0.5, 2.0, ease::snap);
    count(p, "Steps count", "Steps", 0.5, 2.0, 0, 8420, {.use_grouping = true}, ease::snap);
}

// A weather card: the sun turns behind a drifting cloud, the temperature counts up, and the week's forecast
// pops in day by day.
void weather_card(ProjectBuilder& p) {
    const Color sky = hex(0x3A7BD5), white = hex(0xFFFFFF), sun = hex(0xFFC53D), cloud = hex(0xF1F5FB),
                soft = hex(0xDCE8FA);
    p.background(sky)
        .gradient_rectangle("Sky", {0, 0}, {1080, 1080}, 0, hex(0x5AA0F2), hex(0x2B5DB8))
        .rectangle("Card", {120, 120}, {840, 840}, 56, hex(0xFFFFFF, 0.16f))
        .effect(BackgroundBlurEffect{30});
    for (int ray = 0; ray < 6; ++ray) {
        const std::string name = fmt::format("Sun ray {}", ray + 1);
        p.shape(name, {740, 320}, PolygonGeometry{{{-135, -6}, {135, -6}, {135, 6}, {-135, 6}}}, hex(0xFFC53D, 0.8f))
            .rotation(3.14159265f * static_cast<float>(ray) / 6)
            .clip(name + " turns", name, Loop, 0.8, 4.2, {offset(Rotation, 0, 0.5236f, ease::linear)})
            .loop_every(2.1)
            .clip(name + " shines", name, In, 0.5 + 0.05 * ray, 0.6, {factor(ScaleX, 0, 1, ease::overshoot)});
    }
    p.ellipse("Sun", {650, 230}, {180, 180}, sun)
        .effect(halo(50, hex(0xFFC53D, 0.7f)))
        .ellipse("Cloud left", {560, 340}, {150, 110}, cloud)
        .ellipse("Cloud top", {620, 300}, {170, 150}, cloud)
        .ellipse("Cloud right", {710, 330}, {150, 120}, cloud)
        .rectangle("Cloud base", {560, 380}, {300, 70}, 35, cloud)
        .group("Cloud", {"Cloud left", "Cloud top", "Cloud right", "Cloud base"})
        .text("City", {200, 200}, "Lisbon", 64, {420, 80}, white)
        .text_weight(700)
        .text("Sky word", {200, 282}, "Sunny spells", 36, {420, 50}, soft)
        .text("Temperature", {190, 440}, "0°", 220, {500, 250}, white)
        .text_weight(700)
        .text("Range", {200, 690}, "H 27°   L 18°", 34, {420, 48}, soft)
        .rectangle("Divider", {200, 760}, {680, 2}, 1, hex(0xFFFFFF, 0.35f))
        .clip("Card rises", "Card", In, 0, 0.8, {offset(PositionY, 80, 0, ease::overshoot), factor(Opacity, 0, 1)})
        .clip("Sun rises", "Sun", In, 0.3, 0.9, {offset(PositionY, 120, 0, ease::overshoot), factor(Opacity, 0, 1)})
        .clip("Cloud drifts in", "Cloud", In, 0.6, 1.0, {offset(PositionX, 220, 0, ease::snap), factor(Opacity, 0, 1)})
        .clip("Cloud drifts", "Cloud", Loop, 1.6, 3.4,
              {keys(PositionX, Add, {{0, 0.0f}, {0.5f, -30.0f}, {1, 0.0f}}, ease::glide)})
        .loop_every(3.4)
        .clip("City in", "City", In, 0.4, 0.7, {offset(PositionX, -30, 0), factor(Opacity, 0, 1)})
        .clip("Sky word in", "Sky word", In, 0.55, 0.7, {factor(Opacity, 0, 1)})
        .clip("Temperature in", "Temperature", In, 0.6, 0.6, {factor(Opacity, 0, 1)})
        .clip("Range in", "Range", In, 1.4, 0.6, {factor(Opacity, 0, 1), offset(PositionY, 16, 0)})
        .clip("Divider grows", "Divider", In, 1.2, 0.7, {factor(ScaleX, 0, 1, ease::snap)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Left; });
    count(p, "Temperature counts", "Temperature", 0.6, 1.4, 0, 24, {.suffix = "°"}, ease::snap);
    const std::array days{"MON", "TUE", "WED", "THU", "FRI"};
    const std::array temperatures{"25°", "23°", "21°", "24°", "26°"};
    const std::array<Color, 5> marks{sun, cloud, hex(0x9CC3F5), cloud, sun};
    for (std::size_t index = 0; index < days.size(); ++index) {
        const float x = 200 + 140.0f * static_cast<float>(index);
        const double start = 1.5 + 0.12 * static_cast<double>(index);
        const std::string day = fmt::format("Forecast {}", days[index]);
        p.text(day + " name", {x, 790}, days[index], 28, {120, 40}, soft)
            .text_alignment(TextAlignment::Center)
            .letter_spacing(2)
            .ellipse(day + " mark", {x + 40, 838}, {40, 40}, marks[index])
            .text(day + " temperature", {x, 888}, temperatures[index], 34, {120, 46}, white)
            .text_weight(700)
            .text_alignment(TextAlignment::Center)
            .group(day, {day + " name", day + " mark", day + " temperature"})
            .clip(day + " pops", day, In, start, 0.6,
                  {offset(PositionY, 40, 0, ease::overshoot), factor(Opacity, 0, 1)});
    }
}

constexpr Piece pieces[] = {
    {"sneaker-drop", "Sneaker Drop", square, 5, 2.6, Rank::Lead, sneaker_drop},
    {"feature-stack", "Feature Stack", portrait, 5, 2.2, Rank::Catalogue, feature_stack},
    {"pricing-tiers", "Pricing Tiers", widescreen, 4, 2.2, Rank::Catalogue, pricing_tiers},
    {"coffee-card", "Coffee Card", square, 5, 2.5, Rank::Catalogue, coffee_card},
    {"watch-face", "Watch Face", square, 5, 2.6, Rank::Catalogue, watch_face},
    {"weather-card", "Weather Card", square, 5, 2.6, Rank::Catalogue, weather_card},
};

} // namespace

std::span<const Piece> product_cards() { return pieces; }

} // namespace corvane::showcase::families
