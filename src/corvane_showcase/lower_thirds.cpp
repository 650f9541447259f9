#include "corvane_showcase/design.hpp"
#include "corvane_showcase/families.hpp"

#include <array>
#include <fmt/format.h>

// Name straps for interviews and broadcasts: they sit in the lower third, arrive, hold and clear.
namespace corvane::showcase::families {

using namespace document;
using namespace design;
using templates::ProjectBuilder;
using enum ClipPhase;
using enum PropertyKind;
using enum TrackBlend;

namespace {

void from_left(AnimationClip& clip) { clip.anchor = ClipAnchor::Left; }

// Straps are drawn at broadcast size; the showcase shows them larger, scaled about the canvas's corner and moved
// back into the lower third.
ProjectBuilder& enlarge(ProjectBuilder& p, float scale, Position offset) {
    return p.edit_last_group([&](Group& group) {
        group.transform.scale = scale;
        group.transform.position = offset;
    });
}

// A bar wipes in, the name rides it, the role slides out from under it.
void broadcast_strap(ProjectBuilder& p) {
    const Color studio = hex(0x2A3140), blue = hex(0x1D4ED8), white = hex(0xFFFFFF);
    p.background(studio)
        .gradient_rectangle("Studio light", {0, 0}, {1920, 1080}, 0, hex(0x3B4458), hex(0x1B2030))
        .ellipse("Bokeh warm", {1100, 80}, {700, 700}, hex(0xF59E0B))
        .fill_paint(radial_paint({350, 350}, 350, {{0, hex(0xF59E0B, 0.35f)}, {1, hex(0xF59E0B, 0)}}))
        .ellipse("Bokeh cool", {1350, 380}, {600, 600}, hex(0x60A5FA))
        .fill_paint(radial_paint({300, 300}, 300, {{0, hex(0x60A5FA, 0.3f)}, {1, hex(0x60A5FA, 0)}}))
        .rectangle("Accent block", {140, 760}, {18, 150}, 0, hex(0xF59E0B))
        .rectangle("Name bar", {158, 760}, {760, 92}, 0, blue)
        .rectangle("Role bar", {158, 852}, {620, 58}, 0, white)
        .text("Name", {190, 772}, "Amara Okafor", 60, {700, 76}, white)
        .text_weight(700)
        .text("Role", {190, 860}, "LEAD ENGINEER, HARBOUR LABS", 30, {580, 44}, blue)
        .letter_spacing(3)
        .group("Strap", {"Accent block", "Name bar", "Role bar", "Name", "Role"});
    enlarge(p, 1.45f, {-63, -360})
        .clip("Accent drops", "Accent block", In, 0, 0.45, {factor(ScaleY, 0, 1, ease::snap)})
        .clip("Name bar wipes", "Name bar", In, 0.2, 0.7, {factor(ScaleX, 0, 1, ease::snap)})
        .edit_clip(from_left)
        .clip("Role bar wipes", "Role bar", In, 0.4, 0.7, {factor(ScaleX, 0, 1, ease::snap)})
        .edit_clip(from_left)
        .clip("Name arrives", "Name", In, 0.5, 0.7, {offset(PositionX, -40, 0), factor(Opacity, 0, 1)})
        .clip("Role arrives", "Role", In, 0.7, 0.7, {offset(PositionY, -24, 0), factor(Opacity, 0, 1)})
        .clip("Strap clears", "Name bar", Out, 4.2, 0.5, {factor(ScaleX, 1, 0, ease::accelerate)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Right; })
        .clip("Name clears", "Name", Out, 4.1, 0.4, {factor(Opacity, 1, 0)})
        .clip("Role clears", "Role", Out, 4.1, 0.4, {factor(Opacity, 1, 0)})
        .clip("Role bar clears", "Role bar", Out, 4.25, 0.5, {factor(ScaleX, 1, 0, ease::accelerate)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Right; })
        .clip("Accent clears", "Accent block", Out, 4.5, 0.3, {factor(ScaleY, 1, 0)});
}

// A frosted pill with a live dot, for streams and podcasts.
void live_pill(ProjectBuilder& p) {
    const Color night = hex(0x120F1C), red = hex(0xFF3358), white = hex(0xFFFFFF), grey = hex(0xB7B2C8);
    p.background(night)
        .ellipse("Stage light", {300, -300}, {1400, 1100}, hex(0x6D28D9))
        .fill_paint(radial_paint({700, 550}, 700, {{0, hex(0x6D28D9, 0.7f)}, {1, hex(0x6D28D9, 0)}}))
        .text("Host", {160, 260}, "Rui Costa", 120, {1200, 150}, white)
        .text_weight(700)
        .text("Host role", {166, 410}, "film editor, on cutting for rhythm", 44, {1200, 60}, grey);
    // A voice meter: each bar breathes at its own pace, so the row never repeats within the piece.
    for (int bar = 0; bar < 28; ++bar) {
        const std::string name = fmt::format("Voice bar {}", bar + 1);
        const float peak = 0.35f + 0.65f * static_cast<float>((bar * 37) % 11) / 10.0f;
        p.rectangle(name, {1360 + 18.0f * static_cast<float>(bar), 740}, {10, 190}, 6, hex(0xFF3358, 0.85f))
            .clip(name + " speaks", name, Loop, 0, 5,
                  {keys(ScaleY, Multiply, {{0, 0.15f}, {0.5f, peak}, {1, 0.15f}}, ease::glide)})
            .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Bottom; })
            .loop_every(0.5 + 0.07 * (bar % 5));
    }
    p.rectangle("Pill", {140, 800}, {820, 130}, 65, hex(0xFFFFFF, 0.12f))
        .effect(BackgroundBlurEffect{24})
        .ellipse("Live dot", {186, 845}, {40, 40}, red)
        .effect(halo(22, hex(0xFF3B5C, 0.9f)))
        .text("Live label", {246, 836}, "LIVE", 40, {140, 56}, red)
        .text_weight(700)
        .letter_spacing(4)
        .text("Show", {380, 818}, "The Long Take", 48, {560, 62}, white)
        .text_weight(700)
        .text("Episode", {380, 876}, "episode 42 · with Rui Costa", 30, {560, 44}, grey)
        .group("Strap", {"Pill", "Live dot", "Live label", "Show", "Episode"});
    enlarge(p, 1.4f, {-56, -342})
        .clip("Pill expands", "Pill", In, 0.1, 0.8, {factor(ScaleX, 0.16f, 1, ease::overshoot), factor(Opacity, 0, 1)})
        .edit_clip(from_left)
        .clip("Dot pops", "Live dot", In, 0, 0.5, templates::pop_in())
        .clip("Dot pulses", "Live dot", Loop, 0.6, 4.4,
              {keys(Opacity, Multiply, {{0, 1.0f}, {0.5f, 0.35f}, {1, 1.0f}}, ease::glide)})
        .loop_every(1.1)
        .clip("Label in", "Live label", In, 0.3, 0.5, {factor(Opacity, 0, 1)})
        .clip("Show in", "Show", In, 0.55, 0.7, {offset(PositionY, 20, 0), factor(Opacity, 0, 1)})
        .clip("Episode in", "Episode", In, 0.7, 0.7, {offset(PositionY, 20, 0), factor(Opacity, 0, 1)})
        .clip("Host in", "Host", In, 0.9, 0.8, {offset(PositionY, 30, 0), factor(Opacity, 0, 1)})
        .clip("Host role in", "Host role", In, 1.1, 0.8, {factor(Opacity, 0, 1)});
}

