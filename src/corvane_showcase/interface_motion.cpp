#include "corvane_showcase/design.hpp"
#include "corvane_showcase/families.hpp"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <numbers>

// Loaders and interface motion: the small movements an app is made of, timed the way a product designer would.
namespace corvane::showcase::families {

using namespace document;
using namespace design;
using templates::ProjectBuilder;
using enum ClipPhase;
using enum PropertyKind;
using enum TrackBlend;

namespace {

ProjectBuilder& spin(ProjectBuilder& p, std::string name, std::string_view target, double period, float turns,
                     Easing easing = ease::linear) {
    const auto full = static_cast<float>(2 * std::numbers::pi) * turns;
    return p.clip(std::move(name), target, Loop, 0, 60, {keys(Rotation, Add, {{0, 0.0f}, {1, full}}, easing)})
        .loop_every(period);
}

// Three arcs of one ring chase each other round a counter.
void orbit_loader(ProjectBuilder& p) {
    const Color night = hex(0x0E0B1F), violet = hex(0x8B5CF6), pink = hex(0xF472B6), sky = hex(0x38BDF8),
                snow = hex(0xF5F3FF);
    p.background(night)
        .ellipse("Halo", {240, 240}, {600, 600}, violet)
        .fill_paint(radial_paint({300, 300}, 300, {{0, hex(0x8B5CF6, 0.35f)}, {1, hex(0x8B5CF6, 0)}}))
        .shape("Track", {290, 290}, ArcGeometry{{250, 250}, {250, 250}, 0, 360, 0.9f}, hex(0xFFFFFF, 0.06f))
        .shape("Outer arc", {290, 290}, ArcGeometry{{250, 250}, {250, 250}, -90, 110, 0.9f}, violet)
        .shape("Middle arc", {330, 330}, ArcGeometry{{210, 210}, {210, 210}, 30, 80, 0.88f}, pink)
        .shape("Inner arc", {370, 370}, ArcGeometry{{170, 170}, {170, 170}, 150, 140, 0.86f}, sky)
        .text("Percent", {340, 470}, "0%", 110, {400, 130}, snow)
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .text("Caption", {240, 900}, "SYNCING LIBRARY", 30, {600, 40}, hex(0xA78BFA))
        .text_alignment(TextAlignment::Center)
        .letter_spacing(8)
        .clip("Ring appears", "Track", In, 0, 0.8, templates::pop_in());
    spin(p, "Outer arc spins", "Outer arc", 1.6, 1, ease::glide);
    spin(p, "Middle arc spins", "Middle arc", 1.1, -1);
    spin(p, "Inner arc spins", "Inner arc", 2.2, 1, ease::glide);
    p.clip("Halo breathes", "Halo", Loop, 0, 5,
           {keys(Scale, Multiply, {{0, 1.0f}, {0.5f, 1.12f}, {1, 1.0f}}, ease::glide)})
        .loop_every(2.5);
    count(p, "Percent counts", "Percent", 0.2, 4.2, 0, 100, {.suffix = "%"});
    p.clip("Caption fades", "Caption", In, 0.4, 0.8, {offset(PositionY, 16, 0), factor(Opacity, 0, 1)});
}

// Five dots rise one after another like a wave passing under them.
void dot_wave(ProjectBuilder& p) {
    const Color sand = hex(0xFFF7ED), ink = hex(0x292524);
    const std::array colors{hex(0xF97316), hex(0xFB923C), hex(0xFDBA74), hex(0xFB923C), hex(0xF97316)};
    p.background(sand);
    for (int index = 0; index < 5; ++index) {
        const std::string name = fmt::format("Dot {}", index + 1);
        p.ellipse(name, {300.0f + 100 * index, 500}, {80, 80}, colors[static_cast<std::size_t>(index)])
            .clip(name + " pops", name, In, 0.08 * index, 0.5, templates::pop_in())
            .clip(
                name + " bounces", name, Loop, 0.6 + 0.12 * index, 6,
                {keys(PositionY, Add,
                      {{0, 0.0f}, {0.28f, -150.0f}, {0.56f, 0.0f}, {0.68f, -18.0f}, {0.8f, 0.0f}, {1, 0.0f}},
                      ease::glide),
                 keys(ScaleY, Multiply,
                      {{0, 0.8f}, {0.1f, 1.12f}, {0.5f, 1.0f}, {0.56f, 0.78f}, {0.7f, 1.0f}, {1, 1.0f}}, ease::glide)})
            .loop_every(1.3);
    }
    p.rectangle("Floor line", {300, 610}, {480, 4}, 2, hex(0x292524, 0.12f))
        .text("Label", {240, 680}, "Brewing your results", 44, {600, 60}, ink)
        .text_alignment(TextAlignment::Center)
        .clip("Label rises", "Label", In, 0.5, 0.8, {offset(PositionY, 24, 0), factor(Opacity, 0, 1)});
}

// A file uploads: the bar fills, the number counts, and a check draws itself when it is done.
void upload_progress(ProjectBuilder& p) {
    const Color mist = hex(0xEEF2F7), card = hex(0xFFFFFF), ink = hex(0x0F172A), grey = hex(0x64748B),
                blue = hex(0x2563EB), green = hex(0x16A34A);
    p.background(mist)
        .rectangle("Card", {460, 300}, {1000, 480}, 36, card)
        .effect(DropShadowEffect{{0, 24}, 60, 0, hex(0x0F172A, 0.14f)})
        .rectangle("File icon", {540, 380}, {96, 120}, 16, hex(0xDBEAFE))
        .text("File glyph", {540, 412}, "MP4", 30, {96, 40}, blue)
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .text("File name", {676, 386}, "launch-film-final.mp4", 44, {700, 56}, ink)
        .text_weight(500)
        .text("File size", {676, 448}, "248 MB", 32, {400, 44}, grey)
        .rectangle("Bar track", {540, 590}, {840, 20}, 10, hex(0xE2E8F0))
        .gradient_rectangle("Bar fill", {540, 590}, {840, 20}, 10, hex(0x60A5FA), blue)
        .text("Percent", {1180, 640}, "0%", 40, {200, 50}, ink)
        .text_weight(700)
        .text_alignment(TextAlignment::End)
        .text("Status", {540, 644}, "Uploading…", 32, {500, 44}, grey)
        .ellipse("Done badge", {1300, 380}, {80, 80}, green)
        .shape("Check", {1300, 380}, polyline({{22, 42}, {36, 56}, {60, 28}}), std::nullopt)
        .stroke(hex(0xFFFFFF), 8)
        .edit_last([](Entity& entity) {
            entity.shape()->stroke->cap = StrokeCap::Round;
            entity.shape()->stroke->join = StrokeJoin::Round;
        })
        .clip("Card rises", "Card", In, 0, 0.7, {offset(PositionY, 40, 0), factor(Opacity, 0, 1)})
        .clip("Bar fills", "Bar fill", In, 0.5, 3.0,
              {keys(ScaleX, Multiply, {{0, 0.0f}, {0.3f, 0.42f}, {0.5f, 0.5f}, {0.8f, 0.86f}, {1, 1.0f}}, ease::glide)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Left; })
        .clip("Badge pops", "Done badge", In, 3.55, 0.6, templates::pop_in());
    count(p, "Percent counts", "Percent", 0.5, 3.0, 0, 100, {.suffix = "%"});
    retext(p, "Status completes", "Status", 3.5, 0.5, "Uploading…", "Upload complete",
           TextTransitionKind::AppearFromBottom);
    draw_on(p, "Check draws", "Check", 3.8, 0.5, ease::snap);
    // The card is laid out at its natural size and shown larger, about the middle of the canvas.
    constexpr float zoom = 1.35f;
    p.group("Upload card", {"Card", "File icon", "File glyph", "File name", "File size", "Bar track", "Bar fill",
                            "Percent", "Status", "Done badge", "Check"})
        .edit_last_group([](Group& group) {
            group.transform.scale = zoom;
            group.transform.position = {960 * (1 - zoom), 540 * (1 - zoom)};
        });
}

// The switch as a component: every row is a linked instance, recoloured by its own override.
void settings_toggles(ProjectBuilder& p) {
    const Color paper = hex(0xF8FAFC), ink = hex(0x0F172A), grey = hex(0x94A3B8), green = hex(0x22C55E);
    p.background(paper)
        .rectangle("Panel", {240, 180}, {600, 720}, 40, hex(0xFFFFFF))
        .effect(DropShadowEffect{{0, 20}, 50, 0, hex(0x0F172A, 0.1f)})
        .text("Panel title", {300, 240}, "Quick settings", 48, {480, 60}, ink)
        .text_weight(700)
        .rectangle("Track", {0, 0}, {132, 76}, 38, grey)
        .rectangle("Track on", {0, 0}, {132, 76}, 38, green)
        .opacity(0)
        .ellipse("Knob", {6, 6}, {64, 64}, hex(0xFFFFFF))
        .effect(DropShadowEffect{{0, 4}, 8, 0, hex(0x000000, 0.2f)})
        .clip("Knob slides", "Knob", Loop, 0.8, 60,
              {keys(PositionX, Add, {{0, 0.0f}, {0.2f, 56.0f}, {0.75f, 56.0f}, {0.95f, 0.0f}, {1, 0.0f}},
                    ease::overshoot)})
        .loop_every(3.2)
        .clip(
            "Track lights", "Track on", Loop, 0.8, 60,
            {keys(Opacity, Replace, {{0, 0.0f}, {0.14f, 1.0f}, {0.78f, 1.0f}, {0.92f, 0.0f}, {1, 0.0f}}, ease::glide)})
        .loop_every(3.2)
        .group("Toggle", {"Track", "Track on", "Knob"})
        .component("Switch", "Toggle")
        .edit_last_group([](Group& group) {
            group.transform.position = {648, 352};
        });
    const std::array labels{"Wi-Fi", "Bluetooth", "Night shift", "Focus"};
    const std::array tints{hex(0x22C55E), hex(0x3B82F6), hex(0xF59E0B), hex(0x8B5CF6)};
    const EntityID track = p.component_entity("Switch", "Track on");
    for (std::size_t row = 0; row < labels.size(); ++row) {
        const float y = 352 + 140.0f * static_cast<float>(row);
        const std::string label = fmt::format("{} label", labels[row]);
        p.text(label, {300, y + 12}, labels[row], 40, {320, 52}, ink)
            .clip(label + " fades", label, In, 0.2 + 0.1 * row, 0.6,
                  {offset(PositionX, -20, 0), factor(Opacity, 0, 1)});
        if (row == 0) continue;
        StyleOverrideMap tint;
        WireFill fill{.color = tints[row], .paint = SolidPaint{}};
        tint.insert(track, ComponentStyleOverride{.fill = ComponentValueOverride<WireFill>{fill}});
        p.instance(fmt::format("{} switch", labels[row]), "Switch", {648, y}, std::move(tint));
    }
    p.clip("First switch pops", "Toggle", In, 0.2, 0.6, templates::pop_in());
    for (std::size_t row = 1; row < labels.size(); ++row)
        p.clip(fmt::format("{} switch pops", labels[row]), fmt::format("{} switch", labels[row]), In, 0.2 + 0.1 * row,
               0.6, templates::pop_in());
    p.text("Hint", {300, 840}, "Linked switches, one component", 28, {520, 40}, grey);
}

document::PathGeometry heart(float size) {
    const float s = size / 100;
    const auto at = [s](float x, float y) { return Position{x * s, y * s}; };
    PathSubpath outline{.closed = true};
    outline.nodes = {
        {.position = at(50, 92), .in_handle = at(50, 92), .out_handle = at(20, 70)},
        {.position = at(2, 32), .in_handle = at(-4, 56), .out_handle = at(2, 12)},
        {.position = at(26, 6), .in_handle = at(12, 6), .out_handle = at(40, 6)},
        {.position = at(50, 24), .in_handle = at(48, 14), .out_handle = at(52, 14)},
        {.position = at(74, 6), .in_handle = at(60, 6), .out_handle = at(88, 6)},
        {.position = at(98, 32), .in_handle = at(98, 12), .out_handle = at(104, 56)},
        {.position = at(50, 92), .in_handle = at(80, 70), .out_handle = at(50, 92)},
    };
    return document::PathGeometry{{std::move(outline)}};
}

// A heart is tapped: it squashes, springs back, throws sparks and a ring, and the count ticks up.
void like_burst(ProjectBuilder& p) {
    const Color blush = hex(0xFFF1F2), rose = hex(0xF43F5E), ink = hex(0x4C0519), gold = hex(0xFBBF24);
    p.background(blush)
        .shape("Ring", {340, 300}, EllipseGeometry{{400, 400}}, std::nullopt)
        .stroke(rose, 14)
        .opacity(0);
    for (int index = 0; index < 8; ++index) {
        const float angle = static_cast<float>(index) * std::numbers::pi_v<float> / 4;
        const std::string name = fmt::format("Spark {}", index + 1);
        p.shape(name, {510, 470}, StarGeometry{{30, 30}, 30, 12, 4, 0}, index % 2 == 0 ? gold : rose)
            .opacity(0)
            .clip(name + " flies", name, Custom, 1.0, 0.9,
                  {offset(PositionX, 0, 260 * std::cos(angle), ease::snap),
                   offset(PositionY, 0, 260 * std::sin(angle), ease::snap),
                   keys(Opacity, Replace, {{0, 1.0f}, {0.6f, 1.0f}, {1, 0.0f}}, ease::linear),
                   keys(Rotation, Add, {{0, 0.0f}, {1, 2.4f}}, ease::snap)});
    }
    p.shape("Heart", {420, 390}, heart(240), hex(0xFDA4AF))
        .text("Count", {340, 760}, "1,284", 72, {400, 90}, ink)
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .text("Count label", {340, 850}, "people loved this", 32, {400, 44}, hex(0x9F1239))
        .text_alignment(TextAlignment::Center)
        .clip("Heart arrives", "Heart", In, 0, 0.6, templates::pop_in())
        .clip(
            "Heart pressed", "Heart", Custom, 0.8, 0.9,
            {keys(Scale, Multiply, {{0, 1.0f}, {0.22f, 0.72f}, {0.55f, 1.22f}, {0.8f, 0.95f}, {1, 1.0f}}, ease::glide),
             keys(FillColor, Replace, {{0, hex(0xFDA4AF)}, {0.3f, rose}, {1, rose}}, ease::linear)})
        .clip("Ring bursts", "Ring", Custom, 1.0, 0.7,
              {keys(Scale, Multiply, {{0, 0.3f}, {1, 1.25f}}, ease::snap),
               keys(Opacity, Replace, {{0, 0.9f}, {1, 0.0f}}, ease::linear),
               keys(StrokeWidth, Replace, {{0, 40.0f}, {1, 2.0f}}, ease::snap)})
        .clip("Heart beats", "Heart", Loop, 2.4, 2.6,
              {keys(Scale, Multiply, {{0, 1.0f}, {0.15f, 1.1f}, {0.3f, 1.0f}, {0.45f, 1.08f}, {0.7f, 1.0f}, {1, 1.0f}},
                    ease::glide)})
        .loop_every(1.3);
    retext(p, "Count ticks", "Count", 1.1, 0.5, "1,284", "1,285", TextTransitionKind::AppearFromBottom);
}

// A toast drops in from the top, its timer runs down, and it leaves.
void toast_notification(ProjectBuilder& p) {
    const Color app = hex(0x111827), card = hex(0x1F2937), white = hex(0xF9FAFB), grey = hex(0x9CA3AF),
                teal = hex(0x2DD4BF);
    p.background(app)
        .rectangle("App bar", {0, 0}, {1920, 120}, 0, hex(0x0B1220))
        .text("App title", {96, 36}, "Studio", 44, {400, 56}, white)
        .text_weight(700);
    for (int index = 0; index < 3; ++index) {
        const std::string name = fmt::format("Content row {}", index + 1);
        p.rectangle(name, {96, 260.0f + 200 * index}, {1100, 150}, 24, hex(0x1F2937, 0.6f));
    }
    p.rectangle("Toast", {1180, 150}, {640, 180}, 28, card)
        .effect(DropShadowEffect{{0, 24}, 48, 0, hex(0x000000, 0.5f)})
        .ellipse("Toast icon", {1220, 196}, {88, 88}, teal)
        .shape("Toast tick", {1220, 196}, polyline({{26, 46}, {40, 60}, {64, 32}}), std::nullopt)
        .stroke(app, 8)
        .edit_last([](Entity& entity) {
            entity.shape()->stroke->cap = StrokeCap::Round;
            entity.shape()->stroke->join = StrokeJoin::Round;
        })
        .text("Toast title", {1336, 190}, "Render finished", 38, {460, 50}, white)
        .text_weight(700)
        .text("Toast body", {1336, 244}, "4K · 00:32 · saved to Exports", 28, {460, 40}, grey)
        .rectangle("Toast timer", {1208, 306}, {584, 6}, 3, teal)
        .group("Toast card", {"Toast", "Toast icon", "Toast tick", "Toast title", "Toast body", "Toast timer"})
        .clip("Toast drops in", "Toast card", In, 0.4, 0.8,
              {offset(PositionY, -260, 0, ease::overshoot), factor(Opacity, 0, 1, ease::linear)})
        .clip("Timer runs down", "Toast timer", Custom, 1.2, 2.8, {factor(ScaleX, 1, 0, ease::linear)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Left; })
        .clip("Toast leaves", "Toast card", Out, 4.0, 0.6,
              {offset(PositionX, 0, 700, ease::accelerate), factor(Opacity, 1, 0, ease::accelerate)});
    draw_on(p, "Tick draws", "Toast tick", 0.9, 0.5, ease::snap);
    for (int index = 0; index < 3; ++index) {
        const std::string name = fmt::format("Content row {}", index + 1);
        p.clip(name + " loads", name, In, 0.1 * index, 0.6, {offset(PositionY, 30, 0), factor(Opacity, 0, 1)});
    }
}

// A conversation: bubbles arrive in turn while the other side types.
void chat_typing(ProjectBuilder& p) {
    const Color back = hex(0xECFEFF), mine = hex(0x0891B2), theirs = hex(0xFFFFFF), ink = hex(0x083344),
                white = hex(0xF0FDFF);
    p.background(back)
        .rectangle("Header", {0, 0}, {1080, 240}, 0, hex(0xFFFFFF))
        .ellipse("Avatar", {80, 90}, {110, 110}, hex(0xF472B6))
        .text("Avatar initial", {80, 112}, "M", 56, {110, 66}, white)
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .text("Contact", {220, 100}, "Maya", 52, {700, 64}, ink)
        .text_weight(700)
        .text("Contact role", {220, 164}, "design lead · online", 32, {700, 44}, hex(0x0E7490))
        .rectangle("Bubble 1", {80, 400}, {760, 170}, 56, theirs)
        .effect(DropShadowEffect{{0, 8}, 24, 0, hex(0x083344, 0.08f)})
        .text("Bubble 1 text", {140, 452}, "Can we see the intro?", 52, {680, 70}, ink)
        .rectangle("Bubble 2", {300, 650}, {700, 170}, 56, mine)
        .text("Bubble 2 text", {360, 702}, "Rendering it now", 52, {620, 70}, white)
        .rectangle("Bubble 3", {80, 900}, {800, 250}, 56, theirs)
        .effect(DropShadowEffect{{0, 8}, 24, 0, hex(0x083344, 0.08f)})
        .text("Bubble 3 text", {140, 952}, "Perfect. Keep the\nease on the logo.", 52, {720, 150}, ink)
        .rectangle("Typing bubble", {80, 1240}, {260, 130}, 65, theirs)
        .effect(DropShadowEffect{{0, 8}, 24, 0, hex(0x083344, 0.08f)})
        .rectangle("Composer", {60, 1740}, {960, 120}, 60, hex(0xFFFFFF))
        .text("Composer hint", {120, 1778}, "Message", 40, {600, 50}, hex(0x94A3B8));
    for (int index = 0; index < 3; ++index) {
        const std::string dot = fmt::format("Typing dot {}", index + 1);
        p.ellipse(dot, {136.0f + 54 * index, 1285}, {40, 40}, hex(0x0891B2))
            .clip(dot + " pulses", dot, Loop, 0.15 * index, 60,
                  {keys(PositionY, Add, {{0, 0.0f}, {0.25f, -14.0f}, {0.5f, 0.0f}, {1, 0.0f}}, ease::glide),
                   keys(Opacity, Multiply, {{0, 0.5f}, {0.25f, 1.0f}, {0.5f, 0.5f}, {1, 0.5f}}, ease::glide)})
            .loop_every(1.0);
    }
    const std::array starts{0.2, 1.2, 2.4};
    for (int index = 0; index < 3; ++index) {
        const std::string bubble = fmt::format("Bubble {}", index + 1);
        const float from = index == 1 ? 80.0f : -80.0f;
        p.group(bubble + " group", {bubble, bubble + " text"})
            .clip(bubble + " arrives", bubble + " group", In, starts[static_cast<std::size_t>(index)], 0.6,
                  {offset(PositionY, 60, 0, ease::overshoot), offset(PositionX, from, 0),
                   factor(Opacity, 0, 1, ease::linear)});
    }
}

// Icons sit on a bar; a pill glides from one to the next and each lights as it arrives.
void tab_glide(ProjectBuilder& p) {
    const Color dusk = hex(0x1E1B4B), bar = hex(0x312E81), pill = hex(0xFDE68A), idle = hex(0xA5B4FC),
                active = hex(0x1E1B4B);
    p.background(dusk)
        .rectangle("Tab bar", {360, 440}, {1200, 200}, 100, bar)
        .effect(DropShadowEffect{{0, 30}, 60, 0, hex(0x000000, 0.4f)})
        .rectangle("Indicator", {400, 470}, {260, 140}, 70, pill)
        .shape("Home icon", {490, 500}, PolygonGeometry{{{40, 0}, {80, 34}, {80, 80}, {0, 80}, {0, 34}}}, idle)
        .shape("Search icon", {780, 500}, EllipseGeometry{{70, 70}}, std::nullopt)
        .stroke(idle, 12)
        .shape("Favourites icon", {1070, 498}, StarGeometry{{42, 42}, 44, 20, 5, -90}, idle)
        .shape("Profile icon", {1370, 500}, ArcGeometry{{40, 80}, {40, 40}, 180, 180, 0}, idle)
        .ellipse("Profile head", {1390, 490}, {40, 40}, idle);
    const std::array stops{0.0f, 290.0f, 580.0f, 880.0f};
    p.clip("Indicator glides", "Indicator", Loop, 0.5, 60,
           {keys(PositionX, Add,
                 {{0, stops[0]},
                  {0.2f, stops[0]},
                  {0.25f, stops[1]},
                  {0.45f, stops[1]},
                  {0.5f, stops[2]},
                  {0.7f, stops[2]},
                  {0.75f, stops[3]},
                  {0.95f, stops[3]},
                  {1, stops[0]}},
                 ease::snap),
            keys(ScaleX, Multiply,
                 {{0, 1.0f},
                  {0.2f, 1.0f},
                  {0.225f, 1.25f},
                  {0.25f, 1.0f},
                  {0.45f, 1.0f},
                  {0.475f, 1.25f},
                  {0.5f, 1.0f},
                  {0.7f, 1.0f},
                  {0.725f, 1.25f},
                  {0.75f, 1.0f},
                  {1, 1.0f}},
                 ease::glide)})
        .loop_every(4);
    const std::array icons{"Home icon", "Search icon", "Favourites icon", "Profile icon"};
    for (std::size_t index = 0; index < icons.size(); ++index) {
        // Each icon is lit while the pill rests under it: a quarter of the cycle, the first one at its start.
        const auto property = index == 1 ? StrokeColor : FillColor;
        const templates::TrackSpec lit =
            index == 0 ? keys(property, Replace,
                              {{0, active}, {0.2f, active}, {0.23f, idle}, {0.97f, idle}, {1, active}}, ease::linear)
                       : keys(property, Replace,
                              {{0, idle},
                               {0.25f * index - 0.02f, idle},
                               {0.25f * index + 0.01f, active},
                               {0.25f * index + 0.2f, active},
                               {0.25f * index + 0.23f, idle},
                               {1, idle}},
                              ease::linear);
        p.clip(fmt::format("{} lights", icons[index]), icons[index], Loop, 0.5, 60, {lit}).loop_every(4);
    }
    p.clip("Profile head lights", "Profile head", Loop, 0.5, 60,
           {keys(FillColor, Replace,
                 {{0, idle}, {0.73f, idle}, {0.76f, active}, {0.95f, active}, {0.98f, idle}, {1, idle}}, ease::linear)})
        .loop_every(4)
        .clip("Bar rises", "Tab bar", In, 0, 0.7, {offset(PositionY, 80, 0), factor(Opacity, 0, 1)});
}

constexpr Piece pieces[] = {
    {"orbit-loader", "Orbit Loader", square, 5, 2.2, Rank::Lead, orbit_loader},
    {"like-burst", "Like Burst", square, 4, 1.65, Rank::Lead, like_burst},
    {"settings-toggles", "Settings Toggles", square, 5, 1.6, Rank::Catalogue, settings_toggles},
    {"upload-progress", "Upload Progress", widescreen, 5, 4.2, Rank::Catalogue, upload_progress},
    {"toast-notification", "Toast Notification", widescreen, 5, 2.0, Rank::Catalogue, toast_notification},
    {"tab-glide", "Tab Glide", widescreen, 4.5, 1.8, Rank::Catalogue, tab_glide},
    {"chat-typing", "Chat Typing", portrait, 4, 3.2, Rank::Catalogue, chat_typing},
    {"dot-wave", "Dot Wave", square, 4, 1.1, Rank::Catalogue, dot_wave},
};

} // namespace

std::span<const Piece> interface_motion() { return pieces; }

} // namespace corvane::showcase::families
