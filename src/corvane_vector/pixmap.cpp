#include "corvane_vector/pixmap.hpp"

#include <tbb/parallel_for.h>

namespace corvane::vector {
namespace {

constexpr std::size_t pixels_per_task = 16'384;

bool is_opaque(std::span<const std::uint8_t> pixels) {
    std::uint8_t alpha = 255;
    for (std::size_t index = 3; index < pixels.size(); index += pixel_bytes) alpha &= pixels[index];
    return alpha == 255;
}

/// Replaces each colour channel by `convert(channel, alpha)`, which must leave opaque pixels as they are.
template <class Convert>
void convert_colors(std::span<std::uint8_t> pixels, Convert convert) {
    const tbb::blocked_range<std::size_t> all(0, pixels.size() / pixel_bytes, pixels_per_task);
    tbb::parallel_for(all, [&](const auto& range) {
        const auto part = pixels.subspan(range.begin() * pixel_bytes, range.size() * pixel_bytes);
        if (is_opaque(part)) return;
        for (std::size_t start = 0; start < part.size(); start += pixel_bytes) {
            const unsigned alpha = part[start + 3];
            if (alpha == 255) continue;
            for (std::uint8_t& channel : part.subspan(start, 3)) {
                channel = static_cast<std::uint8_t>(convert(channel, alpha));
            }
        }
    });
}

} // namespace

Rect PixelRect::to_rect() const {
    return {static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1), static_cast<double>(y1)};
}

bool PixelRect::contains(const PixelRect& other) const {
    return other.is_empty() || (other.x0 >= x0 && other.y0 >= y0 && other.x1 <= x1 && other.y1 <= y1);
}

PixelRect PixelRect::intersected(const PixelRect& other) const {
    const PixelRect common{std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
                           std::min(y1, other.y1)};
    return common.is_empty() ? PixelRect{} : common;
}

PixelRect PixelRect::united(const PixelRect& other) const {
    if (is_empty()) return other;
    if (other.is_empty()) return *this;
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
}

PixelRect PixelRect::under(const Rect& rect) const {
    const Rect common = to_rect().intersected(rect);
    if (rect.is_empty() || common.is_empty()) return {};
    const auto [left, top, right, bottom] = common.rounded_out();
    return {static_cast<std::int64_t>(left), static_cast<std::int64_t>(top), static_cast<std::int64_t>(right),
            static_cast<std::int64_t>(bottom)};
}

Pixmap::Pixmap(const PixelRect& area)
    : area_(area), pixels_(std::make_unique_for_overwrite<std::uint8_t[]>(area.pixel_count() * pixel_bytes)) {}

void copy_pixels(const PixmapView& source, const PixmapView& destination) {
    const PixelRect common = source.area.intersected(destination.area);
    for (std::int64_t y = common.y0; y < common.y1; ++y) {
        std::copy(source.at(common.x0, y), source.at(common.x1, y), destination.at(common.x0, y));
    }
}

void premultiply(std::span<std::uint8_t> pixels) {
    convert_colors(pixels, [](unsigned channel, unsigned alpha) { return (channel * alpha + 127) / 255; });
}

void unpremultiply(std::span<std::uint8_t> pixels) {
    convert_colors(pixels, [](unsigned channel, unsigned alpha) {
        return alpha == 0 ? 0u : std::min(255u, (channel * 255 + alpha / 2) / alpha);
    });
}

} // namespace corvane::vector
