#include "corvane_ui/layout/ui_layout.hpp"
#include "corvane_ui/paint/paint_tree.hpp"
#include "corvane_ui_gpu/ui_renderer.hpp"
#include "script_ui_fixture.hpp"
#include "support/gpu_test.hpp"
#include "support/picture.hpp"

#include <gtest/gtest.h>

namespace corvane::editor::test {
namespace {

constexpr std::uint32_t window_width = 1280;
constexpr std::uint32_t window_height = 720;
/// Pixels per logical pixel, as on a dense display, where small faults show.
constexpr std::uint32_t scale = 2;

/// The shell drawn by the UI renderer over the workspace colour, kept as a picture for a person to judge.
class ShellPicture : public corvane::test::GpuTest {
protected:
    corvane::test::Picture draw(const SmallSnapshot& snapshot) {
        auto commands = render_script_ui(runtime, snapshot);
        EXPECT_TRUE(commands) << commands.error();
        const ui::UiRect window{0, 0, window_width, window_height};
        const auto root = build_frame_root(*commands, window);
        EXPECT_TRUE(root) << root.error();
        auto renderer = ui_gpu::UiRenderer::create(device, gpu::TextureFormat::Rgba8UnormSrgb);
        EXPECT_TRUE(renderer) << renderer.error().message();
        const auto layout = ui::layout_tree(*root, window, renderer->fonts());
        EXPECT_TRUE(layout) << layout.error().message();
        const ui::DrawList list = ui::paint_tree_measured(*layout, {}, ui::dark_paint_theme, renderer->fonts());
        EXPECT_TRUE(renderer->prepare_frame(device, list, window_width, window_height));
        const gpu::Extent size{window_width * scale, window_height * scale};
        const gpu::Texture target =
            device.create_texture({.label = "shell", .size = size, .format = gpu::TextureFormat::Rgba8UnormSrgb});
        gpu::CommandEncoder encoder = device.create_encoder("shell");
        {
            // The workspace colour, 12 of 255 in sRGB, in the linear terms of the clear.
            const double workspace = 0.0037;
            const gpu::ClearColor clear{workspace, workspace, workspace, 1};
            gpu::RenderPass pass =
                encoder.begin_render_pass({.label = "ui", .colors = {{.view = target.view(), .clear = clear}}});
            renderer->record_draw_batches(pass);
        }
        EXPECT_TRUE(device.submit(std::move(encoder)));
        auto texels = device.read_texture(target);
        EXPECT_TRUE(texels) << texels.error();
        return {Bytes(texels->begin(), texels->end()), size.width, size.height};
    }

    ScriptRuntime runtime = loaded_runtime();
};

TEST_F(ShellPicture, DrawsTheChromeAroundAnEmptyCanvas) {
    SmallSnapshot snapshot;
    snapshot.selection_kind = "entity";
    for (const char* mode : {"edit", "animate"}) {
        snapshot.editor_mode = mode;
        const corvane::test::Picture picture = draw(snapshot);
        picture.keep(std::string("script_ui_shell_") + mode);
        // The panels are lighter than the workspace around them; the canvas shows the workspace through.
        const corvane::test::Pixel workspace = picture.at(6, 6);
        EXPECT_NEAR(workspace[0], 12, 1) << mode;
        EXPECT_GT(picture.at(200, 200)[0], workspace[0]) << mode; // The layers panel.
        EXPECT_EQ(picture.at(1280, 600), workspace) << mode;      // The canvas.
    }
}

TEST_F(ShellPicture, DrawsThe3DWorkspaceWithItsOwnTools) {
    SmallSnapshot snapshot;
    snapshot.spatial_view = true;
    snapshot.extra = [](ui_script::TableWriter& state) { state.set("spatial_helpers_visible", true); };
    const corvane::test::Picture picture = draw(snapshot);
    picture.keep("script_ui_shell_spatial");
    // The tools hang 54 below the top, over the canvas, and the inspector panel fills the right column.
    EXPECT_GT(picture.at(1280, 136)[0], picture.at(6, 6)[0]);
    EXPECT_GT(picture.at(2400, 1300)[0], picture.at(6, 6)[0]);
}

} // namespace
} // namespace corvane::editor::test