// Two speakers' straps trade places, one leaving as the other arrives.
void dialogue_straps(ProjectBuilder& p) {
    const Color warm = hex(0xF2E8DA), ink = hex(0x22201C), clay = hex(0xC4643C), sage = hex(0x5C7A5E);
    p.background(warm)
        .rectangle("Set wall", {1060, 0}, {860, 1080}, 0, hex(0xE6D8C4))
        .rectangle("Window", {1260, 140}, {460, 520}, 230, hex(0xD3E0D4))
        .ellipse("Lamp glow", {120, 60}, {520, 520}, hex(0xF2C38B))
        .fill_paint(radial_paint({260, 260}, 260, {{0, hex(0xF2C38B, 0.8f)}, {1, hex(0xF2C38B, 0)}}));
    // The two speakers, flat cut-outs on the set, each nodding while it is their turn to talk.
    struct Speaker {
        const char* name;
        float x;
        std::uint32_t top, skin;
        double from, to;
    };
    const std::array<Speaker, 2> speakers{
        {{"Noor", 420, 0xC4643C, 0x8D5A3B, 0.1, 2.6}, {"Jonas", 1380, 0x5C7A5E, 0xE0B896, 2.7, 5.0}}};
    for (const Speaker& speaker : speakers) {
        const std::string name = speaker.name, body = name + " shoulders", head = name + " head";
        p.ellipse(body, {speaker.x - 40, 600}, {440, 560}, hex(speaker.top))
            .ellipse(head, {speaker.x + 80, 370}, {200, 236}, hex(speaker.skin))
            .group(name, {body, head})
            .clip(name + " nods", head, Custom, speaker.from, speaker.to - speaker.from,
                  {keys(PositionY, Add,
                        {{0, 0.0f}, {0.15f, 10.0f}, {0.3f, 0.0f}, {0.55f, 8.0f}, {0.8f, 0.0f}, {1, 0.0f}}, ease::glide),
                   keys(Rotation, Add, {{0, 0.0f}, {0.4f, 0.05f}, {0.8f, -0.03f}, {1, 0.0f}}, ease::glide)});
    }
    // Each strap sits on a plate of the set's own paper, so that it reads over whoever wears what.
    p.rectangle("Left plate", {110, 796}, {720, 154}, 20, hex(0xFBF6EE, 0.94f))
        .rectangle("Right plate", {1090, 796}, {720, 154}, 20, hex(0xFBF6EE, 0.94f));
    p.rectangle("Left line", {140, 820}, {6, 110}, 3, clay)
        .text("Left name", {170, 812}, "Noor Haddad", 58, {700, 72}, ink)
        .text_weight(700)
        .text("Left role", {172, 884}, "Architect", 34, {700, 48}, clay)
        .rectangle("Right line", {1774, 820}, {6, 110}, 3, sage)
        .text("Right name", {1080, 812}, "Jonas Berg", 58, {680, 72}, ink)
        .text_weight(700)
        .text_alignment(TextAlignment::End)
        .text("Right role", {1080, 884}, "City planner", 34, {680, 48}, sage)
        .text_alignment(TextAlignment::End)
        .group("Left strap", {"Left plate", "Left line", "Left name", "Left role"});
    enlarge(p, 1.35f, {-49, -308}).group("Right strap", {"Right plate", "Right line", "Right name", "Right role"});
    enlarge(p, 1.35f, {-623, -308})
        .clip("Left arrives", "Left strap", In, 0.1, 0.8,
              {offset(PositionX, -80, 0, ease::snap), factor(Opacity, 0, 1)})
        .clip("Left leaves", "Left strap", Out, 2.4, 0.5,
              {offset(PositionX, 0, -60, ease::accelerate), factor(Opacity, 1, 0)})
        .clip("Right arrives", "Right strap", In, 2.7, 0.8,
              {offset(PositionX, 80, 0, ease::snap), factor(Opacity, 0, 1)});
}

