#include "corvane_ui/text/text_geometry.hpp"
#include "ui_trees.hpp"

#include <gmock/gmock.h>

#include <algorithm>

namespace corvane::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Optional;

ViewNode spacer(std::string_view id, auto change) {
    ViewNode view = named(id, node(Spacer{}));
    change(view.style);
    return view;
}

float height_of(const UiLayout& layout, std::string_view id) { return node_of(layout, id).rect.height(); }
float width_of(const UiLayout& layout, std::string_view id) { return node_of(layout, id).rect.width(); }

TEST(Flex, GrowingSharesTheFreeSpaceByWeightAndRespectsMaxima) {
    const auto column = [](float max_first) {
        return node(Column{}, {spacer("a", [&](Style& s) { s.grow = 1, s.height = 10, s.max_height = max_first; }),
                               spacer("b", [](Style& s) { s.grow = 2, s.height = 10; }),
                               spacer("c", [](Style& s) { s.height = 10; })});
    };
    const UiLayout free = lay_out(column(INFINITY), {0, 0, 50, 120});
    EXPECT_FLOAT_EQ(height_of(free, "a"), 40);
    EXPECT_FLOAT_EQ(height_of(free, "b"), 70);
    EXPECT_FLOAT_EQ(height_of(free, "c"), 10);

    const UiLayout capped = lay_out(column(20), {0, 0, 50, 120});
    EXPECT_FLOAT_EQ(height_of(capped, "a"), 20);
    EXPECT_FLOAT_EQ(height_of(capped, "b"), 90) << "what the maximum kept from the first goes to the second";
}

TEST(Flex, ShrinkingFollowsShrinkTimesSizeButSparesSeparatorsAndLabels) {
    ViewNode row =
        node(Row{}, {spacer("a", [](Style& s) { s.width = 100; }),
                     spacer("b", [](Style& s) { s.width = 100, s.shrink = 3; }), named("line", node(Separator{}))});
    const UiLayout squeezed = lay_out(row, {0, 0, 121, 10});
    // 80 too many: a base of 100 at shrink 1 against 100 at shrink 3.
    EXPECT_FLOAT_EQ(width_of(squeezed, "a"), 80);
    EXPECT_FLOAT_EQ(width_of(squeezed, "b"), 40);
    EXPECT_FLOAT_EQ(width_of(squeezed, "line"), 1);

    ViewNode column =
        node(Column{}, {named("text", node(Label{"Title"})), spacer("rest", [](Style& s) { s.height = 100; })});
    EXPECT_FLOAT_EQ(height_of(lay_out(column, {0, 0, 100, 50}), "text"), 18);
}

TEST(Flex, JustifyAndAlignPlaceChildren) {
    ViewNode single = node(Row{}, {spacer("only", [](Style& s) { s.width = 10, s.height = 10; })});
    single.style.justify = Justify::Between;
    EXPECT_EQ(node_of(lay_out(single), "only").rect.x0, 0);

    ViewNode centred = node(Row{}, {spacer("a", [](Style& s) { s.width = 10, s.height = 10; }),
                                    spacer("b", [](Style& s) { s.width = 10, s.align_self = Align::End; })});
    centred.style.justify = Justify::Center;
    centred.style.align = Align::Center;
    const UiLayout layout = lay_out(centred, {0, 0, 100, 50});
    EXPECT_EQ(node_of(layout, "a").rect, (UiRect{40, 20, 50, 30}));
    EXPECT_EQ(node_of(layout, "b").rect, (UiRect{50, 50, 60, 50})) << "no height of its own: measured 0, at the end";
}

TEST(Overlay, PlacesAbsoluteChildrenByAnchorAndOnlyThere) {
    const auto popup = [] {
        ViewNode view = spacer("popup", [](Style& s) { s.width = 20, s.height = 10; });
        view.style.absolute = AbsolutePlacement{Edge::End, Edge::End, -12, -12};
        return view;
    };
    ViewNode overlay = node(Overlay{}, {popup()});
    overlay.style.padding = Insets::all(5);
    EXPECT_EQ(node_of(lay_out(overlay, {0, 0, 100, 60}), "popup").rect, (UiRect{63, 33, 83, 43}));
    EXPECT_EQ(node_of(lay_out(node(Column{}, {popup()}), {0, 0, 100, 60}), "popup").rect, (UiRect{0, 0, 20, 10}));
}

TEST(PaintOrder, PutsRaisedNodesAfterEveryNodeBelowThem) {
    ViewNode popup = named("popup", node(Spacer{}));
    popup.style.absolute = AbsolutePlacement{};
    const UiLayout layout = lay_out(node(Overlay{}, {popup, named("after", node(Spacer{}))}));
    EXPECT_EQ(node_of(layout, "popup").layer, 1);
    EXPECT_GT(node_of(layout, "popup").paint_order, node_of(layout, "after").paint_order);
}

