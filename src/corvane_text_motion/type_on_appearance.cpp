#include "corvane_text_motion/type_on_appearance.hpp"

#include <algorithm>

namespace corvane::text_motion {
namespace {

using document::PropertyKind;
using document::PropertyTrack;

bool has_track(const document::AnimationClip& clip, PropertyKind kind) {
    return std::ranges::any_of(clip.tracks, [&](const PropertyTrack& track) { return track.property.kind == kind; });
}

constexpr auto last_type_on_appearance = TypeOnAppearance::FadeInBlur;

} // namespace

std::optional<TypeOnAppearance> type_on_appearance_of_clip(const document::AnimationClip& clip) {
    if (clip.text_reveal) {
        const auto style = static_cast<std::uint8_t>(clip.text_reveal->appearance);
        if (style > static_cast<std::uint8_t>(last_type_on_appearance)) return std::nullopt;
        return static_cast<TypeOnAppearance>(style);
    }
    if (!has_track(clip, PropertyKind::TextReveal)) return std::nullopt;
    if (has_track(clip, PropertyKind::PositionX)) return TypeOnAppearance::FromSide;
    const auto vertical = std::ranges::find_if(
        clip.tracks, [](const PropertyTrack& track) { return track.property.kind == PropertyKind::PositionY; });
    if (vertical != clip.tracks.end()) {
        const auto* first = vertical->keyframes.empty() ? nullptr : std::get_if<float>(&vertical->keyframes[0].value);
        return first && *first > 0 ? TypeOnAppearance::BottomToTop : TypeOnAppearance::TopToBottom;
    }
    const bool blurred = std::ranges::any_of(clip.tracks, [](const PropertyTrack& track) {
        return track.property.kind == PropertyKind::Effect &&
               track.property.effect.parameter == document::EffectParameter::LayerBlurRadius;
    });
    const bool faded = has_track(clip, PropertyKind::Opacity);
    if (blurred && faded) return TypeOnAppearance::FadeInBlur;
    if (faded) return TypeOnAppearance::FadeIn;
    if (blurred) return TypeOnAppearance::Blur;
    return TypeOnAppearance::Normal;
}

} // namespace corvane::text_motion
