#pragma once

#include "corvane_ai/generation_request.hpp"
#include "corvane_document/types/keyframe.hpp"
#include "corvane_document/types/text_animation.hpp"
#include "corvane_document/types/values.hpp"
#include "corvane_editor_core/animation/animation_preset.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// What a request is made into before any layer exists: colours, an arrangement, a way of moving and the texts, all
// chosen from the prompt and the seed.
namespace corvane::ai {

enum class Mood : std::uint8_t { Night, Warm, Cool, Fresh, Luxe, Playful };

struct Palette {
    std::string_view name;
    Mood mood;
    document::Color background;
    document::Color surface; ///< Cards and panels.
    document::Color ink;     ///< Headlines.
    document::Color muted;   ///< Supporting text.
    document::Color accent;
    document::Color accent_2;
};

/// The palettes a plan picks from, each tuned so that its ink reads on its background and surface.
std::span<const Palette> generation_palettes();

enum class Layout : std::uint8_t {
    Spotlight, ///< A centred title between two soft lights.
    Split,     ///< A colour panel beside (or above, on a tall canvas) the title.
    Card,      ///< The title on a raised card.
    Stripes,   ///< Diagonal bands sweep across and leave the title.
    Editorial, ///< A large title set low on a drawn frame.
};
inline constexpr auto layout_words = word_table<Layout>({
    {Layout::Spotlight, "spotlight"},
    {Layout::Split, "split"},
    {Layout::Card, "card"},
    {Layout::Stripes, "stripes"},
    {Layout::Editorial, "editorial"},
});

/// How the pieces arrive: the curve, how the headline is revealed and which built-in animations the other layers use.
struct MotionStyle {
    std::string_view name;
    document::CubicBezierEasing easing;
    document::TextRevealStyle headline_reveal;
    editor_core::AnimationPreset supporting;
    editor_core::AnimationPreset accent;
};
std::span<const MotionStyle> generation_motion_styles();

/// The prompt's words, shared out among the texts of the layout.
struct PlanTexts {
    std::string eyebrow;  ///< The output name, in capitals; none when it is the headline.
    std::string headline; ///< The first clause, at most a few words.
    std::string subline;  ///< The words after it; may be empty.
};
PlanTexts texts_from_prompt(std::string_view prompt, std::string_view output_name);

struct Margins {
    float left = 0, top = 0, right = 0, bottom = 0;
};

struct DesignPlan {
    Palette palette;
    Layout layout = Layout::Spotlight;
    MotionStyle motion;
    PlanTexts texts;
    Margins margins;
    std::string font_family;
    /// The logo reference to show, when the request asks for it.
    std::optional<ReferenceImage> logo;
};

/// The same prompt and seed give the same plan; brand constraints override what they name.
DesignPlan plan_design(const GenerationRequest& request);

} // namespace corvane::ai
