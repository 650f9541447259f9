#include "corvane_ui/accessibility/accessibility_tree.hpp"
#include "ui_trees.hpp"

#include <gmock/gmock.h>

namespace corvane::ui {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::Optional;

const AccessibilityNode* find(const AccessibilityTree& tree, std::string_view id) {
    for (const AccessibilityNode& node : tree.nodes) {
        if (node.id == WidgetId::named(id)) return &node;
    }
    return nullptr;
}

/// A button `shown` pixels of whose 20 peek out at the bottom of a 100 by 100 window.
ViewNode peeking(std::string_view id, float shown) {
    return sized(placed(named(id, node(Button{.name = std::string(id)})), 0, 100 - shown), 50, 20);
}

TEST(Accessibility, ExposesNodesOfWhichTwelvePixelsShow) {
    ViewNode separator = sized(placed(named("line", node(Separator{})), 0, 40), 50, 1);
    const ViewNode root = node(Overlay{}, {peeking("hidden", 5), peeking("shown", 12), separator});
    const AccessibilityTree tree = build_accessibility_nodes(lay_out(root, {0, 0, 100, 100}), {});
    EXPECT_EQ(find(tree, "hidden"), nullptr);
    ASSERT_NE(find(tree, "shown"), nullptr);
    EXPECT_EQ(find(tree, "shown")->bounds, (UiRect{0, 88, 50, 100}));
    EXPECT_NE(find(tree, "line"), nullptr) << "all of its one pixel shows";
    EXPECT_THAT(tree.nodes.front().children, ElementsAre(WidgetId::named("shown"), WidgetId::named("line")));

    const AccessibilityTree empty = build_accessibility_nodes(lay_out(node(Column{}), {0, 0, 0, 0}), {});
    EXPECT_EQ(empty.nodes.front().role, AccessibilityRole::Root);
}

TEST(Accessibility, AVisibleNodeInsideAHiddenOneHangsFromTheNearestVisibleAncestor) {
    // The frame is cut to 2 of its 5 pixels, but its child is placed well inside the window.
    ViewNode child = sized(placed(named("child", node(Button{.name = "x"})), 50, 0), 20, 20);
    ViewNode frame = sized(placed(named("frame", node(Overlay{}, {child})), -3, 10), 5, 5);
    ViewNode group = named("group", node(Overlay{}, {frame}));
    const AccessibilityTree tree = build_accessibility_nodes(lay_out(node(Overlay{}, {group}), {0, 0, 100, 100}), {});
    EXPECT_EQ(find(tree, "frame"), nullptr);
    ASSERT_NE(find(tree, "child"), nullptr);
    EXPECT_THAT(find(tree, "group")->children, ElementsAre(WidgetId::named("child")));
    for (const AccessibilityNode& node : tree.nodes)
        EXPECT_THAT(node.children, Not(Contains(WidgetId::named("frame"))));
}

TEST(Accessibility, DescribesValuesAsTheWidgetsShowThem) {
    ViewNode icon = named("icon", node(Button{.icon = "\xee\x8f\x94", .name = "plus"}));
    icon.tooltip = "Add a layer";
    const ViewNode root =
        node(Column{}, {
                           sized(named("slider", node(Slider{.value = 20, .min = 10, .max = 0})), 100, 20),
                           sized(icon, 30, 30),
                           sized(named("field", node(TextField{.value = "old"})), 100, 24),
                           sized(named("off", node(Checkbox{.label = "Loop", .enabled = false})), 100, 24),
                       });
    const UiLayout layout = lay_out(root);
    WidgetStates states;
    states[WidgetId::named("field")].text = "edited";
    states[WidgetId::named("field")].focused = true;
    const AccessibilityTree tree = build_accessibility_nodes(layout, states);

    const AccessibilityNode& slider = *find(tree, "slider");
    EXPECT_EQ(slider.role, AccessibilityRole::Slider);
    EXPECT_THAT(slider.min_value, Optional(0.0f));
    EXPECT_THAT(slider.max_value, Optional(10.0f));
    EXPECT_THAT(slider.numeric_value, Optional(10.0f));
    EXPECT_EQ(find(tree, "icon")->label, "Add a layer");
    EXPECT_EQ(find(tree, "field")->text_value, "edited");
    EXPECT_TRUE(find(tree, "field")->focused);
    EXPECT_TRUE(find(tree, "off")->disabled);
    EXPECT_THAT(find(tree, "off")->toggled, Optional(false));
}

TEST(Accessibility, ARulerReportsItsPlayheadWhileItsDurationIsDragged) {
    const ViewNode root = node(
        Column{}, {sized(named("ruler", node(TimelineRuler{.value = 2, .max = 10, .duration = 5, .duration_max = 10})),
                         200, 42)});
    WidgetStates states;
    states[WidgetId::named("ruler")].item = 1;
    states[WidgetId::named("ruler")].value = 7;
    const AccessibilityTree tree = build_accessibility_nodes(lay_out(root), states);
    EXPECT_THAT(find(tree, "ruler")->numeric_value, Optional(2.0f));
}

} // namespace
} // namespace corvane::ui
