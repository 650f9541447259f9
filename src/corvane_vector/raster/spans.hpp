#pragma once

#include "corvane_vector/outline/coverage.hpp"
#include "corvane_vector/paint.hpp"

#include <array>

// Each function takes spans that are relative to the corner of its target.
namespace corvane::vector {

using PremultipliedPixel = std::array<std::uint8_t, pixel_bytes>;

PremultipliedPixel premultiplied(Color color);

/// Draws `color` over the target.
void blend_spans(std::span<const Span> spans, Color color, const PixmapView& target);

/// Replaces the target by `source`, which stands for the same area, as far as the spans cover it.
void replace_spans(std::span<const Span> spans, const PixmapView& source, const PixmapView& target);

/// Writes coverage times `alpha` into a cleared mask of one byte a pixel.
void write_spans(std::span<const Span> spans, float alpha, std::uint8_t* mask, std::ptrdiff_t stride);

} // namespace corvane::vector