TEST(PaintOrder, KeepsWhatARaisedNodeRaisesUnderTheNextOneRaisedBesideIt) {
    // A panel that raises a guide of its own, and a menu raised after the panel, as a menu opens over a tree.
    const auto raised = [](std::string_view id, std::vector<ViewNode> children = {}) {
        return placed(named(id, node(Overlay{}, std::move(children))), 0, 0);
    };
    const ViewNode panel =
        raised("panel", {named("row", node(Spacer{})), raised("guide", {named("guide.part", node(Spacer{}))}),
                         named("later row", node(Spacer{}))});
    const UiLayout layout =
        lay_out(named("root", node(Overlay{}, {panel, raised("menu", {named("item", node(Spacer{}))}),
                                               named("base", node(Spacer{}))})));
    std::vector<std::pair<std::size_t, std::string>> order;
    for (const char* id : {"root", "panel", "row", "guide", "guide.part", "later row", "menu", "item", "base"})
        order.emplace_back(node_of(layout, id).paint_order, id);
    std::ranges::sort(order);
    std::vector<std::string> names;
    for (const auto& [rank, id] : order) names.push_back(id);
    EXPECT_THAT(names, ElementsAre("root", "base", "panel", "row", "later row", "guide", "guide.part", "menu", "item"));
    EXPECT_EQ(node_of(layout, "guide.part").layer, 2) << "the guide is raised twice, the menu once";
    EXPECT_EQ(node_of(layout, "item").layer, 1);
}

TEST(Scrolling, ClampsTheStoredOffsetToTheContent) {
    const auto scroller = [](float content) {
        return node(Column{},
                    {sized(named("scroll", node(Scroll{}, {spacer("content", [&](Style& s) { s.height = content; })})),
                           100, 100)});
    };
    const auto fifty = [](WidgetId) { return 50.0f; };
    const UiLayout short_content = lay_out(scroller(60), {0, 0, 400, 300}, fifty);
    EXPECT_EQ(node_of(short_content, "scroll").scroll->max_offset, 0);
    EXPECT_EQ(node_of(short_content, "content").rect.y0, 0);

    const UiLayout long_content = lay_out(scroller(400), {0, 0, 400, 300}, fifty);
    EXPECT_EQ(node_of(long_content, "scroll").scroll->max_offset, 300);
    EXPECT_EQ(node_of(long_content, "content").rect, (UiRect{0, -50, 100, 350}));
    EXPECT_EQ(node_of(long_content, "content").clip, (UiRect{0, 0, 100, 100}));
}

TEST(VirtualLists, MaterialiseTheRowsAroundTheViewport) {
    const auto list = [](std::uint64_t first, std::size_t rows) {
        ViewNode view =
            named("list", node(VirtualList{.item_count = 100, .item_extent = 20, .first_item = first, .overscan = 2}));
        view.children.assign(rows, node(Spacer{}));
        return node(Column{}, {sized(view, 50, 100)});
    };
    const UiLayout layout = lay_out(list(8, 10), {0, 0, 400, 300}, [](WidgetId) { return 210.0f; });
    EXPECT_EQ(node_of(layout, "list").scroll->content_extent, 2000);
    EXPECT_EQ(layout.nodes[node_of(layout, "list").children.front()].rect, (UiRect{0, -50, 50, -30}));
    EXPECT_THAT(virtual_list_window(layout, WidgetId::named("list")), Optional(ItemWindow{8, 18}));
    EXPECT_EQ(virtual_list_window(layout, layout.root().id), std::nullopt);

    ViewNode thousand = named("big", node(VirtualList{.item_count = 1000, .item_extent = 30}));
    EXPECT_EQ(node_of(lay_out(node(Column{}, {sized(thousand, 50, 90)})), "big").scroll->content_extent, 30000);
}

TEST(TextGeometry, PlacesTextCaretsAndSelections) {
    const UiTextStyle style;
    EXPECT_EQ(text_origin({0, 0, 100, 40}, "single", style), (UiVec2{0, 11}));
    EXPECT_EQ(text_origin({0, 0, 100, 40}, "two\nlines", style), (UiVec2{0, 0}));

    const BuiltInTextMeasurer measurer;
    const auto caret = [&](std::string_view text, std::size_t index) {
        const CaretPosition position = text_caret_position(text, index, style, measurer);
        return std::array{position.x, position.y, position.height};
    };
    EXPECT_THAT(caret("ab", 0), ElementsAre(0, 0, 18));
    EXPECT_THAT(caret("ab\ncd", 3), ElementsAre(0, 18, 18));
    EXPECT_THAT(caret("a\xc3\xa9", 2), ElementsAre(0.55f * 14, 0, 18)) << "inside the é: moved back to its start";

    const std::string text = "ab\ncd\nef";
    EXPECT_EQ(selection_segments(text, {1, 7}, style, measurer).size(), 3);
    EXPECT_EQ(selection_segments(text, {0, 3}, style, measurer).size(), 1) << "ending just past a line feed";
    EXPECT_THAT(selection_segments(text, {4, 4}, style, measurer), IsEmpty());
}

} // namespace
} // namespace corvane::ui
