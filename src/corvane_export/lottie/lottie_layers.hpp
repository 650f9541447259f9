#pragma once

#include "corvane_export/lottie/lottie_export.hpp"

// The pieces of a Lottie layer: animatable properties, the layer transform, shape items, fills and strokes.
// Shape items name their type first, since some players read an item's keys only once they know its type.

namespace corvane::exporting {

/// Static when every frame's value equals the first exactly, else one hold keyframe a frame.
LottieValue lottie_animated_scalar(std::span<const float> values);
LottieValue lottie_animated_vector(std::span<const std::array<float, 3>> values);
/// Red, green and blue only; alpha goes into an opacity.
LottieValue lottie_animated_color(std::span<const document::Color> values);

/// The "ks" object. `anchor` is the point of the layer's content that its position places.
LottieValue lottie_layer_transform(std::span<const LottieFrameSample> samples, float k, float opacity_factor,
                                   document::Position anchor = {});

LottieValue build_lottie_shape_layer(std::uint64_t ind, std::string_view name, const document::Shape& shape,
                                     std::span<const LottieFrameSample> samples, std::uint64_t frame_count, float k);

LottieArray lottie_shape_items(const document::ShapeGeometry& geometry);
LottieValue lottie_bezier_path(const document::PathSubpath& subpath);
/// Offsets and tinted colours, then offsets and tinted alphas.
LottieArray lottie_gradient_stops(std::span<const document::GradientStop> stops, const document::Color& tint);

LottieArray lottie_rgb_array(const document::Color& color);
LottieArray lottie_point(float x, float y);
/// {"a": 0, "k": value}.
LottieValue lottie_static(LottieValue value);

} // namespace corvane::exporting
