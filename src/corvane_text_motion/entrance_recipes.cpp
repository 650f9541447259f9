#include <algorithm>
#include <cstdint>
#include <limits>

#include "corvane_base/invariant.hpp"
#include "corvane_base/numeric.hpp"
#include "corvane_text_motion/catalogue.hpp"
#include "corvane_text_motion/recipe_notation.hpp"
#include "corvane_text_motion/stable_ids.hpp"

namespace corvane::text_motion::recipe {
namespace {

using enum PropertyKind;
using enum TrackBlend;
using document::TextRevealStyle;
using Preset = TextMotionPreset;

constexpr float type_on_blur_radius = 18;

std::string label_of(const RecipeInput& input) { return std::string(text_motion_preset_label(input.options.preset)); }
float distance(const RecipeInput& input) { return input.options.distance; }

document::StepsEasing steps(std::size_t count) {
    const std::uint64_t largest = std::numeric_limits<std::uint32_t>::max();
    return {.count = static_cast<std::uint32_t>(std::clamp<std::uint64_t>(count, 1, largest)),
            .position = document::StepPosition::End};
}

RecipeClip in_clip(const RecipeInput& input, std::string name, std::vector<PropertyTrack> tracks,
                   std::string_view key = "in") {
    return {key, clip(input, std::move(name), ClipPhase::In, std::move(tracks))};
}

/// The whole text reveals letter by letter through the renderer; a unit of a group simply appears at its turn.
RecipeClip type_on(const RecipeInput& input) {
    const TextMotionOptions& options = input.options;
    const float d = distance(input);
    if (input.owns_effects) {
        const bool is_reverse = options.order == TextMotionOrder::Reverse;
        const Easing first = options.appearance == TypeOnAppearance::Normal ? Easing{steps(input.unit.unit_count)} : S;
        RecipeClip typed = in_clip(input, "Type on", {from_to(TextReveal, Replace, 0, is_reverse ? -1 : 1, first)});
        typed.clip.text_reveal = document::TextRevealParameters{
            .appearance = static_cast<TextRevealStyle>(options.appearance),
            .reverse = is_reverse,
            .exit = false,
            .unit_duration = static_cast<float>(options.duration_seconds),
            .stagger = static_cast<float>(options.stagger_seconds),
            .distance = d,
            .blur_radius = type_on_blur_radius,
        };
        return typed;
    }
    std::vector<PropertyTrack> tracks{from_to(Opacity, Multiply, 0, 1, steps(1))};
    switch (options.appearance) {
    case TypeOnAppearance::TopToBottom: tracks.push_back(from_to(PositionY, Add, -d, 0, S)); break;
    case TypeOnAppearance::BottomToTop: tracks.push_back(from_to(PositionY, Add, d, 0, S)); break;
    case TypeOnAppearance::FromSide: tracks.push_back(from_to(PositionX, Add, -d, 0, S)); break;
    default: break;
    }
    return in_clip(input, "Type on", std::move(tracks));
}

std::optional<TextRevealStyle> grapheme_reveal_style(Preset preset) {
    switch (preset) {
    case Preset::LetterBounce: return TextRevealStyle::Bounce;
    case Preset::WaveReveal: return TextRevealStyle::Wave;
    case Preset::RandomScatter: return TextRevealStyle::Scatter;
    case Preset::Domino: return TextRevealStyle::Domino;
    case Preset::ArcEntrance: return TextRevealStyle::Arc;
    case Preset::SpiralEntrance: return TextRevealStyle::Spiral;
    case Preset::MagneticAssemble: return TextRevealStyle::Magnetic;
    default: return std::nullopt;
    }
}

RecipeClip letter_wave(const RecipeInput& input) {
    const float d = distance(input);
    document::AnimationClip wave =
        clip(input, "Letter wave", ClipPhase::Loop, {track(PositionY, Add, {{0, 0.0f, S}, {0.5f, -d, S}, {1, 0.0f}})});
    wave.fill = {.before = false, .after = false};
    return {"wave", std::move(wave), /*keyframe_ids_skip_track=*/true};
}

/// The text opens from tight spacing or closes from wide; units of a group travel apart or together instead.
RecipeClip tracking(const RecipeInput& input) {
    const bool expands = input.options.preset == Preset::TrackingExpand;
    const float d = distance(input);
    const auto n = static_cast<float>(input.unit.unit_count);
    PropertyTrack moving;
    if (input.owns_effects) {
        const float spacing = std::max(d / std::max(n, 1.0f), 0.5f);
        moving = from_to(LetterSpacing, Add, expands ? -spacing : spacing, 0, S);
    } else {
        const float u = d * (static_cast<float>(input.unit.unit_index) - (n - 1) / 2);
        moving = expands ? from_to(PositionX, Add, 0, u, S) : from_to(PositionX, Add, u, 0, S);
    }
    return {"tracking", clip(input, label_of(input), ClipPhase::Custom, {std::move(moving)})};
}

std::vector<RecipeClip> coordinated_in_out(const RecipeInput& input) {
    const float d = distance(input);
    RecipeClip arriving = in_clip(input, "Coordinated in", {fade_in(), from_to(PositionY, Add, d, 0, S)});
    RecipeClip leaving{"out", clip(input, "Coordinated out", ClipPhase::Out,
                                   {from_to(Opacity, Multiply, 1, 0, S), from_to(PositionY, Add, 0, -d, S)})};
    leaving.clip.start_seconds = input.unit.start_seconds + input.options.duration_seconds + input.options.hold_seconds;
    return {std::move(arriving), std::move(leaving)};
}

PropertyTrack blur_track(const RecipeInput& input, GeneratedEffect effect, float radius) {
    const document::EffectProperty blur{generated_effect_id(input.attempt, effect),
                                        document::EffectParameter::LayerBlurRadius};
    return from_to(blur, Replace, radius, 0, S);
}

RecipeClip blurred_entrance(const RecipeInput& input) {
    const float d = distance(input);
    switch (input.options.preset) {
    case Preset::BlurReveal:
        return in_clip(input, "Blur reveal", {fade_in(), blur_track(input, GeneratedEffect::Blur, 18)});
    case Preset::BlurSlide:
        return in_clip(
            input, "Blur slide",
            {fade_in(), from_to(PositionX, Add, -1.5f * d, 0, X), blur_track(input, GeneratedEffect::BlurSlide, 20)});
    default:
        return in_clip(input, "Zoom blur",
                       {fade_in(), from_to(ScaleX, Multiply, 0.55f, 1, O), from_to(ScaleY, Multiply, 0.55f, 1, O),
                        blur_track(input, GeneratedEffect::ZoomBlur, 24)});
    }
}

RecipeClip punch(const RecipeInput& input, float first_scale) {
    return in_clip(input, label_of(input),
                   {from_to(Opacity, Multiply, 0, 1, X),
                    track(ScaleX, Multiply, {{0, first_scale, O}, {0.58f, 1.18f, W}, {0.78f, 0.96f, W}, {1, 1.0f}}),
                    track(ScaleY, Multiply, {{0, first_scale, O}, {0.58f, 0.84f, W}, {0.78f, 1.05f, W}, {1, 1.0f}})});
}

RecipeClip flip(const RecipeInput& input, float sign) {
    const float d = distance(input);
    return in_clip(input, label_of(input),
                   {fade_in(), from_to(RotationX, Add, sign * 90, 0, O), from_to(ScaleY, Multiply, 0.08f, 1, O),
                    from_to(PositionY, Add, sign * 0.45f * d, 0, X)});
}

RecipeClip stretch(const RecipeInput& input, float first_x, float first_y) {
    return in_clip(input, label_of(input),
                   {from_to(ScaleX, Multiply, first_x, 1, O), from_to(ScaleY, Multiply, first_y, 1, O)});
}

RecipeClip kinetic_pop(const RecipeInput& input) {
    return in_clip(input, "Kinetic pop",
                   {fade_in(), track(ScaleX, Multiply, {{0, 0.45f, O}, {0.58f, 1.18f, W}, {0.8f, 0.95f, W}, {1, 1.0f}}),
                    track(ScaleY, Multiply, {{0, 0.7f, O}, {0.58f, 0.88f, W}, {0.8f, 1.04f, W}, {1, 1.0f}}),
                    track(Rotation, Add, {{0, -0.10471976f, O}, {0.62f, 0.034906585f, W}, {1, 0.0f}})});
}

RecipeClip cartoon_slam(const RecipeInput& input) {
    const float d = distance(input);
    return in_clip(
        input, "Cartoon slam",
        {fade_in(),
         track(PositionY, Add, {{0, -2.5f * d, X}, {0.58f, 0.18f * d, W}, {0.78f, -0.08f * d, W}, {1, 0.0f}}),
         track(ScaleX, Multiply, {{0, 0.82f, X}, {0.58f, 1.2f, W}, {0.78f, 0.96f, W}, {1, 1.0f}}),
         track(ScaleY, Multiply, {{0, 1.18f, X}, {0.58f, 0.76f, W}, {0.78f, 1.06f, W}, {1, 1.0f}})});
}

RecipeClip elastic_stretch(const RecipeInput& input) {
    return in_clip(
        input, "Elastic stretch",
        {track(ScaleX, Multiply,
               {{0, 0.35f, O}, {0.36f, 1.28f, W}, {0.58f, 0.84f, W}, {0.76f, 1.1f, W}, {0.9f, 0.97f, W}, {1, 1.0f}}),
         track(ScaleY, Multiply,
               {{0, 1.5f, O}, {0.36f, 0.78f, W}, {0.58f, 1.17f, W}, {0.76f, 0.92f, W}, {0.9f, 1.03f, W}, {1, 1.0f}})});
}

RecipeClip text_swing(const RecipeInput& input) {
    return {"loop", looping_clip(input, "Text swing",
                                 {track_eased(Rotation, Add, W,
                                              {{0, 0.0f},
                                               {0.2f, 0.13962634f},
                                               {0.4f, -0.12217305f},
                                               {0.6f, 0.069813170f},
                                               {0.8f, -0.034906585f},
                                               {1, 0.0f}})})};
}

RecipeClip neon_flicker(const RecipeInput& input) {
    return {"loop", looping_clip(input, "Neon flicker",
                                 {track_eased(Opacity, Multiply, L,
                                              {{0, 1.0f},
                                               {0.12f, 0.25f},
                                               {0.2f, 1.0f},
                                               {0.27f, 0.5f},
                                               {0.34f, 1.0f},
                                               {0.72f, 0.82f},
                                               {0.78f, 1.0f},
                                               {1, 1.0f}})})};
}

RecipeClip drift_in(const RecipeInput& input) {
    return in_clip(
        input, "Drift in",
        {fade_in(), from_to(PositionY, Add, distance(input), 0, X), from_to(Rotation, Add, 0.069813170f, 0, X)});
}

RecipeClip roll_in(const RecipeInput& input) {
    return in_clip(
        input, "Roll in",
        {fade_in(), from_to(PositionX, Add, -2 * distance(input), 0, X), from_to(Rotation, Add, -0.78539816f, 0, O)});
}

RecipeClip spring_tracking(const RecipeInput& input) {
    const float d = distance(input);
    return in_clip(input, "Spring tracking",
                   {track(LetterSpacing, Add, {{0, d, O}, {0.52f, -0.18f * d, W}, {0.76f, 0.06f * d, W}, {1, 0.0f}})},
                   "tracking");
}

RecipeClip rise(const RecipeInput& input) {
    return in_clip(input, label_of(input), {fade_in(), from_to(PositionY, Add, distance(input), 0, S)});
}

RecipeClip overshoot_slide(const RecipeInput& input) {
    const float d = distance(input);
    return in_clip(
        input, "Overshoot slide",
        {fade_in(), track(PositionX, Add, {{0, -2 * d, X}, {0.68f, 0.28f * d, W}, {0.86f, -0.08f * d, W}, {1, 0.0f}})});
}

} // namespace

std::vector<RecipeClip> entrance_clips(const RecipeInput& input) {
    const Preset preset = input.options.preset;
    if (const auto style = grapheme_reveal_style(preset)) {
        return {{"in", grapheme_reveal_clip(input, label_of(input), ClipPhase::In, *style, /*exit=*/false)}};
    }
    switch (preset) {
    case Preset::TypeOn: return {type_on(input)};
    case Preset::LineReveal:
    case Preset::WordRise: return {rise(input)};
    case Preset::LetterWave: return {letter_wave(input)};
    case Preset::TrackingExpand:
    case Preset::TrackingContract: return {tracking(input)};
    case Preset::BlurReveal:
    case Preset::BlurSlide:
    case Preset::ZoomBlur: return {blurred_entrance(input)};
    case Preset::CoordinatedInOut: return coordinated_in_out(input);
    case Preset::KineticPop: return {kinetic_pop(input)};
    case Preset::CartoonSlam: return {cartoon_slam(input)};
    case Preset::ElasticStretch: return {elastic_stretch(input)};
    case Preset::TextSwing: return {text_swing(input)};
    case Preset::NeonFlicker: return {neon_flicker(input)};
    case Preset::DriftIn: return {drift_in(input)};
    case Preset::WordPunch: return {punch(input, 0.5f)};
    case Preset::Stamp: return {punch(input, 2)};
    case Preset::RollIn: return {roll_in(input)};
    case Preset::FlipUp: return {flip(input, 1)};
    case Preset::FlipDown: return {flip(input, -1)};
    case Preset::SpringTracking: return {spring_tracking(input)};
    case Preset::VerticalStretch: return {stretch(input, 0.72f, 1.8f)};
    case Preset::HorizontalStretch: return {stretch(input, 1.8f, 0.72f)};
    case Preset::OvershootSlide: return {overshoot_slide(input)};
    default: broken_invariant("only entrances have entrance recipes");
    }
}

} // namespace corvane::text_motion::recipe
