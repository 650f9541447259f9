#include "corvane_ui/interaction/hit_test.hpp"
#include "corvane_ui/layout/split_panes.hpp"
#include "ui_trees.hpp"

#include <gmock/gmock.h>

namespace corvane::ui {
namespace {

using ::testing::Optional;

ViewNode button_at(std::string_view id, UiRect rect, bool enabled = true) {
    return sized(placed(named(id, node(Button{.enabled = enabled, .droppable = true, .name = "b"})), rect.x0, rect.y0),
                 rect.width(), rect.height());
}

TEST(HitTest, FindsTheTopmostEnabledWidgetWithEdgesIncluded) {
    const UiLayout layout =
        lay_out(node(Overlay{}, {button_at("low", {0, 0, 50, 50}), button_at("high", {20, 20, 60, 60}),
                                 button_at("off", {0, 0, 30, 30}, false)}));
    EXPECT_THAT(hit_test(layout, {25, 25}), Optional(WidgetId::named("high")));
    EXPECT_THAT(hit_test(layout, {10, 10}), Optional(WidgetId::named("low"))) << "a disabled widget shields nothing";
    EXPECT_THAT(hit_test(layout, {60, 60}), Optional(WidgetId::named("high")));
    EXPECT_EQ(hit_test(layout, {61, 60}), std::nullopt);
    EXPECT_EQ(hit_test(layout, {NAN, 10}), std::nullopt);
}

TEST(HitTest, AMenuRaisedAfterAPanelTakesThePointerFromWhatThePanelRaises) {
    ViewNode panel = sized(placed(node(Overlay{}, {button_at("badge", {10, 10, 30, 30})}), 0, 0), 100, 100);
    const UiLayout layout = lay_out(node(Overlay{}, {panel, button_at("menu item", {0, 0, 80, 40})}));
    EXPECT_THAT(hit_test(layout, {20, 20}), Optional(WidgetId::named("menu item")));
}

TEST(HitTest, IgnoresWidgetsScrolledOutOfView) {
    ViewNode content =
        node(Column{}, {sized(named("top", node(Button{.name = "t"})), 50, 40), sized(node(Spacer{}), 50, 200)});
    const ViewNode root = node(Column{}, {sized(named("scroll", node(Scroll{}, {content})), 50, 50)});
    const UiLayout layout = lay_out(root, {0, 0, 400, 300}, [](WidgetId) { return 45.0f; });
    EXPECT_EQ(hit_test(layout, {10, 0}), std::nullopt) << "its rect still reaches here, its visible part does not";
}

TEST(DropPlacement, DependsOnWhereInTheTargetThePointerIs) {
    const UiLayout layout =
        lay_out(node(Overlay{}, {button_at("dragged", {0, 100, 50, 120}), button_at("target", {0, 0, 50, 40}),
                                 button_at("flat", {100, 0, 150, 0})}));
    const WidgetId dragged = WidgetId::named("dragged");
    const auto placement = [&](float x, float y) {
        const auto drop = drop_placement_at(layout, dragged, {x, y});
        return drop ? drop->placement : DropPlacement::None;
    };
    EXPECT_EQ(placement(10, 9), DropPlacement::Before);
    EXPECT_EQ(placement(10, 10), DropPlacement::Inside);
    EXPECT_EQ(placement(10, 31), DropPlacement::After);
    EXPECT_EQ(placement(110, 0), DropPlacement::Inside) << "a target without height";
    EXPECT_EQ(placement(10, 110), DropPlacement::None) << "onto itself";
    EXPECT_EQ(placement(300, 200), DropPlacement::None);
}

TEST(PointerOverUi, CountsPanelsDividersAndClaims) {
    ViewNode panel = sized(placed(named("panel", node(Column{})), 0, 0), 100, 100);
    panel.style.background = Rgba{0, 0, 0, 1};
    const UiLayout layout = lay_out(node(Overlay{}, {panel, sized(placed(node(Column{}), 200, 0), 50, 50)}));
    const std::array bands{UiRect{300, 0, 304, 100}};
    EXPECT_TRUE(pointer_over_ui(layout, false, bands, {50, 50}));
    EXPECT_FALSE(pointer_over_ui(layout, false, bands, {220, 20})) << "an anonymous box does not block";
    EXPECT_TRUE(pointer_over_ui(layout, false, bands, {302, 50}));
    EXPECT_TRUE(pointer_over_ui(layout, true, bands, {220, 20}));
}

SplitPaneTree two_panels(Axis axis, UiVec2 first_minimum, UiVec2 second_minimum, float second_extent) {
    return SplitPaneTree::split(WidgetId::named("split"), axis, 6, second_extent,
                                SplitPaneTree::leaf(WidgetId::named("a"), first_minimum),
                                SplitPaneTree::leaf(WidgetId::named("b"), second_minimum));
}

TEST(SplitPanes, KeepTheSecondChildsSizeWithinBothMinima) {
    const SplitPaneTree tree = two_panels(Axis::Horizontal, {200, 0}, {300, 0}, 100);
    const SplitRects wide = split_rect({}, tree, {0, 0, 801, 50});
    EXPECT_EQ(wide.first, (UiRect{0, 0, 500, 50}));
    EXPECT_EQ(wide.divider, (UiRect{500, 0, 501, 50}));
    EXPECT_EQ(wide.second, (UiRect{501, 0, 801, 50}));
    const SplitRects narrow = split_rect({}, tree, {0, 0, 400, 50});
    EXPECT_EQ(narrow.second.width(), 199);
    EXPECT_EQ(narrow.first.width(), 200);
    EXPECT_EQ(split_min_size(tree), (UiVec2{501, 0}));
}

TEST(SplitPanes, DraggingADividerStoresTheSecondChildsSize) {
    const SplitPaneTree tree = two_panels(Axis::Vertical, {0, 50}, {0, 20}, 100);
    const UiRect dock{0, 0, 300, 400};
    SplitPaneState state;
    const float divider_y = layout_split_tree(state, tree, dock).dividers[0].rect.y0;
    const SplitPaneLayout dragged = handle_dock_dividers(
        state, tree, dock, std::vector<InputEvent>{pressed_at(100, divider_y + 2), moved(100, 360)});
    EXPECT_TRUE(dragged.changed && dragged.consumed);
    EXPECT_EQ(state.extents.at(WidgetId::named("split")), 39.5f);
    EXPECT_EQ(dragged.cursor_axis, Axis::Vertical);

    handle_dock_dividers(state, tree, dock, std::vector<InputEvent>{input::WindowFocus{false}});
    EXPECT_EQ(state.dragging, std::nullopt);
    const SplitPaneLayout later = handle_dock_dividers(state, tree, dock, std::vector<InputEvent>{moved(100, 100)});
    EXPECT_FALSE(later.changed);
}

TEST(SplitPanes, WhereGrabBandsOverlapTheInnerSplitIsDragged) {
    const SplitPaneTree inner = SplitPaneTree::split(WidgetId::named("inner"), Axis::Vertical, 20, 100,
                                                     SplitPaneTree::leaf(WidgetId::named("a"), {}),
                                                     SplitPaneTree::leaf(WidgetId::named("b"), {}));
    const SplitPaneTree outer = SplitPaneTree::split(WidgetId::named("outer"), Axis::Horizontal, 20, 150, inner,
                                                     SplitPaneTree::leaf(WidgetId::named("c"), {}));
    SplitPaneState state;
    const UiRect dock{0, 0, 400, 300};
    const SplitPaneLayout layout = layout_split_tree(state, outer, dock);
    const float x = layout.dividers[0].rect.x0 - 4;
    const float y = layout.dividers[1].rect.y0;
    handle_dock_dividers(state, outer, dock, std::vector<InputEvent>{pressed_at(x, y)});
    EXPECT_EQ(state.dragging, WidgetId::named("inner"));
}

} // namespace
} // namespace corvane::ui
