#pragma once

#include "corvane_base/atomic_write.hpp"
#include "corvane_base/environment.hpp"
#include "corvane_image/png_encoder.hpp"

#include <gmock/gmock.h>

#include <array>

namespace corvane::test {

using Pixel = std::array<int, 4>;

/// Rendered RGBA8 pixels, for probing and comparing.
struct Picture {
    Bytes pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    Pixel at(int x, int y) const {
        const std::uint8_t* pixel = &pixels.at((static_cast<std::size_t>(y) * width + x) * 4);
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }
    int alpha_at(int x, int y) const { return at(x, y)[3]; }

    /// Writes `name`.png for a person to look at, if LUMENFOLD_TEST_PICTURES names a folder.
    void keep(const std::string& name) const {
        const auto folder = environment_variable("LUMENFOLD_TEST_PICTURES");
        if (!folder) return;
        const Bytes file = image::encode_png(pixels, {width, height}).value();
        write_file_atomically(std::filesystem::path(*folder) / (name + ".png"), file).value();
    }
};

/// The most that any channel differs; 255 when the sizes do.
inline int largest_difference(ByteSpan first, ByteSpan second) {
    if (first.size() != second.size()) return 255;
    int largest = 0;
    for (const std::uint8_t *a = first.data(), *b = second.data(), *end = a + first.size(); a != end; ++a, ++b) {
        const int difference = *a > *b ? *a - *b : *b - *a;
        if (difference > largest) largest = difference;
    }
    return largest;
}

inline auto is_about(int value, int tolerance = 1) {
    return testing::AllOf(testing::Ge(value - tolerance), testing::Le(value + tolerance));
}

inline auto is_about(Pixel pixel, int tolerance = 1) {
    return testing::ElementsAre(is_about(pixel[0], tolerance), is_about(pixel[1], tolerance),
                                is_about(pixel[2], tolerance), is_about(pixel[3], tolerance));
}

} // namespace corvane::test
