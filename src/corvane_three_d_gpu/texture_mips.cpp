#include "corvane_three_d_gpu/texture_mips.hpp"

#include "corvane_base/numeric.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane::three_d_gpu {
namespace {

std::array<float, 256> srgb_decoding_table() {
    std::array<float, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const float c = static_cast<float>(i) / 255.0f;
        table[i] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    }
    return table;
}

std::uint8_t encode_srgb(float linear) {
    const float x = std::clamp(linear, 0.0f, 1.0f);
    const float encoded = x <= 0.0031308f ? 12.92f * x : 1.055f * std::pow(x, 1.0f / 2.4f) - 0.055f;
    return std::clamp(round_to<int>(255.0f * encoded), 0, 255);
}

/// The four texels below texel (x, y) of the next level, clamped to the level's size.
template <typename Reduce>
Rgba8Level halve(const Rgba8Level& level, Reduce reduce) {
    Rgba8Level next{std::max(level.width / 2, 1u), std::max(level.height / 2, 1u), {}};
    next.bytes.resize(std::size_t{next.width} * next.height * 4);
    for (std::uint32_t y = 0; y < next.height; ++y) {
        for (std::uint32_t x = 0; x < next.width; ++x) {
            std::array<const std::uint8_t*, 4> texels{};
            const std::array<std::uint32_t, 4> xs{2 * x, 2 * x + 1, 2 * x, 2 * x + 1};
            const std::array<std::uint32_t, 4> ys{2 * y, 2 * y, 2 * y + 1, 2 * y + 1};
            for (std::size_t i = 0; i < 4; ++i) {
                const std::uint32_t column = std::min(xs[i], level.width - 1);
                const std::uint32_t row = std::min(ys[i], level.height - 1);
                texels[i] = level.bytes.data() + (std::size_t{row} * level.width + column) * 4;
            }
            reduce(texels, next.bytes.data() + (std::size_t{y} * next.width + x) * 4);
        }
    }
    return next;
}

void mean_color(const std::array<const std::uint8_t*, 4>& texels, std::uint8_t* out) {
    static const std::array<float, 256> linear = srgb_decoding_table();
    float alpha_sum = 0.0f;
    std::array<float, 3> weighted{};
    for (const std::uint8_t* texel : texels) {
        const float alpha = static_cast<float>(texel[3]) / 255.0f;
        alpha_sum += alpha;
        for (std::size_t c = 0; c < 3; ++c) weighted[c] += linear[texel[c]] * alpha;
    }
    for (std::size_t c = 0; c < 3; ++c) {
        out[c] = alpha_sum > 1.1920929e-7f ? encode_srgb(std::clamp(weighted[c] / alpha_sum, 0.0f, 1.0f)) : 0;
    }
    out[3] = static_cast<std::uint8_t>(std::clamp(round_to<int>(255.0f * alpha_sum / 4.0f), 0, 255));
}

void mean_bytes(const std::array<const std::uint8_t*, 4>& texels, std::uint8_t* out) {
    for (std::size_t c = 0; c < 4; ++c) {
        out[c] = static_cast<std::uint8_t>((texels[0][c] + texels[1][c] + texels[2][c] + texels[3][c] + 2) >> 2);
    }
}

} // namespace

MaterialMips build_material_mips(const image::RgbaImage& image) {
    Rgba8Level first{image.size.width, image.size.height,
                     std::vector<std::uint8_t>(image.pixels.begin(), image.pixels.end())};
    MaterialMips mips{{first}, {std::move(first)}};
    while (mips.color.back().width >= 2 || mips.color.back().height >= 2) {
        mips.color.push_back(halve(mips.color.back(), mean_color));
        mips.data.push_back(halve(mips.data.back(), mean_bytes));
    }
    return mips;
}

} // namespace corvane::three_d_gpu
