#include "corvane_document/evaluation/keyframe_sampling.hpp"

#include "corvane_base/numeric.hpp"
#include "corvane_document/evaluation/easing.hpp"

namespace corvane::document {
namespace {

using Sample = std::optional<KeyframeValue>;

Position mix_position(Position from, Position to, float amount) {
    return {mix(from.x, to.x, amount), mix(from.y, to.y, amount)};
}

std::optional<Position> mix_handle(std::optional<Position> from, std::optional<Position> to, float amount) {
    return from && to ? std::optional(mix_position(*from, *to, amount)) : std::nullopt;
}

/// Values without anything between them switch at the very end.
template <class Discrete>
Sample interpolate(const Discrete& from, const Discrete& to, float amount) {
    return amount < 1 ? from : to;
}

Sample interpolate(float from, float to, float amount) { return mix(from, to, amount); }

Sample interpolate(const Color& from, const Color& to, float amount) {
    return Color{mix(from.r, to.r, amount), mix(from.g, to.g, amount), mix(from.b, to.b, amount),
                 mix(from.a, to.a, amount)};
}

Sample interpolate(std::int64_t from, std::int64_t to, float amount) {
    return round_to<std::int64_t>(mix<double>(from, to, amount));
}

Sample interpolate(const CounterValue& from, const CounterValue& to, float amount) {
    if (from.format != to.format) return std::nullopt;
    return CounterValue{mix<double>(from.number, to.number, amount), from.format};
}

Sample interpolate(const PathGeometry& from, const PathGeometry& to, float amount) {
    if (!check_path_morph_compatibility(from, to)) return std::nullopt;
    amount = clamp_progress(amount);
    PathGeometry path = from;
    for (std::size_t subpath = 0; subpath < path.subpaths.size(); ++subpath) {
        auto target = to.subpaths[subpath].nodes.begin();
        for (PathNode& node : path.subpaths[subpath].nodes) {
            node = {mix_position(node.position, target->position, amount),
                    mix_handle(node.in_handle, target->in_handle, amount),
                    mix_handle(node.out_handle, target->out_handle, amount)};
            ++target;
        }
    }
    return path;
}

Sample sample_between(const Keyframe& earlier, const Keyframe& later, float progress) {
    const float start = clamp_progress(earlier.position);
    const float end = clamp_progress(later.position);
    if (progress < start || progress > end) return std::nullopt;
    if (end - start <= f32_epsilon) return later.value;
    if (kind_of(earlier.value) != kind_of(later.value)) return std::nullopt;

    const float eased = ease_progress(earlier.easing, (progress - start) / (end - start));
    const float amount = std::isfinite(eased) ? eased : 0;
    return std::visit(
        [&]<class Value>(const Value& from) { return interpolate(from, std::get<Value>(later.value), amount); },
        earlier.value);
}

} // namespace

std::optional<KeyframeValue> sample_property_track(std::span<const Keyframe> keyframes, float progress) {
    if (keyframes.empty()) return std::nullopt;
    progress = clamp_progress(progress);
    if (progress <= clamp_progress(keyframes.front().position)) return keyframes.front().value;
    if (progress >= clamp_progress(keyframes.back().position)) return keyframes.back().value;
    for (std::size_t index = 1; index < keyframes.size(); ++index)
        if (auto sample = sample_between(keyframes[index - 1], keyframes[index], progress)) return sample;
    return std::nullopt;
}

} // namespace corvane::document
