#include "corvane_text_motion/recipe_notation.hpp"

#include "corvane_text_motion/catalogue.hpp"

namespace corvane::text_motion::recipe {
namespace {

constexpr float grapheme_reveal_blur_radius = 20;

} // namespace

PropertyTrack track(AnimatedProperty property, TrackBlend blend, std::initializer_list<Key> keys) {
    PropertyTrack made{.property = property, .blend = blend};
    for (const Key& key : keys) {
        made.keyframes.push_back({.position = key.position, .value = key.value, .easing = key.easing});
    }
    if (!made.keyframes.empty()) made.keyframes.back().easing = L;
    return made;
}

PropertyTrack track_eased(AnimatedProperty property, TrackBlend blend, const Easing& easing,
                          std::initializer_list<Key> keys) {
    PropertyTrack made = track(property, blend, keys);
    for (std::size_t index = 0; index + 1 < made.keyframes.size(); ++index) made.keyframes[index].easing = easing;
    return made;
}

PropertyTrack from_to(AnimatedProperty property, TrackBlend blend, float first, float last, const Easing& easing) {
    return track(property, blend, {{0, first, easing}, {1, last}});
}

PropertyTrack fade_in() { return from_to(PropertyKind::Opacity, TrackBlend::Multiply, 0, 1, S); }
PropertyTrack fade_out(const Easing& easing) {
    return from_to(PropertyKind::Opacity, TrackBlend::Multiply, 1, 0, easing);
}

document::AnimationClip clip(const RecipeInput& input, std::string name, ClipPhase phase,
                             std::vector<PropertyTrack> tracks) {
    return {
        .name = std::move(name),
        .target = input.unit.target,
        .phase = phase,
        .anchor = document::ClipAnchor::Center,
        .start_seconds = input.unit.start_seconds,
        .duration_seconds = input.options.duration_seconds,
        .fill = {.before = true, .after = true},
        .repeat = {.count = document::RepeatOnce{}, .alternate = false},
        .tracks = std::move(tracks),
    };
}

document::AnimationClip looping_clip(const RecipeInput& input, std::string name, std::vector<PropertyTrack> tracks) {
    document::AnimationClip looping = clip(input, std::move(name), ClipPhase::Loop, std::move(tracks));
    looping.repeat = {.count = document::RepeatInfinite{}, .alternate = false};
    looping.repeat_period_seconds = input.options.duration_seconds;
    looping.fill = {.before = false, .after = false};
    return looping;
}

document::AnimationClip grapheme_reveal_clip(const RecipeInput& input, std::string name, ClipPhase phase,
                                             document::TextRevealStyle style, bool exit) {
    const float first = exit ? 1 : 0;
    document::AnimationClip reveal = clip(
        input, std::move(name), phase, {from_to(PropertyKind::TextReveal, TrackBlend::Replace, first, 1 - first, S)});
    const TextMotionOptions& options = input.options;
    reveal.text_reveal = document::TextRevealParameters{
        .appearance = style,
        .reverse = options.order == TextMotionOrder::Reverse,
        .exit = exit,
        .unit_duration = static_cast<float>(options.duration_seconds),
        .stagger = static_cast<float>(options.stagger_seconds),
        .distance = options.distance,
        .blur_radius = grapheme_reveal_blur_radius,
    };
    return reveal;
}

} // namespace corvane::text_motion::recipe