// A sports score strap: team colours, a ticking clock and a score that changes.
void score_strap(ProjectBuilder& p) {
    const Color pitch = hex(0x0F5132), dark = hex(0x0B0D12), home = hex(0xE11D48), away = hex(0x2563EB),
                white = hex(0xFFFFFF);
    p.background(pitch)
        .gradient_rectangle("Pitch", {0, 0}, {1920, 1080}, 0, hex(0x16794A), hex(0x0B3D26))
        .rectangle("Board", {120, 90}, {760, 90}, 14, dark)
        .rectangle("Home colour", {120, 90}, {16, 90}, 0, home)
        .text("Home", {160, 104}, "LIS", 52, {140, 66}, white)
        .text_weight(700)
        .text("Score", {330, 104}, "0 – 0", 52, {220, 66}, white)
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .text("Away", {580, 104}, "OPO", 52, {140, 66}, white)
        .text_weight(700)
        .rectangle("Away colour", {726, 90}, {16, 90}, 0, away)
        .text("Clock", {752, 112}, "88:00", 36, {120, 48}, hex(0x9CA3AF))
        .group("Scoreboard", {"Board", "Home colour", "Home", "Score", "Away", "Away colour", "Clock"});
    enlarge(p, 1.6f, {-72, -54})
        .clip("Board drops", "Board", In, 0, 0.6, {offset(PositionY, -140, 0, ease::snap)})
        .clip("Home colour drops", "Home colour", In, 0.1, 0.6, {offset(PositionY, -140, 0, ease::snap)})
        .clip("Away colour drops", "Away colour", In, 0.15, 0.6, {offset(PositionY, -140, 0, ease::snap)})
        .clip("Names in", "Home", In, 0.4, 0.5, {factor(Opacity, 0, 1)})
        .clip("Away in", "Away", In, 0.45, 0.5, {factor(Opacity, 0, 1)})
        .clip("Score in", "Score", In, 0.5, 0.5, {factor(Opacity, 0, 1)});
    p.rectangle("Ticker band", {0, 960}, {1920, 72}, 0, hex(0x0B0D12, 0.85f))
        .text("Ticker", {1920, 972}, "LIS 1 – 0 OPO   ·   MAD 2 – 2 BCN   ·   MIL 0 – 1 INT   ·   AJX 3 – 1 PSV", 40,
              {2400, 52}, white)
        .clip("Ticker scrolls", "Ticker", Loop, 0, 5, {offset(PositionX, 0, -4400, ease::linear)})
        .clip("Ticker band rises", "Ticker band", In, 0.3, 0.5, {offset(PositionY, 80, 0, ease::snap)})
        .text("Goal", {0, 380}, "GOAL!", 260, {1920, 300}, white)
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .letter_spacing(10)
        .effect(GlowEffect{40, 0.9f, home});
    reveal_text(p, "Goal bursts in", "Goal", 1.8, 0.8, TextRevealStyle::Explode, 0.5f, 0.06f, 200);
    reveal_text(p, "Goal clears", "Goal", 3.6, 0.6, TextRevealStyle::Fall, 0.4f, 0.04f, 200, true);
    count(p, "Clock ticks", "Clock", 0.6, 4.4, 88, 90, {.suffix = ":00"}, ease::linear);
    retext(p, "Goal", "Score", 1.8, 0.5, "0 – 0", "1 – 0", TextTransitionKind::AppearFromTop);
    p.clip("Home flashes", "Home colour", Custom, 1.8, 0.9,
           {keys(ScaleX, Multiply, {{0, 1.0f}, {0.3f, 47.5f}, {0.7f, 47.5f}, {1, 1.0f}}, ease::glide),
            keys(Opacity, Multiply, {{0, 1.0f}, {0.3f, 0.85f}, {1, 1.0f}}, ease::glide)})
        .edit_clip(from_left);
}

