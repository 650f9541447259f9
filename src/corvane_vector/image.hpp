#pragma once

#include "corvane_vector/pixmap.hpp"

namespace corvane::vector {

/// Both enlarge bilinearly. To reduce, `Medium` samples the nearest halving and `High` averages exact areas.
enum class ImageQuality : std::uint8_t { Medium, High };

/// An immutable picture, shared by its copies and safe to draw from several threads.
class Image {
public:
    /// Takes straight-alpha RGBA8 rows without gaps. The size must not be zero.
    Image(ByteSpan pixels, std::uint32_t width, std::uint32_t height);

    /// From (0, 0) to the width and height.
    const PixelRect& area() const;
    /// The picture with both sides halved `halvings` times, rounding up; made on first use. Not to be written to.
    PixmapView reduced(int halvings) const;

private:
    struct Levels;
    std::shared_ptr<Levels> levels_;
};

} // namespace corvane::vector
