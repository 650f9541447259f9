#include "corvane_three_d/frame_builder.hpp"
#include "corvane_three_d/frame_lights.hpp"

#include <gtest/gtest.h>

namespace corvane::three_d {
namespace {

using document::Light3d;
using document::LightID;
using document::LightKind3d;

document::Project project_with_camera() {
    document::Project project = document::new_project("3D", {{0, 0}, {400, 300}});
    project.camera_3d.enabled = true;
    return project;
}

void add_light(document::Project& project, LightKind3d kind, bool enabled = true, bool casts = true) {
    Light3d light;
    light.kind = kind;
    light.enabled = enabled;
    light.casts_shadows = casts;
    const auto index = project.lights_3d.size();
    project.lights_3d.insert(LightID{Uuid{1, index + 1}}, light);
}

ThreeDFrame build(const document::Project& project) {
    auto text = text_layout::new_text_layout_context(text_layout::SystemFonts::Exclude);
    return build_three_d_frame(project, text, 7);
}

TEST(ShadowLayers, AreHandedOutInLightOrderUntilTheTwelveAreSpent) {
    document::Project project = project_with_camera();
    add_light(project, LightKind3d::Point);
    add_light(project, LightKind3d::Point);
    add_light(project, LightKind3d::Spot);
    add_light(project, LightKind3d::Point, /*enabled=*/false);
    add_light(project, LightKind3d::Ambient);
    const ThreeDFrame frame = build(project);

    ASSERT_EQ(frame.lights.size(), 5u);
    EXPECT_EQ(frame.lights[0].shadow.x, 0);
    EXPECT_EQ(frame.lights[1].shadow.x, 6);
    EXPECT_EQ(frame.lights[2].shadow.x, traced_shadow);
    EXPECT_EQ(frame.lights[3].shadow.x, no_shadow);
    EXPECT_EQ(frame.lights[3].kind_enabled_intensity_range.y, 0);
    EXPECT_EQ(frame.lights[4].shadow.x, no_shadow);
    EXPECT_EQ(frame.shadow_matrices.size(), 12u);
    EXPECT_EQ(frame.shadow_layer_resolutions, std::vector<std::uint32_t>(12, 1024));
}

TEST(FrameStart, ADisabledCameraKeepsOnlyTheCopiesAndTheTextures) {
    document::Project project = project_with_camera();
    project.camera_3d.enabled = false;
    add_light(project, LightKind3d::Point);
    project.textures_3d.push_back({42, document::TextureImageFormat::Png, SharedBytes(std::vector<std::uint8_t>{1})});
    const ThreeDFrame frame = build(project);
    EXPECT_TRUE(frame.lights.empty());
    EXPECT_TRUE(frame.shadow_matrices.empty());
    EXPECT_FALSE(frame.has_draw_data());
    ASSERT_EQ(frame.textures.size(), 1u);
    EXPECT_EQ(frame.textures[0].bytes, project.textures_3d[0].bytes);
    EXPECT_EQ(frame.generation, 7u);
    EXPECT_EQ(frame.frame_size, glm::vec2(400, 300));
}

} // namespace
} // namespace corvane::three_d
