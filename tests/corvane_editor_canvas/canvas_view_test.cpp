#include "corvane_editor_canvas/canvas_view.hpp"
#include "corvane_editor_canvas/entity_geom/screen_geometry.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace corvane::editor_canvas {
namespace {

using namespace document;

TEST(FitViewToRect, FramesTheContentInTheTarget) {
    CanvasView view;
    const ScreenRect canvas{0, 0, 1600, 800};
    fit_view_to_rect(view, {0, 0, 1920, 1080}, canvas, canvas, 64);
    EXPECT_FLOAT_EQ(view.zoom, 672.0f / 1080);
    EXPECT_EQ(view.pan, (Position{960, 540}));

    fit_view_to_rect(view, {0, 0, 0.01f, 0.01f}, canvas, canvas, 64);
    EXPECT_EQ(view.zoom, max_zoom);
    fit_view_to_rect(view, {0, 0, 1e9f, 1e9f}, canvas, canvas, 64);
    EXPECT_EQ(view.zoom, min_zoom);

    const CanvasView before = view;
    fit_view_to_rect(view, {0, 0, 0, 100}, canvas, canvas, 64);
    fit_view_to_rect(view, {0, 0, 100, 100}, canvas, canvas, -1);
    fit_view_to_rect(view, {0, 0, 100, NAN}, canvas, canvas, 0);
    EXPECT_EQ(view, before);
}

TEST(FitViewToRect, PutsTheContentCentreOnAnOffsetTarget) {
    CanvasView view;
    const ScreenRect canvas{0, 0, 1000, 800};
    fit_view_to_rect(view, {100, 100, 300, 200}, canvas, {500, 0, 1000, 800}, 0);
    const Position centre = view.to_screen({200, 150}, canvas.centre());
    EXPECT_NEAR(centre.x, 750, 1e-3);
    EXPECT_NEAR(centre.y, 400, 1e-3);
}

TEST(ZoomViewAbout, KeepsThePointUnderThePointerAndStaysInRange) {
    CanvasView view{{10, 20}, 1.5f};
    const Position centre{400, 300}, pointer{620, 110};
    const Position before = view.to_world(pointer, centre);
    zoom_view_about(view, pointer, centre, std::exp(0.08f));
    EXPECT_FLOAT_EQ(view.zoom, 1.5f * std::exp(0.08f));
    const Position after = view.to_world(pointer, centre);
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);

    CanvasView top{{10, 20}, max_zoom};
    zoom_view_about(top, pointer, centre, 2);
    EXPECT_EQ(top, (CanvasView{{10, 20}, max_zoom}));
}

TEST(EntityScreenGeometry, QuadsFollowTheWorldTransform) {
    Entity entity = new_shape_entity({RectangleGeometry{{10, 4}}});
    entity.transform = {{0, 0}, 2, 0.5f, 1, std::numbers::pi_v<float> / 2, 1};
    const Position corner = transform_local_point(entity.transform, {10, 0});
    EXPECT_NEAR(corner.x, 0, 1e-5);
    EXPECT_NEAR(corner.y, 10, 1e-5);

    Entity image = new_image_entity({});
    image.image()->display_size = {0, 50};
    image.transform.position = {7, 8};
    const Project project = new_project("P", {{100, 200}, {300, 400}});
    const Quad quad = entity_screen_quad(document::EntityID{}, image, project, CanvasView{{0, 0}, 1}, {0, 0});
    for (const Position point : quad) EXPECT_EQ(point, (Position{107, 208}));
    EXPECT_EQ(entity_rotated_bounds(image), (LocalBox{{7, 8}, {7, 8}}));
}

TEST(EntityScreenGeometry, GroupBoundsSkipHiddenEntities) {
    Project project = new_project("P", {{0, 0}, {100, 100}});
    const EntityID shown{{0, 1}}, hidden{{0, 2}};
    const GroupID group{{0, 3}};
    Entity a = new_shape_entity({RectangleGeometry{{10, 10}}});
    Entity b = a;
    b.visible = false;
    b.transform.position = {50, 50};
    project.entities.insert(shown, a);
    project.entities.insert(hidden, b);
    project.groups.insert(group, Group{});
    project.groups.find(group)->children = {shown, hidden};
    project.hierarchy = {group};
    const auto bounds = selection_screen_bounds(project, group, CanvasView{{0, 0}, 2}, {0, 0});
    ASSERT_TRUE(bounds);
    EXPECT_EQ(*bounds, (ScreenRect{0, 0, 20, 20}));
    project.entities.find(shown)->visible = false;
    EXPECT_FALSE(selection_screen_bounds(project, group, CanvasView{}, {0, 0}));
}

} // namespace
} // namespace corvane::editor_canvas
