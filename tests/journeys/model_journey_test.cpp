#include "corvane_image/decode.hpp"
#include "journey.hpp"
#include "support/cube_model.hpp"

#include <gmock/gmock.h>

#include <cstring>
#include <set>

namespace corvane::journeys {
namespace {

std::size_t distinct_colours(const image::RgbaImage& picture) {
    std::set<std::uint32_t> colours;
    for (std::size_t at = 0; at + 3 < picture.pixels.size(); at += 4) {
        std::uint32_t colour = 0;
        std::memcpy(&colour, &picture.pixels[at], 4);
        colours.insert(colour);
    }
    return colours.size();
}

// A model imported from a GLB file is lit, looked at from another side in the 3D view, and exported as a path-traced
// picture.
TEST(ModelJourney, AnImportedModelIsLitOrbitedAndExportedRayTraced) {
    Journey journey;
    const std::filesystem::path model = journey.home / "cube.glb";
    write_file_atomically(model, test::cube_glb()).value();
    journey.click_label("New project");
    journey.click_label("Create");
    const document::ProjectID project_id = journey.scene().projects.keys().front();
    const auto project = [&]() -> const document::Project& { return *journey.scene().projects.find(project_id); };

    journey.platform->files.push_back(model);
    journey.click_label("Add 3D");
    journey.click_label("Import glTF / GLB");
    ASSERT_THAT(journey.platform->errors, testing::IsEmpty()) << journey.platform->errors.front().message;
    ASSERT_EQ(project().meshes_3d.size(), 1u);
    EXPECT_EQ(project().entities_3d.size(), 1u);
    journey.click_label("Add 3D");
    journey.click_label("Point Light");
    ASSERT_EQ(project().lights_3d.size(), 1u);

    // The project's 3D button, at the right of its title over the frame, opens the 3D view, and a middle-button drag
    // turns the camera about the scene.
    journey.frame();
    const shell::CanvasView& view = journey.last().canvas_views.at(0);
    journey.click_at({view.rect.x1 - 30, view.rect.y0 - 14});
    ASSERT_TRUE(journey.app.editor.canvas.spatial_view) << "the 3D button did not open the 3D view";
    const document::Camera3d camera = journey.app.editor.canvas.spatial_view->camera;
    const ui::UiVec2 middle{journey.viewport.x / 2, journey.viewport.y / 2};
    journey.drag(middle, {middle.x + 160, middle.y + 40}, ui::PointerButtonKind::Middle);
    ASSERT_TRUE(journey.app.editor.canvas.spatial_view);
    EXPECT_NE(journey.app.editor.canvas.spatial_view->camera.position, camera.position) << "the drag did not orbit";
    journey.click_label("Exit 3D View");

    journey.click_label(project().name);
    journey.click_label("Export selected project");
    journey.click_label("PNG");
    journey.click_label("1x");
    journey.click_label("Ray traced rendering");
    journey.enter_value("export.width", "192");
    journey.enter_value("export.height", "108");
    journey.enter_value("export.ray_samples", "2");
    journey.enter_value("export.ray_bounces", "2");
    ASSERT_EQ(journey.export_to("Export...", "traced").state, editor::ExportState::Finished)
        << journey.app.editor.export_status.message;
    const auto picture = image::decode_rgba(bytes_of(journey.home.read("traced.png")), image::Format::Png);
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ(picture->size.width, 192u);
    EXPECT_GT(distinct_colours(*picture), 8u) << "the lit cube shades the picture";
    EXPECT_THAT(journey.platform->errors, testing::IsEmpty());
}

} // namespace
} // namespace corvane::journeys
