#include "corvane_renderer/blur/gaussian_blur.hpp"
#include "corvane_renderer/blur/gpu_blur.hpp"
#include "support/gpu_test.hpp"
#include "support/picture.hpp"

namespace corvane::test {
namespace {

using renderer::blur_kernel;
using vector::PixelRect;
using vector::Pixmap;

/// Premultiplied stripes, discs and a ramp of alpha, transparent around its middle.
Pixmap pattern(const PixelRect& area) {
    Pixmap pixels(area);
    for (std::int64_t y = area.y0; y < area.y1; ++y) {
        for (std::int64_t x = area.x0; x < area.x1; ++x) {
            std::uint8_t* pixel = pixels.view().at(x, y);
            const bool inside = x > 20 && x < area.x1 - 20 && y > 15 && y < area.y1 - 15;
            const int alpha = inside ? static_cast<int>(64 + (x * 3) % 192) : 0;
            const int stripe = (x / 7 + y / 5) % 3;
            pixel[0] = static_cast<std::uint8_t>(stripe == 0 ? alpha : alpha / 4);
            pixel[1] = static_cast<std::uint8_t>(stripe == 1 ? alpha : alpha / 3);
            pixel[2] = static_cast<std::uint8_t>(stripe == 2 ? alpha : 0);
            pixel[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return pixels;
}

class BlurTest : public GpuTest {};

TEST_F(BlurTest, TheProcessorAndTheShaderAgree) {
    const PixelRect area{0, 0, 240, 160};
    const Pixmap source = pattern(area);
    renderer::GpuBlur shader(device);
    for (const float radius : {0.0f, 3.0f, 18.0f, 500.0f}) {
        const auto kernel = blur_kernel(radius);
        Pixmap on_processor(area), on_gpu(area);
        renderer::blur_on_processor(source.view(), on_processor.view(), kernel);
        ASSERT_TRUE(shader.blur(source.view(), on_gpu.view(), kernel));
        EXPECT_LE(largest_difference(on_processor.bytes(), on_gpu.bytes()), 2) << radius;
        EXPECT_GT(largest_difference(on_processor.bytes(), source.bytes()), 20) << radius;
    }
}

TEST(Blur, KernelsFollowTheRadius) {
    EXPECT_EQ(blur_kernel(0).sigma, 0.5f);
    EXPECT_EQ(blur_kernel(0).support, 2);
    EXPECT_EQ(blur_kernel(NAN).sigma, 0.5f);
    EXPECT_EQ(blur_kernel(10).support, 15);
    EXPECT_EQ(blur_kernel(64).support, 96);
    EXPECT_EQ(blur_kernel(1000).support, 96);
}

TEST(Blur, EveryInstructionSetGivesTheSamePixels) {
    using renderer::BlurInstructions;
    // Odd sizes, so that rows and columns end in part of a register.
    const Pixmap source = pattern({0, 0, 203, 131});
    for (const float radius : {1.0f, 7.0f, 30.0f, 190.0f}) {
        for (const PixelRect part : {PixelRect{0, 0, 203, 131}, PixelRect{37, 11, 58, 100}, PixelRect{5, 3, 9, 7}}) {
            Pixmap plain(part);
            renderer::blur_on_processor(source.view(), plain.view(), blur_kernel(radius), BlurInstructions::Plain);
            for (const auto instructions : {BlurInstructions::Avx2, BlurInstructions::Avx512}) {
                if (instructions > renderer::widest_blur_instructions()) continue;
                Pixmap wide(part);
                renderer::blur_on_processor(source.view(), wide.view(), blur_kernel(radius), instructions);
                EXPECT_EQ(largest_difference(plain.bytes(), wide.bytes()), 0)
                    << radius << ", " << part.width() << " x " << part.height() << ", " << int(instructions);
            }
        }
    }
}

TEST(Blur, PartsOfABlurMatchTheWhole) {
    const PixelRect area{0, 0, 300, 200};
    const Pixmap source = pattern(area);
    const auto kernel = blur_kernel(40);
    Pixmap whole(area);
    renderer::blur_on_processor(source.view(), whole.view(), kernel);
    Pixmap part({130, 60, 190, 110});
    renderer::blur_on_processor(source.view(), part.view(), kernel);
    Pixmap expected(part.area());
    vector::copy_pixels(whole.view(), expected.view());
    EXPECT_EQ(largest_difference(part.bytes(), expected.bytes()), 0);
}

} // namespace
} // namespace corvane::test
