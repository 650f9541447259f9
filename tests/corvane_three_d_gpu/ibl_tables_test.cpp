#include "corvane_three_d_gpu/ibl_tables.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

namespace corvane::three_d_gpu {
namespace {

float half_to_float(const std::uint8_t* bytes) {
    _Float16 value;
    std::memcpy(&value, bytes, 2);
    return static_cast<float>(value);
}

EnvironmentImage constant_environment(std::uint32_t width, std::uint32_t height, glm::vec3 color) {
    EnvironmentImage image{width, height, {}};
    for (std::uint32_t i = 0; i < width * height; ++i) image.rgb.insert(image.rgb.end(), {color.r, color.g, color.b});
    return image;
}

TEST(IntegratedBrdf, HoldsScaleAndBiasWithinOneForEveryTexel) {
    const auto table = build_integrated_brdf_lut();
    ASSERT_EQ(table.size(), 65536u);
    for (std::size_t i = 0; i < table.size(); i += 2) {
        const float value = half_to_float(table.data() + i);
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
    // Smooth and seen head-on, nearly all light is reflected: scale + bias close to 1 and bias small.
    const std::uint8_t* smooth_head_on = table.data() + (0 * 128 + 127) * 4;
    EXPECT_NEAR(half_to_float(smooth_head_on) + half_to_float(smooth_head_on + 2), 1.0f, 0.05f);
    EXPECT_LT(half_to_float(smooth_head_on + 2), 0.05f);
    // Rough and grazing loses much of it.
    const std::uint8_t* rough_grazing = table.data() + (127 * 128 + 0) * 4;
    EXPECT_LT(half_to_float(rough_grazing) + half_to_float(rough_grazing + 2), 0.7f);
    EXPECT_EQ(build_integrated_brdf_lut().data(), table.data()) << "computed once per process";
}

TEST(EnvironmentSampling, InterpolatesAcrossTheSeam) {
    EnvironmentImage image{4, 1, std::vector<float>(12, 0.0f)};
    image.rgb[9] = 4.0f; // the last column
    image.rgb[0] = 2.0f; // the first column
    // φ = −π is the left edge: halfway between the last and the first column.
    EXPECT_NEAR(sample_environment_bilinear(image, {-1.0f, 0.0f, -0.0f}).r, 3.0f, 1e-4f);
    // A column centre reads that column alone.
    EXPECT_NEAR(sample_environment_bilinear(image, {-std::cos(0.25f * std::numbers::pi_v<float>), 0.0f,
                                                    -std::sin(0.25f * std::numbers::pi_v<float>)})
                    .r,
                2.0f, 1e-3f);
}

TEST(EnvironmentMips, CountsLevelsFromTheLongerSide) {
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        std::size_t levels;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{2, 1, 2}, Case{8, 4, 4}, Case{3, 5, 3}}) {
        const auto mips = build_environment_mips(constant_environment(c.width, c.height, {1, 1, 1}));
        ASSERT_EQ(mips.size(), c.levels) << c.width << "x" << c.height;
        EXPECT_EQ(mips.back().width, std::max(c.width >> (c.levels - 1), 1u));
        for (const HalfFloatLevel& level : mips)
            EXPECT_EQ(level.bytes.size(), std::size_t{level.width} * level.height * 8);
    }
}

TEST(EnvironmentMips, KeepAConstantEnvironmentConstantAtEveryRoughness) {
    const auto mips = build_environment_mips(constant_environment(16, 8, {0.5f, 2.0f, 3.0f}));
    ASSERT_EQ(mips.size(), 5u);
    for (const HalfFloatLevel& level : mips) {
        for (std::size_t texel = 0; texel < std::size_t{level.width} * level.height; ++texel) {
            const std::uint8_t* at = level.bytes.data() + texel * 8;
            ASSERT_NEAR(half_to_float(at), 0.5f, 0.01f);
            ASSERT_NEAR(half_to_float(at + 2), 2.0f, 0.01f);
            ASSERT_NEAR(half_to_float(at + 4), 3.0f, 0.01f);
            ASSERT_EQ(half_to_float(at + 6), 1.0f);
        }
    }
}

TEST(EnvironmentIrradiance, IsTheMeanRadianceWithoutAFactorOfPi) {
    const HalfFloatLevel irradiance = build_environment_irradiance(constant_environment(32, 16, {1.5f, 0.25f, 0}));
    ASSERT_EQ(irradiance.bytes.size(), 16384u);
    for (std::size_t texel = 0; texel < 64 * 32; ++texel) {
        ASSERT_NEAR(half_to_float(irradiance.bytes.data() + texel * 8), 1.5f, 0.01f);
        ASSERT_NEAR(half_to_float(irradiance.bytes.data() + texel * 8 + 2), 0.25f, 0.01f);
    }
}

TEST(EnvironmentIrradiance, StoresNegativeAndMissingLightAsBlack) {
    EnvironmentImage image = constant_environment(8, 4, {-1.0f, 0, 0});
    image.rgb[1] = std::numeric_limits<float>::quiet_NaN();
    const HalfFloatLevel level0 = build_environment_mips(image).front();
    EXPECT_EQ(half_to_float(level0.bytes.data()), 0.0f);
    EXPECT_EQ(half_to_float(level0.bytes.data() + 2), 0.0f);
}

} // namespace
} // namespace corvane::three_d_gpu
