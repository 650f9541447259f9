#include "corvane_document/project_building.hpp"

#include <gtest/gtest.h>

namespace corvane::document {
namespace {

using test::id_of;

TEST(DocumentModel, NamesShapesAfterTheirGeometry) {
    EXPECT_EQ(new_shape_entity({.geometry = StarGeometry{}}).name, "Star");
    EXPECT_EQ(new_shape_entity({.geometry = PathGeometry{}}).name, "Path");
    EXPECT_EQ(new_shape_entity({.geometry = RectangleGeometry{}}).name, "Rectangle");
    EXPECT_EQ(new_text_entity({}).name, "Text");
    EXPECT_EQ(new_image_entity({}).name, "Image");

    const Project project = new_project("p", Frame{{0, 0}, {10, 10}});
    EXPECT_EQ(project.timeline->settings, (TimelineSettings{5, 60, TimelinePlayback::Once}));
    EXPECT_TRUE(project.clip_to_bounds);
    EXPECT_EQ(project.background_color, opaque_white);
    EXPECT_EQ(project.camera_3d.position.z, 1000);
    EXPECT_FALSE(project.camera_3d.enabled);
}

TEST(DocumentModel, FallsBackToAPlainBackground) {
    Project project = new_project("p", Frame{{0, 0}, {10, 10}});
    const LinearGradient broken{{1, 1}, {1, 1}, {{0, opaque_black}, {1, opaque_white}}};
    project.background_paint = broken;
    EXPECT_EQ(project_background_fill(project), (WireFill{opaque_white, SolidPaint{}}));
    project.background_paint = LinearGradient{{0, 0}, {1, 1}, broken.stops};
    project.background_color = {std::nanf(""), 0, 0, 1};
    EXPECT_TRUE(std::holds_alternative<SolidPaint>(project_background_fill(project).paint));
    project.background_color = opaque_black;
    EXPECT_EQ(project_background_fill(project).paint, project.background_paint);
}

TEST(DocumentModel, DerivesRepeatedEffectIds) {
    const EffectID shared = id_of<EffectID>(1);
    EntityMap entities;
    for (const std::uint8_t id : {1, 2}) {
        Entity entity = test::rectangle(1, 1);
        entity.effects = {{shared, LayerBlurEffect{1}}, {EffectID{}, LayerBlurEffect{2}}};
        entities.insert(id_of<EntityID>(id), std::move(entity));
    }
    EntityMap repaired = entities;
    ensure_unique_effect_ids(repaired);
    EXPECT_EQ(repaired.at(id_of<EntityID>(1)).effects[0].id, shared) << "the first in map order keeps it";
    const EffectID derived = repaired.at(id_of<EntityID>(2)).effects[0].id;
    EXPECT_NE(derived, shared);
    EXPECT_EQ(derived.uuid.high >> 12 & 0xf, 8) << "a version-8 id";
    EXPECT_EQ(derived.uuid.low >> 62, 2) << "of the standard variant";
    EXPECT_FALSE(repaired.at(id_of<EntityID>(1)).effects[1].id.uuid.is_nil());

    EntityMap again = entities;
    ensure_unique_effect_ids(again);
    EXPECT_TRUE(again.equal_in_order(repaired)) << "the same document gives the same ids";
    ensure_unique_effect_ids(again);
    EXPECT_TRUE(again.equal_in_order(repaired)) << "unique ids stay as they are";
}

} // namespace
} // namespace corvane::document
