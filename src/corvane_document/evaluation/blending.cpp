#include "corvane_document/evaluation/blending.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::document {
namespace {

float blended(float base, float sample, TrackBlend blend) {
    if (blend == TrackBlend::Replace) return sample;
    return blend == TrackBlend::Add ? base + sample : base * sample;
}

Color clamped(const Color& color) {
    const auto unit = [](float channel) { return std::clamp(channel, 0.0f, 1.0f); };
    return {unit(color.r), unit(color.g), unit(color.b), unit(color.a)};
}

} // namespace

void blend_scalar(float& value, const KeyframeValue& sample, TrackBlend blend, const ScalarRange& range) {
    const float* scalar = std::get_if<float>(&sample);
    if (!scalar) return;
    value = std::clamp(std::isfinite(value) ? value : range.fallback, range.min, range.max);
    const float result = blended(value, *scalar, blend);
    if (std::isfinite(result)) value = std::clamp(result, range.min, range.max);
}

void blend_color(Color& value, const KeyframeValue& sample, TrackBlend blend) {
    const Color* color = std::get_if<Color>(&sample);
    if (!color) return;
    value = is_finite(value) ? clamped(value) : opaque_black;
    const Color result{blended(value.r, color->r, blend), blended(value.g, color->g, blend),
                       blended(value.b, color->b, blend), blended(value.a, color->a, blend)};
    if (is_finite(result)) value = clamped(result);
}

} // namespace corvane::document
