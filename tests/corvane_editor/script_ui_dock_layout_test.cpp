#include "corvane_editor/script_ui/dock_layout.hpp"

#include "corvane_ui/accessibility/accessibility_tree.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::editor {
namespace {

using ui_script::DockNode;
using ui_script::DockPanel;
using ui_script::DockPanelHeight;
using ui_script::DockSplit;
using ui_script::DockTreeRow;
using ui_script::ScriptViewNode;

DockNode panel(std::string id, ui_script::DockContent content = ui_script::EmptyContent{}) {
    return DockPanel{.minimum = {40, 30}, .id = std::move(id), .content = std::move(content)};
}

DockNode split(std::string id, ui::Axis axis, DockNode first, DockNode second, float extent = 120) {
    return DockSplit{std::move(id),
                     axis,
                     4,
                     extent,
                     std::make_unique<DockNode>(std::move(first)),
                     std::make_unique<DockNode>(std::move(second))};
}

ScriptViewNode widget(std::string id, ui::ViewKind kind, std::vector<std::string> parts = {}) {
    return {.id = std::move(id), .kind = std::move(kind), .parts = std::move(parts)};
}

ui::WidgetId named(std::string_view id) { return ui::WidgetId::named(id); }

TEST(DockLayoutTree, GivesAContentPanelBelowASplitItsMeasuredHeight) {
    const DockNode dock = split("root", ui::Axis::Vertical, panel("a"),
                                split("inner", ui::Axis::Horizontal, panel("b"), panel("c")), 300);
    const DockNode vertical = split("v", ui::Axis::Vertical, panel("a"), panel("b"));
    const DockNode horizontal = split("h", ui::Axis::Horizontal, panel("a"), panel("b"));
    const DockContentHeights heights{{named("b"), 180}, {named("c"), 90}};

    const ui::SplitPaneTree tree = build_dock_layout_tree(dock, heights);
    EXPECT_EQ(tree.id, named("root"));
    EXPECT_EQ(tree.second_extent, 300); // Its second child is a split.
    EXPECT_EQ(tree.second().second().min_size, (ui::UiVec2{40, 30}));
    EXPECT_EQ(build_dock_layout_tree(vertical, heights).second_extent, 180);
    EXPECT_EQ(build_dock_layout_tree(horizontal, heights).second_extent, 120);
}

TEST(DockPanels, PlacesPanelsFloatingOrDocked) {
    const DockChrome chrome{.background = ui::Rgba{0, 0, 0, 1}, .foreground = ui::white, .corner_radius = 10};
    DockPanel blurred = std::get<DockPanel>(panel("blurred", ScriptViewNode{.kind = ui::Column{}}));
    blurred.backdrop_blur = 12;
    blurred.background = ui::Rgba{0.5f, 0.5f, 0.5f, 1};
    DockPanel titled = std::get<DockPanel>(panel("titled"));
    titled.title = "Layers";
    const auto dock = [&] {
        return split("root", ui::Axis::Horizontal,
                     split("left", ui::Axis::Vertical, DockNode(blurred), panel("canvas", ui_script::NativeCanvas{})),
                     split("right", ui::Axis::Vertical, DockNode(titled), panel("missing")));
    };
    const std::unordered_map<ui::WidgetId, ui::UiRect> rects{
        {named("blurred"), {0, 0, 10, 100}},
        {named("canvas"), {0, 100, 0.5f, 200}},
        {named("titled"), {20, 0, 120, 60}},
    };

    DockPanelLayout floating;
    ASSERT_TRUE(layout_dock_panels(dock(), rects, chrome, true, {1, 2, 3, 4}, 7, floating));
    ASSERT_EQ(floating.panel_nodes.size(), 1u); // The canvas adds none, an empty panel none when floating.
    const ui::ViewNode& node = floating.panel_nodes[0];
    EXPECT_EQ(node.style.absolute->offset_x, 4.5f);
    EXPECT_EQ(node.style.width, 1.0f);
    EXPECT_EQ(node.style.background, blurred.background);
    EXPECT_FALSE(node.style.clip);
    EXPECT_EQ(node.style.corner_radii, ui::CornerRadii::all(10));
    ASSERT_EQ(floating.blur_regions.size(), 1u);
    EXPECT_EQ(floating.blur_regions[0].corner_radius, 10);
    EXPECT_EQ(floating.canvas_rect, (ui::UiRect{1, 2, 3, 4}));
    EXPECT_EQ(floating.canvas_panel_rect, (ui::UiRect{0, 100, 0.5f, 200}));

    DockPanelLayout docked;
    ASSERT_TRUE(layout_dock_panels(dock(), rects, chrome, false, {}, 7, docked));
    ASSERT_EQ(docked.panel_nodes.size(), 2u);
    EXPECT_EQ(docked.blur_regions.at(0).corner_radius, 0);
    EXPECT_EQ(docked.canvas_rect, docked.canvas_panel_rect);
    const ui::ViewNode& title = docked.panel_nodes[1].children.at(0);
    EXPECT_EQ(std::get<ui::Label>(title.kind).text, "Layers");
    EXPECT_EQ(title.style.height, 30);
    EXPECT_TRUE(docked.panel_nodes[1].style.clip);
}

TEST(DockPanels, AFloatingPanelThatFollowsItsContentIsBoundedByItsRectangle) {
    const ui::ViewNode node = build_panel_node(named("p"), {10, 20, 110, 220}, ui::ViewNode{.kind = ui::Column{}},
                                               DockChrome{}, true, DockPanelHeight::Content, 300);
    EXPECT_EQ(node.style.height, std::nullopt);
    EXPECT_EQ(node.style.min_height, 200);
    EXPECT_EQ(node.style.max_height, 200);
    EXPECT_EQ(node.children.at(0).style.min_width, 100);
    EXPECT_TRUE(node.children.at(0).style.clip);
}

TEST(DockPanels, StopsAtAnInvalidViewAndKeepsThePanelsBefore) {
    ScriptViewNode broken = widget("", ui::Button{});
    DockPanelLayout layout;
    const auto placed = layout_dock_panels(
        split("root", ui::Axis::Horizontal, panel("a", ScriptViewNode{.kind = ui::Row{}}), panel("b", broken)),
        {{named("a"), {0, 0, 50, 50}}, {named("b"), {50, 0, 100, 50}}}, DockChrome{}, false, {}, 0, layout);
    EXPECT_FALSE(placed);
    EXPECT_EQ(layout.panel_nodes.size(), 1u);
}

TEST(DockPanels, TakesTheContentAlreadyConvertedForAPanelAndConvertsTheOthers) {
    ConvertedPanels converted;
    converted.emplace(named("a"), ui::ViewNode{.kind = ui::Label{"measured"}});
    converted.emplace(named("unplaced"), ui::ViewNode{.kind = ui::Separator{}});
    DockPanelLayout layout;
    ASSERT_TRUE(layout_dock_panels(split("root", ui::Axis::Horizontal, panel("a", ScriptViewNode{.kind = ui::Row{}}),
                                         panel("b", ScriptViewNode{.kind = ui::Row{}})),
                                   {{named("a"), {0, 0, 50, 50}}, {named("b"), {50, 0, 100, 50}}}, DockChrome{}, false,
                                   {}, 0, layout, &converted));
    ASSERT_EQ(layout.panel_nodes.size(), 2u);
    const auto content = [&](std::size_t panel) { return layout.panel_nodes[panel].children.back().kind; };
    EXPECT_EQ(std::get<ui::Label>(content(0)).text, "measured");
    EXPECT_TRUE(std::holds_alternative<ui::Row>(content(1)));
    EXPECT_EQ(converted.size(), 1u); // Taken, not copied.
}

TEST(DockTreeRows, IndentsVisibleRowsAndMarksBranches) {
    const std::vector rows{
        DockTreeRow{.id = "open",
                    .kind = ui_script::DockTreeRowKind::Branch,
                    .label = "Group",
                    .expanded = true,
                    .children = {DockTreeRow{.id = "x", .label = "X"}, DockTreeRow{.id = "y", .label = "Y"}}},
        DockTreeRow{.id = "shut",
                    .kind = ui_script::DockTreeRowKind::Branch,
                    .label = "Closed",
                    .children = {DockTreeRow{.id = "z", .label = "Z"}}},
    };
    std::vector<ui::ViewNode> nodes;
    build_tree_row_nodes(rows, 2, nodes);
    ASSERT_EQ(nodes.size(), 4u);
    std::vector<float> indents;
    for (const auto& node : nodes) indents.push_back(node.style.padding.left);
    EXPECT_THAT(indents, testing::ElementsAre(36, 50, 50, 36));
    EXPECT_EQ(std::get<ui::Button>(nodes[0].kind).text, "v Group");
    EXPECT_EQ(std::get<ui::Button>(nodes[3].kind).text, "> Closed");
    EXPECT_EQ(nodes[1].style.height, 24);
}

TEST(DockTreeRows, TellTheScreenReaderWhichRowIsSelected) {
    const std::vector rows{DockTreeRow{.id = "a", .label = "A", .selected = true},
                           DockTreeRow{.id = "b", .label = "B"}};
    ui::ViewNode column{.kind = ui::Column{}};
    build_tree_row_nodes(rows, 0, column.children);
    const auto layout = ui::layout_tree(column, {0, 0, 200, 100}, ui::BuiltInTextMeasurer{});
    ASSERT_TRUE(layout);
    const ui::AccessibilityTree tree = ui::build_accessibility_nodes(*layout, {});
    ASSERT_EQ(tree.nodes.size(), 3u);
    EXPECT_EQ(tree.nodes[1].selected, true);
    EXPECT_EQ(tree.nodes[2].selected, false);
}

TEST(DockChromeButtons, LeavesThe3DViewInTheUserLanguage) {
    const ui::ViewNode button = build_exit_spatial_view_button(std::string(exit_spatial_view_label(2)));
    EXPECT_EQ(button.tooltip, "Quitter la vue 3D");
    EXPECT_EQ(button.id, ui::WidgetId{0x3a31d4d7d1d37b59});
    EXPECT_EQ(button.style.absolute->horizontal, ui::Edge::Center);
    EXPECT_EQ(exit_spatial_view_label(7), "Exit 3D View");
}

TEST(WidgetParts, ListsEveryWidgetOfTheFrameWithItsParts) {
    ScriptViewNode column{.kind = ui::Column{}};
    column.children.push_back(widget("bar", ui::AnimationRangeBar{}, {"start", "body", "end"}));
    ScriptViewNode scroll = widget("scroll", ui::Scroll{});
    scroll.children.push_back(widget("save", ui::Button{}));
    column.children.push_back(std::move(scroll));
    column.children.push_back(ScriptViewNode{.kind = ui::Label{"text"}});

    const std::vector tree_rows{DockTreeRow{.id = "row", .children = {DockTreeRow{.id = "hidden"}}}};
    ui_script::DockCommand dock{.top_bar{.child = widget("menu", ui::Button{})}, .tool_rail{.child = {}}};
    dock.root = split("root", ui::Axis::Horizontal, panel("canvas", ui_script::NativeCanvas{}),
                      panel("tree", ui_script::DockTree{"tree", tree_rows}));
    std::vector<ui_script::RenderCommand> commands;
    commands.emplace_back(ui_script::NativeCanvas{});
    commands.emplace_back(ui_script::AreaCommand{.child = std::move(column)});
    commands.emplace_back(std::move(dock));

    std::vector<std::string> listed;
    for (const WidgetPartEntry& entry : collect_widget_parts(commands)) {
        EXPECT_EQ(entry.widget, named(entry.id));
        listed.push_back(entry.id + "(" + fmt::format("{}", fmt::join(entry.parts, ",")) + ")");
    }
    EXPECT_THAT(listed, testing::ElementsAre("bar(start,body,end)", "save()", "menu()", "row()", "hidden()"));
}

} // namespace
} // namespace corvane::editor
