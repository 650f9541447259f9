#include "corvane_vector/raster/spans.hpp"

#include <bit>
#include <cstring>

namespace corvane::vector {
namespace {

/// Four pixels, as the compiler's portable vector types.
using FourWords = std::uint32_t __attribute__((vector_size(16)));
using ChannelPairs = std::uint16_t __attribute__((vector_size(16)));

/// Every channel times `factor` / 255, rounded; alternate channels are widened in place.
std::uint32_t scaled(std::uint32_t pixel, std::uint32_t factor) {
    constexpr std::uint32_t alternate = 0x00ff'00ff;
    const auto scale = [&](std::uint32_t channels) {
        const std::uint32_t product = channels * factor + 0x0080'0080;
        return (product + (product >> 8 & alternate)) >> 8 & alternate;
    };
    return scale(pixel & alternate) | scale(pixel >> 8 & alternate) << 8;
}

FourWords scaled(FourWords pixels, std::uint32_t factor) {
    const auto scale = [&](ChannelPairs channels) {
        const ChannelPairs product = channels * static_cast<std::uint16_t>(factor) + 0x80;
        return (product + (product >> 8)) >> 8;
    };
    const auto pairs = std::bit_cast<ChannelPairs>(pixels);
    return std::bit_cast<FourWords>(scale(pairs & 0xff) | scale(pairs >> 8) << 8);
}

template <class Pixels>
Pixels load(const std::uint8_t* bytes) {
    Pixels pixels;
    std::memcpy(&pixels, bytes, sizeof pixels);
    return pixels;
}

template <class Pixels>
void store(std::uint8_t* bytes, Pixels pixels) {
    std::memcpy(bytes, &pixels, sizeof pixels);
}

std::uint8_t* start_of(const Span& span, const PixmapView& view) {
    return view.at(view.area.x0 + span.column, view.area.y0 + span.row);
}

std::uint8_t to_byte(float unit) { return static_cast<std::uint8_t>(unit * 255 + 0.5f); }

} // namespace

PremultipliedPixel premultiplied(Color color) {
    const float alpha = unit_clamp(color.a);
    return {to_byte(unit_clamp(color.r) * alpha), to_byte(unit_clamp(color.g) * alpha),
            to_byte(unit_clamp(color.b) * alpha), to_byte(alpha)};
}

void blend_spans(std::span<const Span> spans, Color color, const PixmapView& target) {
    const auto full = std::bit_cast<std::uint32_t>(premultiplied(color));
    const PixmapView view = target;
    for (const Span span : spans) {
        const std::uint32_t source = scaled(full, span.coverage);
        const std::uint32_t kept = 255u - std::bit_cast<PremultipliedPixel>(source).back();
        std::uint8_t* pixel = start_of(span, view);
        std::int32_t left = span.length;
        for (; left >= 4; left -= 4, pixel += sizeof(FourWords))
            store(pixel, source + scaled(load<FourWords>(pixel), kept));
        for (; left > 0; --left, pixel += pixel_bytes) store(pixel, source + scaled(load<std::uint32_t>(pixel), kept));
    }
}

void replace_spans(std::span<const Span> spans, const PixmapView& source, const PixmapView& target) {
    for (const Span span : spans) {
        const std::uint8_t* from = start_of(span, source);
        std::uint8_t* to = start_of(span, target);
        const std::size_t count = static_cast<std::size_t>(span.length) * pixel_bytes;
        if (span.coverage == 255) {
            std::memcpy(to, from, count);
            continue;
        }
        for (std::size_t index = 0; index < count; ++index) {
            to[index] = static_cast<std::uint8_t>(
                (from[index] * span.coverage + to[index] * (255 - span.coverage) + 127) / 255);
        }
    }
}

void write_spans(std::span<const Span> spans, float alpha, std::uint8_t* mask, std::ptrdiff_t stride) {
    for (const Span span : spans) {
        std::fill_n(mask + span.row * stride + span.column, span.length,
                    static_cast<std::uint8_t>(span.coverage * alpha + 0.5f));
    }
}

} // namespace corvane::vector