// Under drifting northern lights a map pin drops onto the strap, and the place and the weather type in beside it.
void location_tag(ProjectBuilder& p) {
    const Color dusk = hex(0x1F2544), coral = hex(0xFF6F61), white = hex(0xFFFFFF), lilac = hex(0xC3BEF0);
    p.background(dusk).gradient_rectangle("Sky", {0, 0}, {1920, 1080}, 0, hex(0x0B1030), hex(0x2C3566));
    // The northern lights the tag promises: soft ribbons that drift and breathe over the ridge.
    const std::array<Position, 9> stars{
        {{140, 90}, {420, 180}, {760, 60}, {1010, 150}, {1290, 70}, {1560, 190}, {1800, 100}, {620, 300}, {1440, 330}}};
    for (std::size_t index = 0; index < stars.size(); ++index) {
        const std::string name = fmt::format("Star {}", index + 1);
        p.ellipse(name, stars[index], {7, 7}, hex(0xE8ECFF, 0.85f))
            .clip(name + " twinkles", name, Loop, 0.15 * static_cast<double>(index), 60,
                  {keys(Opacity, Multiply, {{0, 1.0f}, {0.5f, 0.3f}, {1, 1.0f}}, ease::glide)})
            .loop_every(1.3 + 0.17 * static_cast<double>(index));
    }
    struct Ribbon {
        const char* name;
        float top, depth, amplitude;
        int crests;
        std::uint32_t rgb;
        float alpha, drift;
    };
    const std::array<Ribbon, 3> ribbons{{{"Aurora violet", 70, 150, 40, 4, 0xA78BFA, 0.3f, -120},
                                         {"Aurora far", 150, 200, 60, 3, 0x5EEAD4, 0.45f, -160},
                                         {"Aurora near", 260, 170, 85, 2, 0x4ADE80, 0.6f, 200}}};
    for (const Ribbon& ribbon : ribbons) {
        p.shape(ribbon.name, {-200, ribbon.top}, wave_band(2320, ribbon.depth, ribbon.amplitude, ribbon.crests),
                hex(ribbon.rgb))
            .fill_paint(linear_paint(
                {0, -ribbon.amplitude}, {0, ribbon.depth},
                {{0, hex(ribbon.rgb, 0.0f)}, {0.3f, hex(ribbon.rgb, ribbon.alpha)}, {1, hex(ribbon.rgb, 0)}}))
            .effect(LayerBlurEffect{.radius = 28})
            .clip(std::string(ribbon.name) + " drifts", ribbon.name, Loop, 0, 60,
                  {keys(PositionX, Add, {{0, 0.0f}, {0.5f, ribbon.drift}, {1, 0.0f}}, ease::glide),
                   keys(ScaleY, Multiply, {{0, 1.0f}, {0.5f, 1.25f}, {1, 1.0f}}, ease::glide)})
            .loop_every(4.2 - ribbon.crests * 0.3);
    }
    p.shape("Ridge", {0, 560}, wave_band(1920, 520, 70, 3, true), hex(0x111530))
        .shape("Hills", {0, 660}, wave_band(1920, 420, 55, 2), hex(0x0A0D22))
        .rectangle("Tag", {140, 790}, {900, 140}, 70, hex(0x000000, 0.45f))
        .shape("Pin", {0, 0},
               document::PathGeometry{{PathSubpath{
                   {{.position = {230, 900}},
                    {.position = {190, 835}, .in_handle = Position{200, 870}, .out_handle = Position{175, 805}},
                    {.position = {230, 800}, .in_handle = Position{195, 800}, .out_handle = Position{265, 800}},
                    {.position = {270, 835}, .in_handle = Position{285, 805}, .out_handle = Position{260, 870}}},
                   true}}},
               coral)
        .ellipse("Pin hole", {218, 822}, {24, 24}, dusk)
        .group("Marker", {"Pin", "Pin hole"})
        .text("Place", {310, 800}, "Reykjavík, Iceland", 58, {700, 72}, white)
        .text_weight(700)
        .text("Weather", {312, 870}, "−3 °C  ·  northern lights tonight", 34, {700, 48}, lilac)
        .group("Location", {"Tag", "Marker", "Place", "Weather"});
    enlarge(p, 1.4f, {-56, -342})
        .clip("Tag grows", "Tag", In, 0, 0.7, {factor(ScaleX, 0.15f, 1, ease::overshoot), factor(Opacity, 0, 1)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Left; })
        .clip("Marker drops", "Marker", In, 0.2, 0.8,
              {keys(PositionY, Add, {{0, -500.0f}, {0.6f, 0.0f}, {0.8f, -30.0f}, {1, 0.0f}}, ease::glide),
               factor(Opacity, 0, 1, ease::snap)})
        .clip("Marker bobs", "Marker", Loop, 1.4, 3.6,
              {keys(PositionY, Add, {{0, 0.0f}, {0.5f, -10.0f}, {1, 0.0f}}, ease::glide)})
        .loop_every(1.2);
    reveal_text(p, "Place types", "Place", 0.7, 0.9, TextRevealStyle::FromSide, 0.3f, 0.04f, 30);
    reveal_text(p, "Weather types", "Weather", 1.3, 0.9, TextRevealStyle::FadeIn, 0.3f, 0.03f);
}

