#include "corvane_gpu/surface.hpp"
#include "support/gpu_test.hpp"
#include "window_test.hpp"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace corvane::window {
namespace {

class Presentation : public WindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTest::SetUp());
        auto options = test::validated_device_options();
        options.window = window->native();
        device = gpu::Device::create(options).value();
        surface = gpu::Surface::create(device, window->native(), window->physical_size()).value();
    }

    gpu::Extent present(gpu::ClearColor color) {
        const gpu::TextureView frame = surface.acquire().value().view;
        gpu::CommandEncoder encoder = device.create_encoder("frame");
        (void)encoder.begin_render_pass({.colors = {{frame, color}}});
        EXPECT_TRUE(device.submit(std::move(encoder)));
        surface.present();
        return frame.size();
    }

    QColor on_screen(int x, int y) const {
        return QGuiApplication::primaryScreen()->grabWindow(window_id(), x, y, 1, 1).toImage().pixelColor(0, 0);
    }

    void resize_to(gpu::Extent asked, gpu::Extent granted) {
        xdotool(fmt::format("windowsize {} {} {}", window_id(), asked.width, asked.height));
        run_until([&] { return !all<Resized>().empty() && all<Resized>().back().size == granted; });
    }

    gpu::Device device;
    gpu::Surface surface;
};

TEST_F(Presentation, FramesReachTheScreenInSrgbAndFollowResizing) {
    for (int frame = 0; frame < 8; ++frame) EXPECT_EQ(present({1, 0.2159f, 0, 1}), (gpu::Extent{400, 300}));
    run_until([&] { return on_screen(399, 299) == QColor(255, 128, 0); });

    resize_to({640, 480}, {640, 480});
    surface.resize({640, 480});
    EXPECT_EQ(present({0, 0, 1, 1}), (gpu::Extent{640, 480}));
    run_until([&] { return on_screen(639, 479) == QColor(0, 0, 255); });
}

TEST_F(Presentation, ASurfaceThatWasNotToldOfAResizeGoesOn) {
    present({1, 0, 0, 1});
    resize_to({50, 50}, {200, 100});
    for (int frame = 0; frame < 3; ++frame) present({0, 1, 0, 1});
    run_until([&] { return on_screen(199, 99) == QColor(0, 255, 0); });
}

TEST_F(Presentation, AFrameMayBeAbandoned) {
    const gpu::SurfaceImage first = surface.acquire().value();
    const gpu::SurfaceImage again = surface.acquire().value();
    EXPECT_EQ(again.view, first.view);
    EXPECT_EQ(again.slot, first.slot);
}

TEST_F(Presentation, AnImageKeepsTheFrameItShowedUntilTheWindowIsResized) {
    // Each image cleared to a colour of its own, once it has been shown as new.
    const std::array<QColor, 4> colors{QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0)};
    std::vector<bool> seen;
    for (int frame = 0; frame < 8; ++frame) {
        const gpu::SurfaceImage image = surface.acquire().value();
        ASSERT_LT(image.slot, colors.size());
        if (seen.size() <= image.slot) seen.resize(image.slot + 1);
        EXPECT_EQ(image.kept, seen[image.slot]) << "frame " << frame;
        seen[image.slot] = true;
        const QColor color = colors[image.slot];
        gpu::CommandEncoder encoder = device.create_encoder("frame");
        (void)encoder.begin_render_pass(
            {.colors = {
                 {image.view, gpu::ClearColor{static_cast<float>(color.redF()), static_cast<float>(color.greenF()),
                                              static_cast<float>(color.blueF()), 1}}}});
        EXPECT_TRUE(device.submit(std::move(encoder)));
        surface.present();
    }
    // Shown again with nothing drawn into it, an image shows what it held.
    const gpu::SurfaceImage image = surface.acquire().value();
    EXPECT_TRUE(image.kept);
    surface.present();
    run_until([&] { return on_screen(399, 299) == colors[image.slot]; });

    resize_to({640, 480}, {640, 480});
    surface.resize({640, 480});
    EXPECT_FALSE(surface.acquire().value().kept);
}

} // namespace
} // namespace corvane::window
