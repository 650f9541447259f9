#include "corvane_three_d_gpu/guarded_target.hpp"
#include "corvane_three_d_gpu/pass_chain.hpp"

#include <gtest/gtest.h>

namespace corvane::three_d_gpu {
namespace {

using renderer::RenderRegion;

document::RenderSettings3d quiet_settings() {
    document::RenderSettings3d settings;
    settings.bloom_enabled = false;
    return settings;
}

TEST(GuardWidth, TakesTheWidestReachOfTheEffectsInUse) {
    struct Case {
        const char* name;
        void (*change)(document::RenderSettings3d&);
        std::uint32_t refraction;
        std::uint32_t guard;
    };
    const Case cases[] = {
        {"nothing reaches far", [](document::RenderSettings3d&) {}, 0, 10},
        {"bloom of 12", [](document::RenderSettings3d& s) { s.bloom_enabled = true; }, 0, 14},
        {"bloom without intensity",
         [](document::RenderSettings3d& s) {
             s.bloom_enabled = true;
             s.bloom_intensity = 0;
         },
         0, 10},
        {"reflections", [](document::RenderSettings3d& s) { s.screen_space_reflections = true; }, 0, 66},
        {"odd depth of field",
         [](document::RenderSettings3d& s) {
             s.depth_of_field_enabled = true;
             s.depth_of_field_radius = 20.5f;
         },
         0, 24},
        {"pixel size", [](document::RenderSettings3d& s) { s.pixel_size = 13; }, 0, 16},
        {"refraction", [](document::RenderSettings3d&) {}, 31, 32},
    };
    for (const Case& c : cases) {
        document::RenderSettings3d settings = quiet_settings();
        c.change(settings);
        EXPECT_EQ(guard_width(settings, c.refraction), c.guard) << c.name;
    }
}

TEST(GuardedTarget, GrowsInsideTheRasterToEvenEdges) {
    const RenderRegion middle{{1000, 800}, {301, 200}, {100, 101}};
    EXPECT_EQ(guarded_target(middle, 10, 16384), (GuardedTarget{290, 190, 122, 122}));
    // Touching the raster's edges leaves no guard on those sides.
    const RenderRegion corner{{1000, 800}, {0, 700}, {100, 100}};
    EXPECT_EQ(guarded_target(corner, 10, 16384), (GuardedTarget{0, 690, 110, 110}));
    EXPECT_EQ(guarded_target(RenderRegion::whole({640, 360}), 66, 16384), (GuardedTarget{0, 0, 640, 360}));
    // Beyond the device's limit the guard after the region goes first.
    EXPECT_EQ(guarded_target(middle, 10, 115), (GuardedTarget{290, 190, 115, 115}));
}

TEST(CameraBasis, RefusesACameraWithoutADirection) {
    three_d::FrameCamera camera;
    camera.target = camera.position;
    const auto basis = camera_basis(camera);
    ASSERT_FALSE(basis);
    EXPECT_EQ(renderer::format_render_error(basis.error()), "render failed: 3D camera position and target must differ");
}

TEST(CameraBasis, LooksStraightDownWithRightFromTheXAxis) {
    three_d::FrameCamera camera;
    camera.position = {0, -500, 0};
    camera.target = {0, 0, 0};
    const auto basis = camera_basis(camera);
    ASSERT_TRUE(basis);
    EXPECT_NEAR(std::abs(basis->right.z), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::dot(basis->down, basis->forward), 0.0f, 1e-6f);

    three_d::FrameCamera level;
    const auto along_minus_z = camera_basis(level);
    ASSERT_TRUE(along_minus_z);
    EXPECT_EQ(along_minus_z->right, glm::vec3(1, 0, 0));
    EXPECT_EQ(along_minus_z->down, glm::vec3(0, 1, 0));
}

} // namespace
} // namespace corvane::three_d_gpu
