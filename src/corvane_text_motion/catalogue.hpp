#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace corvane::text_motion {

enum class TextMotionPreset : std::uint8_t {
    // Entrances
    TypeOn,
    LineReveal,
    WordRise,
    LetterWave,
    TrackingExpand,
    TrackingContract,
    BlurReveal,
    CoordinatedInOut,
    KineticPop,
    CartoonSlam,
    ElasticStretch,
    TextSwing,
    NeonFlicker,
    BlurSlide,
    DriftIn,
    ZoomBlur,
    WordPunch,
    LetterBounce,
    WaveReveal,
    RollIn,
    FlipUp,
    FlipDown,
    SpringTracking,
    VerticalStretch,
    HorizontalStretch,
    RandomScatter,
    Domino,
    Stamp,
    OvershootSlide,
    ArcEntrance,
    SpiralEntrance,
    MagneticAssemble,
    // Loops
    BreathingText,
    FloatingLetters,
    LetterWiggle,
    LiquidWave,
    Glitch,
    NeonPulse,
    ShimmerSweep,
    ChromaticShift,
    ElectricJitter,
    KaraokeHighlight,
    GradientFlow,
    OutlinePulse,
    // Exits
    LetterDissolve,
    ScatterOut,
    FallApart,
    WhipAway,
    CollapseTracking,
    ShrinkToPoint,
    ReverseTypeOff,
    SmokeOut,
    ExplodeOut,
    PageTurnOut,
};

/// What moves as one piece: the whole layer, or each of its lines, words or graphemes.
enum class TextMotionTarget : std::uint8_t { Layer, Line, Word, Grapheme };

/// Which end of the text starts first.
enum class TextMotionOrder : std::uint8_t { Forward, Reverse };

/// How each letter of a Type On clip arrives.
enum class TypeOnAppearance : std::uint8_t { Normal, Blur, TopToBottom, BottomToTop, FromSide, FadeIn, FadeInBlur };

/// One row of the catalogue.
struct TextMotionPresetInfo {
    TextMotionPreset preset;
    std::string_view identifier; ///< Hashed into generated ids, so its spelling is part of the file format.
    std::string_view word;       ///< How scripts name it.
    std::string_view label;      ///< How people read it.
    double default_duration_seconds;
};

/// Every preset, in the order of the enumeration.
std::span<const TextMotionPresetInfo> text_motion_presets();
std::string_view text_motion_preset_label(TextMotionPreset preset);
double default_duration_seconds(TextMotionPreset preset);

/// The spellings that generated ids are hashed from: "TypeOn", "Grapheme", "Forward", "FadeInBlur".
std::string_view identifier_of(TextMotionPreset preset);
std::string_view identifier_of(TextMotionTarget target);
std::string_view identifier_of(TextMotionOrder order);
std::string_view identifier_of(TypeOnAppearance appearance);

/// The spellings that scripts use: "type_on", "grapheme", "forward", "fade_in_blur".
std::optional<TextMotionPreset> text_motion_preset_from_word(std::string_view word);
std::optional<TextMotionTarget> text_motion_target_from_word(std::string_view word);
std::optional<TextMotionOrder> text_motion_order_from_word(std::string_view word);
std::optional<TypeOnAppearance> type_on_appearance_from_word(std::string_view word);
std::string_view word_of(TypeOnAppearance appearance);

} // namespace corvane::text_motion
