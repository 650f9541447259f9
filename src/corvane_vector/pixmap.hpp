#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/geometry/rect.hpp"

namespace corvane::vector {

inline constexpr std::size_t pixel_bytes = 4;

/// The whole pixels from (x0, y0) up to, not including, (x1, y1).
struct PixelRect {
    std::int64_t x0 = 0;
    std::int64_t y0 = 0;
    std::int64_t x1 = 0;
    std::int64_t y1 = 0;

    std::int64_t width() const { return x1 - x0; }
    std::int64_t height() const { return y1 - y0; }
    bool is_empty() const { return x1 <= x0 || y1 <= y0; }
    std::size_t pixel_count() const { return is_empty() ? 0 : static_cast<std::size_t>(width() * height()); }
    Rect to_rect() const;

    /// An empty rectangle lies inside every other.
    bool contains(const PixelRect& other) const;
    PixelRect intersected(const PixelRect& other) const;
    /// Ignores an empty rectangle.
    PixelRect united(const PixelRect& other) const;
    PixelRect inflated(std::int64_t dx, std::int64_t dy) const { return {x0 - dx, y0 - dy, x1 + dx, y1 + dy}; }
    /// Those of these pixels that `rect` touches.
    PixelRect under(const Rect& rect) const;

    bool operator==(const PixelRect&) const = default;
};

/// Borrowed premultiplied, sRGB-encoded RGBA8 pixels that stand for `area` of the plane.
struct PixmapView {
    std::uint8_t* pixels = nullptr;
    /// Bytes from one row to the next.
    std::size_t stride = 0;
    PixelRect area;

    static PixmapView packed(std::uint8_t* pixels, const PixelRect& area) {
        return {pixels, static_cast<std::size_t>(area.width()) * pixel_bytes, area};
    }

    std::uint8_t* at(std::int64_t x, std::int64_t y) const {
        return pixels + static_cast<std::size_t>(y - area.y0) * stride +
               static_cast<std::size_t>(x - area.x0) * pixel_bytes;
    }
    std::span<std::uint8_t> row(std::int64_t y) const {
        return {at(area.x0, y), static_cast<std::size_t>(area.width()) * pixel_bytes};
    }
    /// `inner` must lie inside `area`.
    PixmapView part(const PixelRect& inner) const { return {at(inner.x0, inner.y0), stride, inner}; }
};

/// Owns tightly packed pixels, which start out undefined.
class Pixmap {
public:
    Pixmap() = default;
    explicit Pixmap(const PixelRect& area);

    const PixelRect& area() const { return area_; }
    PixmapView view() const { return PixmapView::packed(pixels_.get(), area_); }
    std::span<std::uint8_t> bytes() const { return {pixels_.get(), area_.pixel_count() * pixel_bytes}; }

private:
    PixelRect area_;
    std::unique_ptr<std::uint8_t[]> pixels_;
};

/// Copies the pixels that both views hold.
void copy_pixels(const PixmapView& source, const PixmapView& destination);

/// Convert packed RGBA8 pixels in place, between straight and premultiplied alpha.
void premultiply(std::span<std::uint8_t> pixels);
void unpremultiply(std::span<std::uint8_t> pixels);

} // namespace corvane::vector
