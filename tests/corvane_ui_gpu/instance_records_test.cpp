#include "corvane_ui_gpu/instance_records.hpp"

#include <gmock/gmock.h>

namespace corvane::ui_gpu {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;

ui::ShapePrimitive shape_of(ui::ShapeKind kind) {
    return {.shape = kind, .rect = {1, 2, 3, 4}, .clip = {0, 0, 10, 10}, .fill = {1, 0, 0.5f, 0.25f}};
}

TEST(InstanceRecords, ColoursAreLinearAndOpacitiesClamped) {
    EXPECT_THAT(linear_color({0.5f, 0.04045f, 1, 0.3f}),
                ElementsAre(FloatNear(0.2140f, 1e-4), FloatNear(0.04045f / 12.92f, 1e-7), 1, 0.3f));

    ui::ShapePrimitive shape = shape_of(ui::shape::Box{});
    shape.opacity = 1.5f;
    shape.border = ui::Border{{0, 0, 0, 1}, -2};
    const Instance instance = shape_instance(shape);
    EXPECT_THAT(instance.rect, ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(instance.params, ElementsAre(shader_kind::box, 0, 1, 0)) << "no negative border width";
    EXPECT_THAT(instance.shadow_color, ElementsAre(0, 0, 0, 0));

    ui::TexturePrimitive texture{.rect = {0, 0, 1, 1}, .opacity = -2};
    EXPECT_THAT(texture_instance(texture).params, ElementsAre(0, 0, 0, 0));
}

TEST(InstanceRecords, EachKindCarriesItsOwnWords) {
    const Instance rounded = shape_instance(shape_of(ui::shape::RoundedBox{{1, 2, 3, 4}}));
    EXPECT_THAT(rounded.radii_or_uv, ElementsAre(1, 2, 3, 4));

    const Instance line = shape_instance(shape_of(ui::shape::LineSegment{{10, 20}, {4, 20}, 2}));
    EXPECT_EQ(line.params[0], shader_kind::line_segment);
    EXPECT_THAT(line.geometry, ElementsAre(10, 20, 4, 20));
    EXPECT_EQ(line.params[3], 2);

    EXPECT_FLOAT_EQ(shape_instance(shape_of(ui::shape::SaturationValueSquare{-0.25f})).geometry[0], 0.75f);
    EXPECT_FLOAT_EQ(shape_instance(shape_of(ui::shape::SaturationValueSquare{1.25f})).geometry[0], 0.25f);

    const Instance ramp = shape_instance(shape_of(ui::shape::GradientRamp{{0, 1, 0, 0.5f}}));
    EXPECT_EQ(ramp.params[0], shader_kind::gradient_ramp);
    EXPECT_THAT(ramp.geometry, ElementsAre(0, 1, 0, 0.5f));

    const Instance checker = shape_instance(shape_of(ui::shape::NestedChecker{0, {5, 6}, {1, 1, 1, 1}}));
    EXPECT_EQ(checker.params[0], shader_kind::nested_checker);
    EXPECT_THAT(checker.geometry, ElementsAre(5, 6, std::numeric_limits<float>::epsilon(), 0));
    EXPECT_THAT(checker.radii_or_uv, ElementsAre(1, 1, 1, 1));
}

} // namespace
} // namespace corvane::ui_gpu