// A quiz strap: the question wipes in, four answers stack in under it while a timer bar runs down, then the
// right one lights and the others step back.
void quiz_strap(ProjectBuilder& p) {
    const Color studio = hex(0x17112B), violet = hex(0x6C3CE1), white = hex(0xFFFFFF), lime = hex(0x8BE05A),
                slate = hex(0x342B57), lavender = hex(0xC9BFF0);
    p.background(studio)
        .ellipse("Stage glow", {1100, -200}, {1200, 1000}, violet)
        .fill_paint(radial_paint({600, 500}, 600, {{0, hex(0x6C3CE1, 0.55f)}, {1, hex(0x6C3CE1, 0)}}))
        .text("Round", {160, 500}, "ROUND 3 · GEOGRAPHY", 32, {900, 46}, lime)
        .letter_spacing(6)
        .rectangle("Question bar", {160, 560}, {1600, 130}, 18, violet)
        .text("Question", {204, 590}, "Which river runs through the most countries?", 60, {1520, 76}, white)
        .text_weight(700)
        .rectangle("Timer track", {160, 712}, {1600, 10}, 5, hex(0xFFFFFF, 0.12f))
        .rectangle("Timer", {160, 712}, {1600, 10}, 5, lime);
    const std::array letters{"A", "B", "C", "D"};
    const std::array answers{"Nile", "Amazon", "Danube", "Mekong"};
    for (std::size_t index = 0; index < answers.size(); ++index) {
        const float x = 160 + 410.0f * static_cast<float>(index);
        const double start = 0.8 + 0.12 * static_cast<double>(index);
        const std::string name = fmt::format("Answer {}", letters[index]);
        const bool right = index == 2;
        p.rectangle(name + " pill", {x, 752}, {370, 110}, 55, slate);
        if (right) p.rectangle(name + " light", {x, 752}, {370, 110}, 55, lime);
        p.ellipse(name + " badge", {x + 18, 768}, {78, 78}, hex(0xFFFFFF, 0.14f))
            .text(name + " letter", {x + 18, 781}, letters[index], 40, {78, 52}, white)
            .text_weight(700)
            .text_alignment(TextAlignment::Center)
            .text(name + " text", {x + 116, 778}, answers[index], 48, {250, 60}, right ? white : lavender)
            .text_weight(700);
        if (right) {
            p.group(name, {name + " pill", name + " light", name + " badge", name + " letter", name + " text"})
                .clip("Right answer lights", name + " light", In, 3.2, 0.4, {factor(Opacity, 0, 1)})
                .edit_clip([](AnimationClip& clip) { clip.fill.before = true; })
                .clip("Right answer jumps", name, Custom, 3.2, 0.7,
                      {keys(Scale, Multiply, {{0, 1.0f}, {0.4f, 1.12f}, {0.7f, 0.98f}, {1, 1.04f}}, ease::glide)})
                .edit_clip([](AnimationClip& clip) { clip.fill.after = true; });
        } else {
            p.group(name, {name + " pill", name + " badge", name + " letter", name + " text"})
                .clip(name + " steps back", name, Custom, 3.25, 0.5, {keys(Opacity, Multiply, {{0, 1.0f}, {1, 0.35f}})})
                .edit_clip([](AnimationClip& clip) { clip.fill.after = true; });
        }
        p.clip(name + " arrives", name, In, start, 0.6,
               {offset(PositionY, 50, 0, ease::overshoot), factor(Opacity, 0, 1)});
    }
    p.clip("Round in", "Round", In, 0, 0.6, {factor(Opacity, 0, 1), offset(PositionX, -30, 0)})
        .clip("Question bar wipes", "Question bar", In, 0.2, 0.7, {factor(ScaleX, 0, 1, ease::snap)})
        .edit_clip(from_left)
        .clip("Question in", "Question", In, 0.45, 0.6, {offset(PositionX, -30, 0), factor(Opacity, 0, 1)})
        .clip("Timer track in", "Timer track", In, 1.2, 0.4, {factor(Opacity, 0, 1)})
        .clip("Timer runs", "Timer", Custom, 1.3, 1.9, {keys(ScaleX, Multiply, {{0, 1.0f}, {1, 0.0f}}, ease::linear)})
        .edit_clip([](AnimationClip& clip) {
            clip.anchor = ClipAnchor::Left;
            clip.fill.before = true;
            clip.fill.after = true;
        });
}

constexpr Piece pieces[] = {
    {"broadcast-strap", "Broadcast Strap", widescreen, 5, 2.0, Rank::Lead, broadcast_strap},
    {"live-pill", "Live Pill", widescreen, 5, 2.0, Rank::Catalogue, live_pill},
    {"dialogue-straps", "Dialogue Straps", widescreen, 5, 1.5, Rank::Catalogue, dialogue_straps},
    {"score-strap", "Score Strap", widescreen, 5, 3.2, Rank::Catalogue, score_strap},
    {"location-tag", "Location Tag", widescreen, 5, 2.4, Rank::Catalogue, location_tag},
    {"quiz-strap", "Quiz Strap", widescreen, 5, 3.6, Rank::Catalogue, quiz_strap},
};

} // namespace

std::span<const Piece> lower_thirds() { return pieces; }

} // namespace corvane::showcase::families
