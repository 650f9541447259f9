#include "corvane_ui/layout/ui_layout.hpp"
#include "corvane_ui/paint/paint_tree.hpp"
#include "ui_drawing.hpp"

#include <gmock/gmock.h>

namespace corvane::ui_gpu {
namespace {

/// The box around every pixel whose green channel shows ink on black.
ui::UiRect ink_box(const test::Picture& picture, ui::UiRect area) {
    ui::UiRect box{1e9f, 1e9f, -1e9f, -1e9f};
    for (int y = static_cast<int>(area.y0); y < static_cast<int>(area.y1); ++y) {
        for (int x = static_cast<int>(area.x0); x < static_cast<int>(area.x1); ++x) {
            if (picture.at(x, y)[1] < 128) continue;
            box = {std::min(box.x0, static_cast<float>(x)), std::min(box.y0, static_cast<float>(y)),
                   std::max(box.x1, x + 1.0f), std::max(box.y1, y + 1.0f)};
        }
    }
    return box;
}

class PaintedTree : public UiDrawing {
protected:
    /// Lays out `root` in a window of `size`, paints it in the dark theme and draws it on black.
    test::Picture paint_and_draw(const ui::ViewNode& root, ui::UiVec2 size) {
        const auto layout = ui::layout_tree(root, {0, 0, size.x, size.y}, renderer->fonts());
        EXPECT_TRUE(layout);
        ui::UiPaintTheme theme = ui::dark_paint_theme;
        theme.control_fill = theme.border_color = ui::transparent;
        const ui::DrawList list = ui::paint_tree_measured(*layout, {}, theme, renderer->fonts());
        return draw(list, static_cast<std::uint32_t>(size.x), static_cast<std::uint32_t>(size.y));
    }
};

TEST_F(PaintedTree, ButtonCaptionsAndIconsSitInTheMiddle) {
    ui::ViewNode caption = ui::new_button_node(ui::WidgetId::named("export"), {}, "Export");
    caption.style.width = 120;
    caption.style.height = 30;
    const ui::UiRect text =
        ink_box(paint_and_draw(ui::ViewNode{.kind = ui::Column{}, .children = {caption}}, {200, 40}), {0, 0, 120, 30});
    EXPECT_NEAR((text.x0 + text.x1) / 2, 60, 1.5);
    // The caption has no descender, so its ink sits a little above the middle of its line.
    EXPECT_NEAR((text.y0 + text.y1) / 2, 15, 2.5);

    const std::string plus = "\xee\x8f\x94";
    EXPECT_EQ(renderer->fonts().choose(0xe3d4, true).slot, FontSlot::Icons);
    ui::ViewNode icon = ui::new_button_node(ui::WidgetId::named("add"), plus, {});
    icon.style.width = icon.style.height = 30;
    const test::Picture picture = paint_and_draw(ui::ViewNode{.kind = ui::Column{}, .children = {icon}}, {40, 40});
    picture.keep("ui_gpu_icon_button");
    const ui::UiRect cross = ink_box(picture, {0, 0, 30, 30});
    EXPECT_NEAR((cross.x0 + cross.x1) / 2, 15, 1);
    EXPECT_NEAR((cross.y0 + cross.y1) / 2, 15, 1);
    EXPECT_GT(cross.width(), 10);
    // A plus, not the box of a missing glyph: its middle is inked and the corners of its box are not.
    EXPECT_GT(picture.at(15, 15)[1], 200);
    EXPECT_LT(picture.at(static_cast<int>(cross.x0) + 1, static_cast<int>(cross.y0) + 1)[1], 64);
}

} // namespace
} // namespace corvane::ui_gpu
