#include "corvane_text_motion/catalogue.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace corvane::text_motion {
namespace {

using enum TextMotionPreset;

constexpr auto presets = std::to_array<TextMotionPresetInfo>({
    {TypeOn, "TypeOn", "type_on", "Type On", 0.6},
    {LineReveal, "LineReveal", "line_reveal", "Line Reveal", 0.6},
    {WordRise, "WordRise", "word_rise", "Word Rise", 0.6},
    {LetterWave, "LetterWave", "letter_wave", "Letter Wave", 0.6},
    {TrackingExpand, "TrackingExpand", "tracking_expand", "Tracking Expand", 0.6},
    {TrackingContract, "TrackingContract", "tracking_contract", "Tracking Contract", 0.6},
    {BlurReveal, "BlurReveal", "blur_reveal", "Blur Reveal", 0.6},
    {CoordinatedInOut, "CoordinatedInOut", "coordinated_in_out", "Coordinated In/Out", 0.6},
    {KineticPop, "KineticPop", "kinetic_pop", "Kinetic Pop", 0.72},
    {CartoonSlam, "CartoonSlam", "cartoon_slam", "Cartoon Slam", 0.82},
    {ElasticStretch, "ElasticStretch", "elastic_stretch", "Elastic Stretch", 0.9},
    {TextSwing, "TextSwing", "text_swing", "Text Swing", 1.4},
    {NeonFlicker, "NeonFlicker", "neon_flicker", "Neon Flicker", 1.25},
    {BlurSlide, "BlurSlide", "blur_slide", "Blur Slide", 0.8},
    {DriftIn, "DriftIn", "drift_in", "Drift In", 1.0},
    {ZoomBlur, "ZoomBlur", "zoom_blur", "Zoom Blur", 0.85},
    {WordPunch, "WordPunch", "word_punch", "Word Punch", 0.6},
    {LetterBounce, "LetterBounce", "letter_bounce", "Letter Bounce", 0.8},
    {WaveReveal, "WaveReveal", "wave_reveal", "Wave Reveal", 0.6},
    {RollIn, "RollIn", "roll_in", "Roll In", 0.6},
    {FlipUp, "FlipUp", "flip_up", "Flip Up", 0.6},
    {FlipDown, "FlipDown", "flip_down", "Flip Down", 0.6},
    {SpringTracking, "SpringTracking", "spring_tracking", "Spring Tracking", 0.6},
    {VerticalStretch, "VerticalStretch", "vertical_stretch", "Vertical Stretch", 0.6},
    {HorizontalStretch, "HorizontalStretch", "horizontal_stretch", "Horizontal Stretch", 0.6},
    {RandomScatter, "RandomScatter", "random_scatter", "Random Scatter", 0.6},
    {Domino, "Domino", "domino", "Domino", 0.8},
    {Stamp, "Stamp", "stamp", "Stamp", 0.8},
    {OvershootSlide, "OvershootSlide", "overshoot_slide", "Overshoot Slide", 0.6},
    {ArcEntrance, "ArcEntrance", "arc_entrance", "Arc Entrance", 0.6},
    {SpiralEntrance, "SpiralEntrance", "spiral_entrance", "Spiral Entrance", 0.6},
    {MagneticAssemble, "MagneticAssemble", "magnetic_assemble", "Magnetic Assemble", 0.6},
    {BreathingText, "BreathingText", "breathing_text", "Breathing Text", 2.4},
    {FloatingLetters, "FloatingLetters", "floating_letters", "Floating Letters", 2.0},
    {LetterWiggle, "LetterWiggle", "letter_wiggle", "Letter Wiggle", 1.1},
    {LiquidWave, "LiquidWave", "liquid_wave", "Liquid Wave", 1.5},
    {Glitch, "Glitch", "glitch", "Glitch", 0.8},
    {NeonPulse, "NeonPulse", "neon_pulse", "Neon Pulse", 1.5},
    {ShimmerSweep, "ShimmerSweep", "shimmer_sweep", "Shimmer Sweep", 2.0},
    {ChromaticShift, "ChromaticShift", "chromatic_shift", "Chromatic Shift", 2.0},
    {ElectricJitter, "ElectricJitter", "electric_jitter", "Electric Jitter", 0.8},
    {KaraokeHighlight, "KaraokeHighlight", "karaoke_highlight", "Karaoke Highlight", 2.0},
    {GradientFlow, "GradientFlow", "gradient_flow", "Gradient Flow", 2.0},
    {OutlinePulse, "OutlinePulse", "outline_pulse", "Outline Pulse", 1.4},
    {LetterDissolve, "LetterDissolve", "letter_dissolve", "Letter Dissolve", 0.6},
    {ScatterOut, "ScatterOut", "scatter_out", "Scatter Out", 0.6},
    {FallApart, "FallApart", "fall_apart", "Fall Apart", 0.6},
    {WhipAway, "WhipAway", "whip_away", "Whip Away", 0.6},
    {CollapseTracking, "CollapseTracking", "collapse_tracking", "Collapse Tracking", 0.6},
    {ShrinkToPoint, "ShrinkToPoint", "shrink_to_point", "Shrink to Point", 0.6},
    {ReverseTypeOff, "ReverseTypeOff", "reverse_type_off", "Reverse Type-Off", 0.6},
    {SmokeOut, "SmokeOut", "smoke_out", "Smoke Out", 0.6},
    {ExplodeOut, "ExplodeOut", "explode_out", "Explode Out", 0.6},
    {PageTurnOut, "PageTurnOut", "page_turn_out", "Page Turn Out", 0.6},
});
static_assert(presets.size() == std::to_underlying(PageTurnOut) + 1);
static_assert(std::ranges::is_sorted(presets, {}, &TextMotionPresetInfo::preset));

struct Spelling {
    std::string_view identifier;
    std::string_view word;
};

constexpr auto targets = std::to_array<Spelling>({
    {"Layer", "layer"},
    {"Line", "line"},
    {"Word", "word"},
    {"Grapheme", "grapheme"},
});

constexpr auto orders = std::to_array<Spelling>({
    {"Forward", "forward"},
    {"Reverse", "reverse"},
});

constexpr auto appearances = std::to_array<Spelling>({
    {"Normal", "normal"},
    {"Blur", "blur"},
    {"TopToBottom", "top_to_bottom"},
    {"BottomToTop", "bottom_to_top"},
    {"FromSide", "from_side"},
    {"FadeIn", "fade_in"},
    {"FadeInBlur", "fade_in_blur"},
});

const auto& row_of(const auto& table, auto value) { return table[std::to_underlying(value)]; }

template <typename Enum>
std::optional<Enum> from_word(const auto& table, std::string_view word) {
    const auto row = std::ranges::find_if(table, [&](const auto& candidate) { return candidate.word == word; });
    if (row == table.end()) return std::nullopt;
    return static_cast<Enum>(row - table.begin());
}

} // namespace

