#include "corvane_base/invariant.hpp"
#include "corvane_text_motion/catalogue.hpp"
#include "corvane_text_motion/recipe_notation.hpp"

namespace corvane::text_motion::recipe {
namespace {

using enum PropertyKind;
using enum TrackBlend;
using Preset = TextMotionPreset;

constexpr Color white{1, 1, 1, 1};

std::vector<PropertyTrack> breathing(float d) {
    const auto swell = [](PropertyKind kind) {
        return track_eased(kind, Multiply, W, {{0, 1.0f}, {0.5f, 1.04f}, {1, 1.0f}});
    };
    return {swell(ScaleX), swell(ScaleY),
            track_eased(LetterSpacing, Add, W, {{0, 0.0f}, {0.5f, 0.08f * d}, {1, 0.0f}})};
}

std::vector<PropertyTrack> liquid_wave(float d) {
    return {track_eased(ScaleX, Multiply, W, {{0, 1.0f}, {0.33f, 1.1f}, {0.66f, 0.94f}, {1, 1.0f}}),
            track_eased(ScaleY, Multiply, W, {{0, 1.0f}, {0.33f, 0.9f}, {0.66f, 1.08f}, {1, 1.0f}}),
            track_eased(PositionY, Add, W, {{0, 0.0f}, {0.5f, -0.25f * d}, {1, 0.0f}})};
}

std::vector<PropertyTrack> jitter(float d) {
    return {track_eased(PositionX, Add, L,
                        {{0, 0.0f},
                         {0.14f, 0.2f * d},
                         {0.2f, -0.26f * d},
                         {0.28f, 0.0f},
                         {0.63f, -0.12f * d},
                         {0.7f, 0.16f * d},
                         {0.76f, 0.0f},
                         {1, 0.0f}}),
            track_eased(Opacity, Multiply, L, {{0, 1.0f}, {0.2f, 0.62f}, {0.28f, 1.0f}, {1, 1.0f}})};
}

std::vector<PropertyTrack> neon_pulse() {
    const auto swell = [](PropertyKind kind) {
        return track_eased(kind, Multiply, W, {{0, 1.0f}, {0.5f, 1.025f}, {1, 1.0f}});
    };
    return {track_eased(Opacity, Multiply, W, {{0, 1.0f}, {0.45f, 0.7f}, {0.55f, 1.0f}, {1, 1.0f}}), swell(ScaleX),
            swell(ScaleY)};
}

PropertyTrack shimmer() {
    constexpr Color shade{0.72f, 0.72f, 0.72f, 1};
    return track(FillColor, Multiply,
                 {{0, white, L}, {0.42f, shade, W}, {0.5f, white, W}, {0.58f, shade, W}, {1, white}});
}

PropertyTrack chromatic_shift() {
    return track_eased(
        FillColor, Multiply, W,
        {{0, white}, {0.33f, Color{1, 0.58f, 0.72f, 1}}, {0.66f, Color{0.58f, 0.82f, 1, 1}}, {1, white}});
}

PropertyTrack karaoke() {
    constexpr Color dim{0.62f, 0.62f, 0.62f, 1};
    return track(FillColor, Multiply, {{0, dim, L}, {0.5f, white, W}, {1, dim}});
}

PropertyTrack gradient_flow() {
    return track_eased(FillColor, Multiply, W,
                       {{0, white},
                        {0.25f, Color{0.62f, 0.82f, 1, 1}},
                        {0.5f, Color{0.92f, 0.6f, 1, 1}},
                        {0.75f, Color{1, 0.78f, 0.55f, 1}},
                        {1, white}});
}

std::vector<PropertyTrack> loop_tracks(Preset preset, float d) {
    switch (preset) {
    case Preset::BreathingText: return breathing(d);
    case Preset::FloatingLetters: return {track_eased(PositionY, Add, W, {{0, 0.0f}, {0.5f, -0.5f * d}, {1, 0.0f}})};
    case Preset::LetterWiggle:
        return {
            track_eased(Rotation, Add, W,
                        {{0, 0.0f}, {0.25f, 0.052359879f}, {0.5f, -0.052359879f}, {0.75f, 0.034906585f}, {1, 0.0f}})};
    case Preset::LiquidWave: return liquid_wave(d);
    case Preset::Glitch:
    case Preset::ElectricJitter: return jitter(d);
    case Preset::NeonPulse: return neon_pulse();
    case Preset::ShimmerSweep: return {shimmer()};
    case Preset::ChromaticShift: return {chromatic_shift()};
    case Preset::KaraokeHighlight: return {karaoke()};
    case Preset::GradientFlow: return {gradient_flow()};
    case Preset::OutlinePulse: return {track_eased(StrokeWidth, Add, W, {{0, 0.0f}, {0.5f, 3.0f}, {1, 0.0f}})};
    default: broken_invariant("only loops have loop recipes");
    }
}

} // namespace

std::vector<RecipeClip> loop_clips(const RecipeInput& input) {
    const Preset preset = input.options.preset;
    return {{"loop", looping_clip(input, std::string(text_motion_preset_label(preset)),
                                  loop_tracks(preset, input.options.distance))}};
}

} // namespace corvane::text_motion::recipe
