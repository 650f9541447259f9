#pragma once

#include "corvane_base/word_table.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane::document {

/// How an old text gives way to a new one.
enum class TextTransitionKind : std::uint8_t { Fade, Blur, MaskSlide, BlurSlide, AppearFromTop, AppearFromBottom };
inline constexpr auto text_transition_kind_words = word_table<TextTransitionKind>({
    {TextTransitionKind::Fade, "fade"},
    {TextTransitionKind::Blur, "blur"},
    {TextTransitionKind::MaskSlide, "mask_slide"},
    {TextTransitionKind::BlurSlide, "blur_slide"},
    {TextTransitionKind::AppearFromTop, "appear_from_top"},
    {TextTransitionKind::AppearFromBottom, "appear_from_bottom"},
});

/// Which side of the text moves during a transition.
enum class TextDisplacementSide : std::uint8_t { Natural, Left, Right, Both };
inline constexpr auto text_displacement_side_words = word_table<TextDisplacementSide>({
    {TextDisplacementSide::Natural, "natural"},
    {TextDisplacementSide::Left, "left"},
    {TextDisplacementSide::Right, "right"},
    {TextDisplacementSide::Both, "both"},
});

struct TextTransitionParameters {
    float blur_radius = 12;
    float motion_scale = 1;
    float delay = 0;           ///< A fraction of the transition.
    float settle_start = 0.5f; ///< A fraction of the transition.
    bool operator==(const TextTransitionParameters&) const = default;
};
bool is_finite(const TextTransitionParameters& parameters);
bool is_valid(const TextTransitionParameters& parameters);

enum class TextRevealStyle : std::uint8_t {
    Normal,
    Blur,
    TopToBottom,
    BottomToTop,
    FromSide,
    FadeIn,
    FadeInBlur,
    Bounce,
    Wave,
    Scatter,
    Domino,
    Arc,
    Spiral,
    Magnetic,
    Dissolve,
    Fall,
    Smoke,
    Explode,
    TypeOff,
};
inline constexpr auto text_reveal_style_words = word_table<TextRevealStyle>({
    {TextRevealStyle::Normal, "normal"},
    {TextRevealStyle::Blur, "blur"},
    {TextRevealStyle::TopToBottom, "top_to_bottom"},
    {TextRevealStyle::BottomToTop, "bottom_to_top"},
    {TextRevealStyle::FromSide, "from_side"},
    {TextRevealStyle::FadeIn, "fade_in"},
    {TextRevealStyle::FadeInBlur, "fade_in_blur"},
    {TextRevealStyle::Bounce, "bounce"},
    {TextRevealStyle::Wave, "wave"},
    {TextRevealStyle::Scatter, "scatter"},
    {TextRevealStyle::Domino, "domino"},
    {TextRevealStyle::Arc, "arc"},
    {TextRevealStyle::Spiral, "spiral"},
    {TextRevealStyle::Magnetic, "magnetic"},
    {TextRevealStyle::Dissolve, "dissolve"},
    {TextRevealStyle::Fall, "fall"},
    {TextRevealStyle::Smoke, "smoke"},
    {TextRevealStyle::Explode, "explode"},
    {TextRevealStyle::TypeOff, "type_off"},
});

/// Reveals a text unit by unit, driven by the clip's text reveal track.
struct TextRevealParameters {
    TextRevealStyle appearance = TextRevealStyle::Normal;
    bool reverse = false;
    bool exit = false;
    float unit_duration = 0; ///< Seconds that one unit takes.
    float stagger = 0;       ///< Seconds between the starts of successive units.
    float distance = 0;
    float blur_radius = 0;
    bool operator==(const TextRevealParameters&) const = default;
};
bool is_finite(const TextRevealParameters& parameters);
bool is_valid(const TextRevealParameters& parameters);

/// A span that survives a text change, as byte offsets into the old and the new text.
struct KeptRange {
    std::size_t old_start = 0, old_end = 0, new_start = 0, new_end = 0;
    bool operator==(const KeptRange&) const = default;
};

struct TextByteRange {
    std::size_t start = 0, end = 0;
    bool operator==(const TextByteRange&) const = default;
};

struct TextTransitionDiff {
    std::vector<KeptRange> kept;          ///< Ordered by their start in the new text.
    TextByteRange old_middle, new_middle; ///< What lies between the common beginning and the common ending.
    bool operator==(const TextTransitionDiff&) const = default;
};

/// A text change in progress. Set by evaluation only.
struct TextTransitionState {
    std::string from_text, to_text;
    TextTransitionDiff diff;
    TextTransitionParameters parameters;
    float progress = 0;
    TextDisplacementSide side = TextDisplacementSide::Natural;
    TextTransitionKind kind = TextTransitionKind::Fade;
    bool operator==(const TextTransitionState&) const = default;
};

/// A reveal in progress. Set by evaluation only.
struct TextRevealState {
    float progress = 0;
    TextRevealParameters parameters;
    bool operator==(const TextRevealState&) const = default;
};

} // namespace corvane::document