std::span<const TextMotionPresetInfo> text_motion_presets() { return presets; }
std::string_view text_motion_preset_label(TextMotionPreset preset) { return row_of(presets, preset).label; }
double default_duration_seconds(TextMotionPreset preset) { return row_of(presets, preset).default_duration_seconds; }

std::string_view identifier_of(TextMotionPreset preset) { return row_of(presets, preset).identifier; }
std::string_view identifier_of(TextMotionTarget target) { return row_of(targets, target).identifier; }
std::string_view identifier_of(TextMotionOrder order) { return row_of(orders, order).identifier; }
std::string_view identifier_of(TypeOnAppearance appearance) { return row_of(appearances, appearance).identifier; }

std::optional<TextMotionPreset> text_motion_preset_from_word(std::string_view word) {
    return from_word<TextMotionPreset>(presets, word);
}

std::optional<TextMotionTarget> text_motion_target_from_word(std::string_view word) {
    return from_word<TextMotionTarget>(targets, word);
}

std::optional<TextMotionOrder> text_motion_order_from_word(std::string_view word) {
    return from_word<TextMotionOrder>(orders, word);
}

std::optional<TypeOnAppearance> type_on_appearance_from_word(std::string_view word) {
    return from_word<TypeOnAppearance>(appearances, word);
}

std::string_view word_of(TypeOnAppearance appearance) { return row_of(appearances, appearance).word; }

} // namespace corvane::text_motion
