#include <optional>

#include "corvane_base/invariant.hpp"
#include "corvane_text_motion/catalogue.hpp"
#include "corvane_text_motion/recipe_notation.hpp"

namespace corvane::text_motion::recipe {
namespace {

using enum PropertyKind;
using enum TrackBlend;
using document::TextRevealStyle;
using Preset = TextMotionPreset;

std::optional<TextRevealStyle> grapheme_exit_style(Preset preset) {
    switch (preset) {
    case Preset::LetterDissolve: return TextRevealStyle::Dissolve;
    case Preset::ScatterOut: return TextRevealStyle::Scatter;
    case Preset::FallApart: return TextRevealStyle::Fall;
    case Preset::ReverseTypeOff: return TextRevealStyle::TypeOff;
    case Preset::SmokeOut: return TextRevealStyle::Smoke;
    case Preset::ExplodeOut: return TextRevealStyle::Explode;
    default: return std::nullopt;
    }
}

std::vector<PropertyTrack> layer_exit_tracks(Preset preset, float d) {
    std::vector<PropertyTrack> tracks{fade_out(W)};
    switch (preset) {
    case Preset::WhipAway:
        tracks.push_back(track(PositionX, Add, {{0, 0.0f, W}, {0.2f, -0.28f * d, X}, {1, 3 * d}}));
        tracks.push_back(from_to(Rotation, Add, 0, 0.31415927f, X));
        break;
    case Preset::CollapseTracking: tracks.push_back(from_to(LetterSpacing, Add, 0, -d, X)); break;
    case Preset::ShrinkToPoint:
        tracks.push_back(from_to(ScaleX, Multiply, 1, 0.05f, X));
        tracks.push_back(from_to(ScaleY, Multiply, 1, 0.05f, X));
        break;
    case Preset::PageTurnOut:
        tracks.push_back(from_to(RotationY, Add, 0, 90, X));
        tracks.push_back(from_to(ScaleX, Multiply, 1, 0.05f, X));
        break;
    default: broken_invariant("only the four layer exits have layer exit tracks");
    }
    return tracks;
}

} // namespace

std::vector<RecipeClip> exit_clips(const RecipeInput& input) {
    const Preset preset = input.options.preset;
    std::string name(text_motion_preset_label(preset));
    if (const auto style = grapheme_exit_style(preset)) {
        return {{"out", grapheme_reveal_clip(input, std::move(name), ClipPhase::Out, *style, /*exit=*/true)}};
    }
    return {{"out", clip(input, std::move(name), ClipPhase::Out, layer_exit_tracks(preset, input.options.distance))}};
}

} // namespace corvane::text_motion::recipe
