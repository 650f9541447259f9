#include "corvane_editor/state/script_error_label.hpp"
#include "corvane_ui/layout/ui_layout.hpp"
#include "corvane_ui/paint/paint_tree.hpp"
#include "corvane_ui_gpu/ui_renderer.hpp"
#include "support/gpu_test.hpp"
#include "support/picture.hpp"

#include <gtest/gtest.h>

namespace corvane::editor::test {
namespace {

constexpr std::uint32_t window_width = 800;
constexpr std::uint32_t window_height = 400;

class ScriptErrorLabel : public corvane::test::GpuTest {
protected:
    corvane::test::Picture draw(ui::ViewNode label) {
        ui::ViewNode root{.kind = ui::Overlay{}};
        root.children.push_back(std::move(label));
        auto renderer = ui_gpu::UiRenderer::create(device, gpu::TextureFormat::Rgba8UnormSrgb);
        EXPECT_TRUE(renderer) << renderer.error().message();
        const ui::UiRect window{0, 0, window_width, window_height};
        const auto layout = ui::layout_tree(root, window, renderer->fonts());
        EXPECT_TRUE(layout) << layout.error().message();
        const ui::DrawList list = ui::paint_tree_measured(*layout, {}, ui::dark_paint_theme, renderer->fonts());
        EXPECT_TRUE(renderer->prepare_frame(device, list, window_width, window_height));
        const gpu::Texture target = device.create_texture(
            {.label = "label", .size = {window_width, window_height}, .format = gpu::TextureFormat::Rgba8UnormSrgb});
        gpu::CommandEncoder encoder = device.create_encoder("label");
        {
            const gpu::ClearColor black{0, 0, 0, 1};
            gpu::RenderPass pass =
                encoder.begin_render_pass({.label = "ui", .colors = {{.view = target.view(), .clear = black}}});
            renderer->record_draw_batches(pass);
        }
        EXPECT_TRUE(device.submit(std::move(encoder)));
        auto texels = device.read_texture(target);
        EXPECT_TRUE(texels) << texels.error();
        return {Bytes(texels->begin(), texels->end()), window_width, window_height};
    }
};

bool is_label_background(const corvane::test::Pixel& pixel) {
    return pixel[0] > 90 && pixel[0] < 200 && pixel[1] < 60 && pixel[2] < 60;
}

TEST_F(ScriptErrorLabel, SitsAtTheBottomLeftAndKeepsToItsFrame) {
    const std::string long_message =
        "embedded/toolbar/properties.lua:412: attempt to index a nil value (field 'selection') " +
        std::string(600, 'x');
    const corvane::test::Picture picture = draw(new_script_error_label(long_message));
    picture.keep("script_error_label");
    // Inside the border, clear of the text, near the label's corners: 12 right of the window's edge, 12 above it.
    EXPECT_TRUE(is_label_background(picture.at(16, window_height - 16)));
    EXPECT_FALSE(is_label_background(picture.at(4, window_height - 4))) << "the offset leaves a margin";
    EXPECT_FALSE(is_label_background(picture.at(12 + 530, window_height - 20))) << "at most 520 wide";
    EXPECT_FALSE(is_label_background(picture.at(20, window_height - 12 - 170))) << "at most 160 high";
    EXPECT_FALSE(is_label_background(picture.at(window_width / 2, 20)));
    draw(new_script_error_label("properties.lua:12: boom")).keep("script_error_label_short");
}

} // namespace
} // namespace corvane::editor::test
