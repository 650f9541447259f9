#include "ui_drawing.hpp"

#include <gmock/gmock.h>

namespace corvane::ui_gpu {
namespace {

using test::is_about;
using test::Picture;

class Drawing : public UiDrawing {
protected:
    /// How many pixels of a row have any ink on a black background.
    static int inked_in_row(const Picture& picture, int y, int x0, int x1) {
        int count = 0;
        for (int x = x0; x < x1; ++x) count += picture.at(x, y)[1] > 8;
        return count;
    }
};

TEST_F(Drawing, ShapesAreFilledInSrgbWithBordersInsideAndShadowsOutside) {
    ui::DrawList list;
    ui::ShapePrimitive framed = box_at({8, 8, 40, 40}, ui::Rgba::from_bytes(200, 100, 50));
    framed.shape = ui::shape::RoundedBox{ui::CornerRadii::all(10)};
    framed.border = ui::Border{ui::Rgba::from_bytes(0, 0, 255), 3};
    framed.shadow = ui::Shadow{.color = {1, 1, 1, 1}, .offset_x = 12, .blur = 1};
    list.push(framed);
    const Picture picture = draw(list, 64, 48);
    picture.keep("ui_gpu_shapes");

    EXPECT_THAT(picture.at(24, 24), is_about({200, 100, 50, 255}));
    EXPECT_THAT(picture.at(24, 9), is_about({0, 0, 255, 255}));
    EXPECT_THAT(picture.at(9, 9), is_about({0, 0, 0, 255})) << "the rounded corner is cut away";
    EXPECT_THAT(picture.at(47, 24), is_about({255, 255, 255, 255})) << "the shadow shows right of the box";
}

TEST_F(Drawing, CornerRadiiAreLimitedToHalfTheShorterSideAndNeverNegative) {
    ui::DrawList list;
    ui::ShapePrimitive pill = box_at({0, 0, 40, 20});
    pill.shape = ui::shape::RoundedBox{ui::CornerRadii::all(50)};
    pill.border = ui::Border{{1, 0, 0, 1}, 0};
    ui::ShapePrimitive square = box_at({0, 24, 40, 44});
    square.shape = ui::shape::RoundedBox{ui::CornerRadii::all(-5)};
    list.push(pill);
    list.push(square);
    list.push(box_at({50, 10, 50, 10}, {0, 1, 0, 1}));
    const Picture picture = draw(list, 64, 48);
    EXPECT_THAT(picture.at(20, 10), is_about({255, 255, 255, 255})) << "a zero border draws no border";
    EXPECT_THAT(picture.at(10, 10), is_about({255, 255, 255, 255})) << "the round end reaches its full half height";
    EXPECT_THAT(picture.at(1, 1), is_about({0, 0, 0, 255}));
    EXPECT_THAT(picture.at(0, 24), is_about({255, 255, 255, 255}, 40)) << "a negative radius is a square corner";
    EXPECT_THAT(picture.at(50, 10), is_about({0, 0, 0, 255})) << "a box without size draws nothing";
}

TEST_F(Drawing, TextIsDrawnInsideItsBoxWithTheMeasuredWidth) {
    ui::DrawList list;
    list.push(text_at("Lumenfold", {4, 4, 200, 24}, 14));
    ui::TextPrimitive cut = text_at("Lumenfold", {4, 30, 200, 50}, 14);
    cut.clip = {4, 30, 30, 50};
    list.push(cut);
    const Picture picture = draw(list, 120, 56);
    picture.keep("ui_gpu_text");

    const float width =
        renderer->fonts().measure_ui_text("Lumenfold", std::get<ui::TextPrimitive>(list.primitives[0]).style).width;
    int leftmost = 120;
    int rightmost = 0;
    for (int y = 4; y < 24; ++y) {
        for (int x = 0; x < 120; ++x) {
            if (picture.at(x, y)[1] <= 64) continue;
            leftmost = std::min(leftmost, x);
            rightmost = std::max(rightmost, x);
        }
    }
    EXPECT_NEAR(leftmost, 4 + 1, 1.5);
    EXPECT_NEAR(rightmost, 4 + width, 2);
    EXPECT_GT(inked_in_row(picture, 40, 4, 30), 0);
    EXPECT_EQ(inked_in_row(picture, 40, 31, 120), 0) << "nothing shows past the clip";
}

TEST_F(Drawing, LinesAndTheJointsOfAPolylineFadeOutEvenlyAlongTheirLength) {
    // Nearly level, as the pieces of a flat curve are: their sides run close to the rectangles around their strokes,
    // and the joint of the polyline bends a little.
    ui::DrawList line;
    ui::push_line_segment(line, {0, 0, 64, 48}, ui::white, {4, 20}, {60, 23}, 2);
    ui::DrawList polyline;
    const std::array<ui::UiVec2, 3> points{{{4, 20}, {32, 22}, {60, 20}}};
    ui::push_polyline(polyline, {0, 0, 64, 48}, ui::white, points, 2);
    for (const auto& [name, list] : {std::pair{"line", line}, {"polyline", polyline}}) {
        const Picture picture = draw(list, 64, 48);
        picture.keep(std::string("ui_gpu_") + name);
        // White over black blends in linear light, so a pixel's coverage is its linear value; a column of the
        // line holds as much of it as the stroke is wide, wherever the column crosses it.
        const auto coverage = [&](int x, int y) {
            const double value = picture.at(x, y)[1] / 255.0;
            return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        for (int x = 8; x < 56; x += 2) {
            double ink = 0;
            for (int y = 12; y < 32; ++y) ink += coverage(x, y);
            EXPECT_NEAR(ink, 2, 0.05) << name << ", column " << x;
        }
    }
}

TEST_F(Drawing, TexturesAreTintedAndCutToTheirCorners) {
    renderer->register_ui_texture(device, {9}, solid_texture({255, 255, 255, 255}).view());
    ui::DrawList list;
    ui::TexturePrimitive texture = texture_at({9}, {0, 0, 32, 32});
    texture.radii = ui::CornerRadii::all(12);
    texture.tint = {1, 0, 0, 1};
    texture.opacity = 0.5f;
    list.push(texture);
    const Picture picture = draw(list, 32, 32);
    EXPECT_THAT(picture.at(16, 16), is_about({188, 0, 0, 255}, 2)) << "half of linear red over black";
    EXPECT_THAT(picture.at(1, 1), is_about({0, 0, 0, 255}));
}

} // namespace
} // namespace corvane::ui_gpu
