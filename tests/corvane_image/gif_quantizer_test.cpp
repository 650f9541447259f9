#include "corvane_image/gif_quantizer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace corvane::image {
namespace {

using Colour = std::array<std::uint8_t, 3>;

Colour colour_at(const Bytes& pixels, std::size_t i) { return {pixels[4 * i], pixels[4 * i + 1], pixels[4 * i + 2]}; }

int distance(const Colour& a, const Colour& b) {
    int sum = 0;
    for (int c = 0; c < 3; ++c) sum += (a[c] - b[c]) * (a[c] - b[c]);
    return sum;
}

// A soft horizontal ramp through 256 colours, with a thin red bar on it: at every speed the GIF keeps fine steps and
// the bar, far from every other colour and a small part of the frame, keeps its own.
TEST(QuantizeFrame, KeepsGradientsInFineStepsAndSmallMarksExact) {
    const ImageSize size{512, 32};
    Bytes pixels;
    for (std::uint32_t y = 0; y < size.height; ++y) {
        for (std::uint32_t x = 0; x < size.width; ++x) {
            const bool mark = x >= 300 && x < 332 && y >= 10 && y < 12;
            const auto level = static_cast<std::uint8_t>(x / 2);
            const Colour colour = mark ? Colour{255, 0, 0} : Colour{level, static_cast<std::uint8_t>(255 - level), 96};
            pixels.insert(pixels.end(), colour.begin(), colour.end());
            pixels.push_back(255);
        }
    }
    for (const int speed : {best_gif_quantizer, 10, fastest_gif_quantizer}) {
        SCOPED_TRACE(speed);
        const QuantizedFrame frame = quantize_frame(pixels, size, speed);
        ASSERT_LE(frame.palette.size(), 256u);
        EXPECT_FALSE(frame.transparent);
        std::set<Colour> shown;
        int largest_error = 0;
        for (std::size_t i = 0; i < size.pixel_count(); ++i) {
            const Colour& colour = frame.palette[frame.indices[i]];
            shown.insert(colour);
            const Colour rendered = colour_at(pixels, i);
            for (int c = 0; c < 3; ++c) largest_error = std::max(largest_error, std::abs(colour[c] - rendered[c]));
            if (rendered == Colour{255, 0, 0}) {
                EXPECT_EQ(colour, rendered) << "pixel " << i;
            }
        }
        EXPECT_GE(shown.size(), 240u);
        EXPECT_LE(largest_error, 2);
    }
}

// Far more colours than entries, and transparent pixels among them: each pixel takes an entry nearest to its own
// colour, whichever row meets that colour first.
TEST(QuantizeFrame, MapsEveryPixelToItsNearestEntry) {
    const ImageSize size{256, 256};
    Bytes pixels;
    for (std::uint32_t y = 0; y < size.height; ++y) {
        for (std::uint32_t x = 0; x < size.width; ++x) {
            pixels.insert(pixels.end(),
                          {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                           static_cast<std::uint8_t>((x * y) >> 8), x % 17 == 0 ? std::uint8_t{0} : std::uint8_t{200}});
        }
    }
    const QuantizedFrame frame = quantize_frame(pixels, size, 10);
    ASSERT_EQ(frame.palette.size(), 256u);
    ASSERT_EQ(frame.transparent, 255);
    std::uint64_t error_sum = 0;
    std::size_t opaque = 0;
    for (std::size_t i = 0; i < size.pixel_count(); ++i) {
        if (pixels[4 * i + 3] == 0) {
            ASSERT_EQ(frame.indices[i], *frame.transparent) << "pixel " << i;
            continue;
        }
        const Colour colour = colour_at(pixels, i);
        ASSERT_NE(frame.indices[i], *frame.transparent) << "pixel " << i;
        int nearest = distance(frame.palette[0], colour);
        for (std::size_t entry = 0; entry < 255; ++entry) {
            nearest = std::min(nearest, distance(frame.palette[entry], colour));
        }
        const int taken = distance(frame.palette[frame.indices[i]], colour);
        ASSERT_EQ(taken, nearest) << "pixel " << i;
        error_sum += static_cast<std::uint64_t>(taken);
        ++opaque;
    }
    // 255 entries over a surface of 256 x 256 colours leave each a patch of about 16 x 16.
    EXPECT_LT(static_cast<double>(error_sum) / static_cast<double>(opaque), 10.0 * 10.0);
}

} // namespace
} // namespace corvane::image
