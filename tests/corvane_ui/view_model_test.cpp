#include "ui_trees.hpp"

#include <gmock/gmock.h>

namespace corvane::ui {
namespace {

std::string layout_error(const ViewNode& root, UiRect viewport = {0, 0, 100, 100}) {
    const auto layout = layout_tree(root, viewport, BuiltInTextMeasurer{});
    return layout ? "" : layout.error().message();
}

TEST(WidgetIds, ExplicitIdsHashTheirNameAndAnonymousOnesTheirPlace) {
    EXPECT_EQ(WidgetId::named("").value, 0xcbf29ce484222325);
    EXPECT_EQ(WidgetId::named("a").value, 0xaf63dc4c8601ec8c);
    EXPECT_EQ(to_string(WidgetId{0xab}), "00000000000000ab");

    const UiLayout layout = lay_out(node(Column{}, {node(Spacer{}), node(Spacer{})}));
    EXPECT_EQ(layout.root().id, WidgetId::named("").child(0));
    EXPECT_NE(layout.nodes[1].id, layout.nodes[2].id);
    EXPECT_EQ(layout.nodes[2].id, layout.root().id.child(1));
}

TEST(WidgetIds, AnExplicitIdMayOccurOnce) {
    const ViewNode twice = node(Row{}, {named("inspector.opacity", node(Spacer{})),
                                        node(Column{}, {named("inspector.opacity", node(Spacer{}))})});
    EXPECT_EQ(layout_error(twice), "duplicate widget id " + to_string(WidgetId::named("inspector.opacity")));
}

TEST(ViewChecks, EachFailingRuleNamesWhatIsWrong) {
    const auto styled = [](auto change) {
        ViewNode view = node(Spacer{});
        change(view.style);
        return view;
    };
    const auto list = [](std::uint64_t count, std::uint64_t first, std::size_t rows, float extent = 20) {
        ViewNode view = node(VirtualList{.item_count = count, .item_extent = extent, .first_item = first});
        view.children.assign(rows, node(Spacer{}));
        return view;
    };
    const struct {
        ViewNode view;
        std::string error;
    } cases[] = {
        {styled([](Style& s) { s.min_width = 5, s.max_width = 4; }), "invalid layout value for style"},
        {styled([](Style& s) { s.min_width = 5, s.max_width = 5; }), ""},
        {styled([](Style& s) { s.width = std::nanf(""); }), "invalid layout value for style"},
        {styled([](Style& s) { s.opacity = 1.0000001f; }), "invalid node appearance"},
        {styled([](Style& s) { s.opacity = 0; }), ""},
        {styled([](Style& s) { s.corner_radii = CornerRadii::all(-0.0f); }), ""},
        {styled([](Style& s) { s.shadow = Shadow{.blur = -1}; }), "invalid node appearance"},
        {node(Scroll{}, {node(Spacer{}), node(Spacer{})}), "invalid layout value for scroll child"},
        {node(Scroll{.indicator = {.width = -1}}, {node(Spacer{})}), "invalid layout value for scroll indicator"},
        {list(0, 0, 0), ""},
        {list(4, 5, 0), "invalid layout value for virtual list window"},
        {list(4, 2, 3), "invalid layout value for virtual list window"},
        {list(4, 0, 0, 0), "invalid layout value for virtual list item extent"},
        {list(std::uint64_t{1} << 62, 0, 0, 1e30f), "invalid layout value for virtual list content extent"},
    };
    for (const auto& [view, error] : cases) EXPECT_EQ(layout_error(view), error);
    EXPECT_EQ(layout_error(node(Spacer{}), {0, 0, INFINITY, 10}), "invalid layout value for viewport");
}

TEST(ButtonNodes, AreNamedByTheirIconAndText) {
    const ViewNode both = new_button_node(WidgetId::named("b"), "\xee\x8f\x94", "Add");
    EXPECT_EQ(std::get<Button>(both.kind).name, "\xee\x8f\x94 Add");
    EXPECT_EQ(std::get<Button>(new_button_node({}, {}, "Add").kind).name, "Add");
    EXPECT_EQ(std::get<Button>(new_button_node({}, {}, {}).kind).name, "");
    EXPECT_EQ(both.style.padding, (Insets{6, 10, 6, 10}));
    EXPECT_EQ(both.style.justify, Justify::Center);
}

TEST(Interactivity, FollowsEachKindsOwnCondition) {
    EXPECT_TRUE(is_enabled_interactive(Button{}));
    EXPECT_FALSE(is_enabled_interactive(Button{.enabled = false}));
    EXPECT_FALSE(is_enabled_interactive(KeyframeLane{}));
    EXPECT_TRUE(is_enabled_interactive(KeyframeLane{.handles = {{}}}));
    EXPECT_FALSE(is_enabled_interactive(TimelineRuler{.min = 3, .max = 3}));
    EXPECT_TRUE(is_enabled_interactive(TimelineRuler{.min = 3, .max = NAN}));
    EXPECT_FALSE(is_enabled_interactive(Scroll{}));
    EXPECT_FALSE(is_enabled_interactive(Label{}));
}

} // namespace
} // namespace corvane::ui
