#include "corvane_showcase/design.hpp"
#include "corvane_showcase/families.hpp"

#include <algorithm>
#include <array>
#include <fmt/format.h>

// Type that moves as the point of the piece: words that swap, stack, type, bounce and punch.
namespace corvane::showcase::families {

using namespace document;
using namespace design;
using templates::ProjectBuilder;
using enum ClipPhase;
using enum PropertyKind;
using enum TrackBlend;

namespace {

// A fixed phrase whose last word keeps changing, with an underline that breathes under it.
void word_swap(ProjectBuilder& p) {
    const Color cream = hex(0xFFF4E0), ink = hex(0x1D1A2F), coral = hex(0xFF5A5F), muted = hex(0x8A8397);
    p.background(cream)
        .text("Lead-in", {200, 380}, "We help you", 120, {1500, 150}, ink)
        .text("Changing word", {200, 520}, "design.", 170, {1500, 210}, coral)
        .text_weight(700)
        .rectangle("Underline", {206, 740}, {560, 14}, 7, ink)
        .text("Caption", {206, 820}, "studio north  ·  since 2014", 34, {900, 50}, muted)
        .letter_spacing(2)
        .clip("Lead-in rises", "Lead-in", In, 0, 0.8, {offset(PositionY, 40, 0), factor(Opacity, 0, 1)})
        .clip("Word rises", "Changing word", In, 0.2, 0.8,
              {offset(PositionY, 60, 0, ease::overshoot), factor(Opacity, 0, 1)})
        .clip("Underline draws", "Underline", In, 0.5, 0.7, {factor(ScaleX, 0, 1, ease::snap)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Left; });
    const std::array words{"design.", "animate.", "launch.", "design."};
    for (std::size_t index = 0; index + 1 < words.size(); ++index)
        retext(p, fmt::format("Swap to {}", words[index + 1]), "Changing word", 1.4 + 1.2 * index, 0.6, words[index],
               words[index + 1], index % 2 == 0 ? TextTransitionKind::AppearFromBottom : TextTransitionKind::BlurSlide);
    p.clip("Underline breathes", "Underline", Loop, 1.4, 3.6,
           {keys(ScaleX, Multiply, {{0, 1.0f}, {0.25f, 1.22f}, {0.6f, 0.9f}, {1, 1.0f}}, ease::glide)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Left; })
        .loop_every(1.2)
        .clip("Caption fades", "Caption", In, 0.8, 0.8, {factor(Opacity, 0, 1)});
}

// Four words slide in from alternating sides and lock into a tight stack.
void stacked_stagger(ProjectBuilder& p) {
    const Color black = hex(0x0D0D0F), lime = hex(0xC6FF3D), white = hex(0xF5F5F0);
    p.background(black);
    const std::array words{"MOVE", "FAST", "THINK", "SLOW"};
    for (std::size_t index = 0; index < words.size(); ++index) {
        const std::string name = fmt::format("Line {}", index + 1);
        const float y = 150 + 190.0f * static_cast<float>(index);
        p.text(name, {110, y}, words[index], 210, {860, 230}, index == 2 ? lime : white)
            .text_weight(700)
            .letter_spacing(-6);
        const float from = index % 2 == 0 ? -1100.0f : 1100.0f;
        p.clip(name + " slides in", name, In, 0.12 * index, 0.9, {offset(PositionX, from, 0, ease::snap)})
            .clip(name + " opens up", name, Custom, 1.8 + 0.08 * index, 1.4,
                  {keys(LetterSpacing, Add, {{0, 0.0f}, {0.5f, 26.0f}, {1, 0.0f}}, ease::glide)});
    }
    p.rectangle("Tick", {110, 930}, {120, 12}, 6, lime)
        .clip("Tick grows", "Tick", In, 0.6, 0.6, {factor(ScaleX, 0, 1, ease::overshoot)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Left; });
}

// A command typed into a terminal card, its output following line by line under a blinking cursor.
void terminal_type(ProjectBuilder& p) {
    const Color desk = hex(0x1B1F2A), card = hex(0x0F1219), green = hex(0x5AF78E), grey = hex(0x7C869C),
                white = hex(0xE6EAF2), amber = hex(0xF5C15A);
    p.background(desk)
        .rectangle("Window", {160, 170}, {1600, 740}, 26, card)
        .effect(DropShadowEffect{{0, 30}, 60, 0, hex(0x000000, 0.45f)})
        .ellipse("Close light", {206, 208}, {26, 26}, hex(0xFF5F57))
        .ellipse("Minimise light", {248, 208}, {26, 26}, hex(0xFEBC2E))
        .ellipse("Zoom light", {290, 208}, {26, 26}, hex(0x28C840))
        .text("Prompt", {230, 300}, "~/studio $", 72, {420, 90}, green)
        .text("Command", {630, 300}, "render --all", 72, {1100, 90}, white)
        .text("Output 1", {230, 420}, "+ 24 scenes prepared", 60, {1400, 76}, grey)
        .text("Output 2", {230, 510}, "+ 1,240 frames rendered", 60, {1400, 76}, grey)
        .text("Output 3", {230, 600}, "done in 3.2 s", 60, {1400, 76}, amber)
        .rectangle("Cursor", {236, 720}, {36, 72}, 3, green);
    reveal_text(p, "Command types", "Command", 0.3, 1.3, TextRevealStyle::Normal, 0.01f, 0.065f);
    reveal_text(p, "Output 1 appears", "Output 1", 1.8, 0.4, TextRevealStyle::FadeIn, 0.2f, 0.01f);
    reveal_text(p, "Output 2 appears", "Output 2", 2.2, 0.4, TextRevealStyle::FadeIn, 0.2f, 0.01f);
    reveal_text(p, "Output 3 appears", "Output 3", 2.6, 0.5, TextRevealStyle::FromSide, 0.25f, 0.012f, 30);
    p.clip("Window rises", "Window", In, 0, 0.6, {offset(PositionY, 40, 0), factor(Opacity, 0, 1)})
        .clip("Cursor blinks", "Cursor", Loop, 0, 5,
              {keys(Opacity, Multiply, {{0, 1.0f}, {0.5f, 0.0f}}, StepsEasing{1, StepPosition::End})})
        .loop_every(0.9);
}

// Letters drop onto a line and bounce; the word then squashes on every beat.
void bounce_letters(ProjectBuilder& p) {
    const Color sky = hex(0x2E5BFF), sun = hex(0xFFCE3A), pink = hex(0xFF7AC6), white = hex(0xFFFFFF);
    p.background(sky)
        .ellipse("Sun", {720, 160}, {640, 640}, sun)
        .rectangle("Floor", {0, 760}, {1080, 320}, 0, hex(0x1E3FC4))
        .text("Word shadow", {102, 486}, "BOING", 250, {900, 300}, pink)
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .text("Word", {90, 470}, "BOING", 250, {900, 300}, white)
        .text_weight(700)
        .text_alignment(TextAlignment::Center)
        .text("Tagline", {90, 860}, "the sound of a good idea landing", 38, {900, 60}, hex(0xCFE0FF))
        .text_alignment(TextAlignment::Center);
    reveal_text(p, "Shadow bounces in", "Word shadow", 0.16, 1.5, TextRevealStyle::Bounce, 0.7f, 0.12f, 260);
    reveal_text(p, "Letters bounce in", "Word", 0.1, 1.5, TextRevealStyle::Bounce, 0.7f, 0.12f, 260);
    p.clip("Sun rises", "Sun", In, 0, 1.4, {offset(PositionY, 300, 0, ease::settle)})
        .clip("Word squashes", "Word", Loop, 1.8, 3.2,
              {keys(ScaleY, Multiply, {{0, 1.0f}, {0.15f, 0.82f}, {0.4f, 1.1f}, {0.7f, 1.0f}, {1, 1.0f}}, ease::glide),
               keys(ScaleX, Multiply, {{0, 1.0f}, {0.15f, 1.1f}, {0.4f, 0.96f}, {0.7f, 1.0f}, {1, 1.0f}}, ease::glide)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Bottom; })
        .loop_every(0.8)
        .clip("Shadow squashes", "Word shadow", Loop, 1.86, 3.14,
              {keys(ScaleY, Multiply, {{0, 1.0f}, {0.15f, 0.82f}, {0.4f, 1.1f}, {0.7f, 1.0f}, {1, 1.0f}}, ease::glide),
               keys(ScaleX, Multiply, {{0, 1.0f}, {0.15f, 1.1f}, {0.4f, 0.96f}, {0.7f, 1.0f}, {1, 1.0f}}, ease::glide)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Bottom; })
        .loop_every(0.8)
        .clip("Tagline fades", "Tagline", In, 1.6, 0.7, {factor(Opacity, 0, 1), offset(PositionY, 20, 0)});
}

// One word a beat, each punching in over its own colour.
void punch_cuts(ProjectBuilder& p) {
    const std::array<Color, 4> backs{hex(0x111111), hex(0xFF3B30), hex(0xF4F1EA), hex(0x3A2BFF)};
    const std::array<Color, 4> inks{hex(0xF4F1EA), hex(0x111111), hex(0xFF3B30), hex(0xF4F1EA)};
    const std::array words{"ONE", "BOLD", "IDEA", "NOW."};
    constexpr double beat = 0.7;
    p.background(backs[0]).rectangle("Colour field", {0, 0}, {1080, 1920}, 0, backs[0]);
    for (std::size_t index = 0; index < words.size(); ++index) {
        const std::string name = fmt::format("Word {}", index + 1);
        p.text(name, {40, 760}, words[index], 300, {1000, 360}, inks[index])
            .text_weight(700)
            .text_alignment(TextAlignment::Center)
            .letter_spacing(-8);
        const double start = beat * static_cast<double>(index);
        p.clip(name + " punches", name, In, start, beat * 0.8,
               {keys(Scale, Multiply, {{0, 1.6f}, {0.55f, 0.94f}, {1, 1.0f}}, ease::snap),
                factor(Opacity, 0, 1, ease::snap)});
        if (index + 1 < words.size())
            p.clip(name + " cuts", name, Out, start + beat * 0.96, 0.04, {factor(Opacity, 1, 0, ease::linear)});
    }
    p.clip("Colour field cuts", "Colour field", Custom, 0, beat * 4,
           {keys(FillColor, Replace,
                 {{0, backs[0]},
                  {0.2499f, backs[0]},
                  {0.25f, backs[1]},
                  {0.4999f, backs[1]},
                  {0.5f, backs[2]},
                  {0.7499f, backs[2]},
                  {0.75f, backs[3]},
                  {1, backs[3]}},
                 ease::linear)})
        .rectangle("Bar", {340, 1180}, {400, 18}, 9, hex(0xF4F1EA))
        .clip("Bar grows", "Bar", In, beat * 3.2, 0.6, {factor(ScaleX, 0, 1, ease::overshoot)})
        .text("Footer", {40, 1260}, "a manifesto in four beats", 40, {1000, 60}, hex(0xC8C3FF))
        .text_alignment(TextAlignment::Center)
        .clip("Footer fades", "Footer", In, beat * 3.5, 0.6, {factor(Opacity, 0, 1)});
}

// Words rise on a wave that keeps rolling through the line.
void wave_line(ProjectBuilder& p) {
    const Color deep = hex(0x06283D), foam = hex(0xDFF6FF), sea = hex(0x47B5FF), sand = hex(0xFFD9A0);
    p.background(deep)
        .shape("Swell", {0, 820}, wave_band(1920, 300, 40, 3), hex(0x47B5FF, 0.35f))
        .shape("Near swell", {0, 880}, wave_band(1920, 240, 34, 2, true), sea)
        .clip("Swell rolls", "Swell", Loop, 0, 5,
              {keys(PathGeometry, Replace,
                    {{0, wave_band(1920, 300, 40, 3)},
                     {0.5f, wave_band(1920, 300, 40, 3, true)},
                     {1, wave_band(1920, 300, 40, 3)}},
                    ease::glide)})
        .loop_every(2.5)
        .clip("Near swell rolls", "Near swell", Loop, 0, 5,
              {keys(PathGeometry, Replace,
                    {{0, wave_band(1920, 240, 34, 2, true)},
                     {0.5f, wave_band(1920, 240, 34, 2)},
                     {1, wave_band(1920, 240, 34, 2, true)}},
                    ease::glide)})
        .loop_every(1.8);
    p.text("Line", {160, 420}, "ride the long wave", 150, {1600, 190}, foam)
        .text_alignment(TextAlignment::Center)
        .text("Caption", {160, 640}, "SURF REPORT  ·  SWELL 2.4 M  ·  WIND OFFSHORE", 30, {1600, 46}, sand)
        .text_alignment(TextAlignment::Center)
        .letter_spacing(6);
    reveal_text(p, "Line waves in", "Line", 0.2, 1.8, TextRevealStyle::Wave, 0.8f, 0.05f, 80);
    p.clip("Caption fades", "Caption", In, 1.6, 0.8, {factor(Opacity, 0, 1)})
        .clip("Line rolls", "Line", Loop, 2.2, 2.8,
              {keys(PositionY, Add, {{0, 0.0f}, {0.5f, -18.0f}, {1, 0.0f}}, ease::glide)})
        .loop_every(1.4);
}

// A departures board: every destination flips to the next while the times count on.
void departure_board(ProjectBuilder& p) {
    const Color board = hex(0x111318), amber = hex(0xFFB000), white = hex(0xF2F2F2), grey = hex(0x5A5F6B);
    p.background(board)
        .text("Header", {160, 120}, "DEPARTURES", 90, {1200, 110}, amber)
        .text_weight(700)
        .letter_spacing(14)
        .rectangle("Header rule", {160, 250}, {1600, 4}, 2, grey);
    const std::array<std::array<const char*, 2>, 4> rows{
        {{"LISBON", "OSLO"}, {"KYOTO", "LIMA"}, {"CAIRO", "PERTH"}, {"QUITO", "RIGA"}}};
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const float y = 300 + 170.0f * static_cast<float>(index);
        const std::string city = fmt::format("City {}", index + 1), gate = fmt::format("Gate {}", index + 1);
        p.rectangle(city + " slat", {160, y}, {1000, 130}, 10, hex(0x1C1F26))
            .text(city, {190, y + 14}, rows[index][0], 96, {960, 110}, white)
            .text_weight(700)
            .letter_spacing(8)
            .text(gate, {1300, y + 24}, "A1", 80, {460, 100}, amber)
            .text_alignment(TextAlignment::End);
        retext(p, city + " flips", city, 1.2 + 0.25 * static_cast<double>(index), 0.5, rows[index][0], rows[index][1],
               TextTransitionKind::AppearFromTop);
        count(p, gate + " counts", gate, 0.2 + 0.1 * static_cast<double>(index), 1.4, 1, 12 + 7 * index,
              {.prefix = "B"}, StepsEasing{12, StepPosition::End});
        p.clip(city + " slat in", city + " slat", In, 0.1 * static_cast<double>(index), 0.6,
               {factor(ScaleY, 0, 1, ease::overshoot)});
    }
    p.clip("Header in", "Header", In, 0, 0.6, {factor(Opacity, 0, 1)})
        .clip("Rule draws", "Header rule", In, 0.2, 0.8, {factor(ScaleX, 0, 1, ease::snap)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Left; });
}

// A quote builds line by line around a big opening mark; its last word lands heavier than the rest, and the
// author is credited under a rule.
void quote_build(ProjectBuilder& p) {
    const Color paper = hex(0xF7F3EA), ink = hex(0x1E1B18), brick = hex(0xE4572E), stone = hex(0x8A8179);
    p.background(paper)
        .rectangle("Margin band", {0, 0}, {120, 1080}, 0, brick)
        .text("Quote mark", {180, 90}, "\u201C", 300, {240, 330}, brick)
        .text_weight(700)
        .text("Line 1", {220, 330}, "Make it simple,", 96, {820, 116}, ink)
        .text_weight(700)
        .text("Line 2", {220, 446}, "then make it", 96, {820, 116}, ink)
        .text_weight(700)
        .text("Last word", {220, 560}, "move.", 150, {820, 170}, brick)
        .text_weight(700)
        .letter_spacing(-2)
        .rectangle("Rule", {226, 790}, {96, 6}, 3, ink)
        .text("Author", {226, 820}, "Ines Marlow, animator", 38, {760, 52}, stone)
        .clip("Band slides", "Margin band", In, 0, 0.7, {factor(ScaleY, 0, 1, ease::snap)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Top; })
        .clip("Mark pops", "Quote mark", In, 0.15, 0.8,
              {keys(Scale, Multiply, {{0, 0.2f}, {0.6f, 1.12f}, {1, 1.0f}}, ease::glide), factor(Opacity, 0, 1)});
    reveal_text(p, "Line 1 builds", "Line 1", 0.5, 0.9, TextRevealStyle::BottomToTop, 0.35f, 0.035f, 50);
    reveal_text(p, "Line 2 builds", "Line 2", 1.05, 0.8, TextRevealStyle::BottomToTop, 0.35f, 0.035f, 50);
    p.clip("Last word lands", "Last word", In, 1.65, 0.8,
           {keys(Scale, Multiply, {{0, 1.6f}, {0.55f, 0.94f}, {0.8f, 1.02f}, {1, 1.0f}}, ease::glide),
            factor(Opacity, 0, 1, ease::snap)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Left; })
        .clip("Last word nudges", "Last word", Loop, 2.6, 2.4,
              {keys(PositionX, Add, {{0, 0.0f}, {0.2f, 14.0f}, {0.4f, 0.0f}, {1, 0.0f}}, ease::glide)})
        .loop_every(1.2)
        .clip("Rule grows", "Rule", In, 2.1, 0.6, {factor(ScaleX, 0, 1, ease::overshoot)})
        .edit_clip([](AnimationClip& clip) { clip.anchor = ClipAnchor::Left; })
        .clip("Author in", "Author", In, 2.3, 0.7, {offset(PositionX, -30, 0), factor(Opacity, 0, 1)});
}

/// Dots on a square grid that shrink from one corner to the other, as a halftone screen prints a ramp.
document::PathGeometry halftone(int rows, int columns, float pitch, float largest) {
    document::PathGeometry screen;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const float share = 1 - static_cast<float>(row + column) / static_cast<float>(rows + columns - 2);
            const float radius = std::max(largest * share, 1.5f);
            document::PathGeometry dot = ellipse_outline({2 * radius, 2 * radius});
            for (PathNode& node : dot.subpaths.front().nodes) {
                const Position shift{pitch * static_cast<float>(column) + pitch / 2 - radius,
                                     pitch * static_cast<float>(row) + pitch / 2 - radius};
                node.position = {node.position.x + shift.x, node.position.y + shift.y};
                if (node.in_handle) node.in_handle = Position{node.in_handle->x + shift.x, node.in_handle->y + shift.y};
                if (node.out_handle)
                    node.out_handle = Position{node.out_handle->x + shift.x, node.out_handle->y + shift.y};
            }
            screen.subpaths.push_back(std::move(dot.subpaths.front()));
        }
    return screen;
}

// One word printed in two inks that multiply where they overlap, each plate off register by a displacement that
// stays put on the sheet while the plates land and turn.
void riso_print(ProjectBuilder& p) {
    const Color paper = hex(0xF4EDE1), ink = hex(0x2B2440);
    struct Plate {
        const char* name;
        std::uint32_t rgb;
        Position off_register, arrives_from;
        float sway;
    };
    const std::array<Plate, 2> plates{{{"Pink plate", 0xFF48B0, {-16, 8}, {-320, 0}, -0.024f},
                                       {"Blue plate", 0x0078BF, {10, -10}, {320, 0}, 0.014f}}};
    p.background(paper)
        .shape("Halftone", {1240, 560}, halftone(9, 13, 44, 19), hex(0xFFC400))
        .edit_last([](Entity& entity) { entity.blend_mode = BlendMode::Multiply; })
        .clip("Halftone slides", "Halftone", In, 0, 1.4, {offset(PositionX, 300, 0), factor(Opacity, 0, 1)})
        .text("Issue", {170, 150}, "NO. 07  ·  SPRING", 36, {800, 50}, ink)
        .letter_spacing(10)
        .clip("Issue fades", "Issue", In, 0.6, 0.8, {factor(Opacity, 0, 1), offset(PositionX, -30, 0)});
    for (std::size_t index = 0; index < plates.size(); ++index) {
        const Plate& plate = plates[index];
        const std::string name = plate.name;
        const double start = 0.15 * static_cast<double>(index);
        p.text(name, {160, 300}, "PRINT", 400, {1600, 470}, hex(plate.rgb))
            .text_weight(900)
            .text_alignment(TextAlignment::Center)
            .letter_spacing(24)
            .edit_last([](Entity& entity) { entity.blend_mode = BlendMode::Multiply; })
            .effect(DisplacementEffect{plate.off_register})
            .clip(name + " lands", name, In, start, 1.0,
                  {offset(PositionX, plate.arrives_from.x, 0, ease::overshoot),
                   offset(PositionY, plate.arrives_from.y, 0, ease::overshoot), factor(Opacity, 0, 1, ease::snap)})
            .clip(name + " sways", name, Loop, 1.3 + start, 60,
                  {keys(Rotation, Add, {{0, 0.0f}, {0.5f, plate.sway}, {1, 0.0f}}, ease::glide)})
            .loop_every(2.2 + 0.35 * static_cast<double>(index));
    }
    p.text("Caption", {170, 860}, "two inks, each printed off register", 40, {1000, 56}, ink)
        .clip("Caption fades", "Caption", In, 1.1, 0.8, {factor(Opacity, 0, 1)});
}

constexpr Piece pieces[] = {
    {"word-swap", "Word Swap", widescreen, 5, 2.0, Rank::Lead, word_swap},
    {"stacked-stagger", "Stacked Stagger", square, 4, 1.4, Rank::Lead, stacked_stagger},
    {"terminal-type", "Terminal Type", widescreen, 4, 3.2, Rank::Catalogue, terminal_type},
    {"bounce-letters", "Bounce Letters", square, 5, 2.1, Rank::Catalogue, bounce_letters},
    {"punch-cuts", "Punch Cuts", portrait, 4, 1.75, Rank::Lead, punch_cuts},
    {"wave-line", "Wave Line", widescreen, 5, 2.4, Rank::Catalogue, wave_line},
    {"departure-board", "Departure Board", widescreen, 4, 2.6, Rank::Catalogue, departure_board},
    {"quote-build", "Quote Build", square, 5, 2.8, Rank::Catalogue, quote_build},
    {"riso-print", "Riso Print", widescreen, 5, 2.4, Rank::Catalogue, riso_print},
};

} // namespace

std::span<const Piece> kinetic_type() { return pieces; }

} // namespace corvane::showcase::families
