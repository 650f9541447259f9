#include "view_fixture.hpp"

#include <gmock/gmock.h>

#include <cmath>

namespace corvane::ui_script {
namespace {

using testing::HasSubstr;

using RenderCommands = ViewScripts;

struct FrameCase {
    const char* commands;
    const char* outcome;
};

TEST_F(RenderCommands, CheckTheFrameAsAWhole) {
    for (const auto& [commands, outcome] : {
             FrameCase{"{}", "ok"},
             {"{ area('a'), area('a') }", "duplicate UI id 'a'"},
             {"{ area('a'), area('b', button('a')) }", "duplicate UI id 'a'"},
             {"{ area('', label()) }", "UI ids must not be empty"},
             {"{ area('a', nil, { min_width = 0 }), area('b', nil, { min_width = -0.0 }) }", "ok"},
             {"{ area('a', nil, { min_width = -1 }) }", "area min_width must be finite and non-negative"},
             {"{ area('a', nil, { min_width = 1/0 }) }", "area min_width must be finite and non-negative"},
             {"{ area('a', nil, { margin = { x = 0/0, y = 0 } }) }", "area offset must be finite"},
             {"{ area('a', nil, { style = { gap = -1 } }) }", "gap must be finite and non-negative"},
             {"{ area('a', nil, { anchor = 'top_left' }) }", "unknown anchor 'top_left'"},
             {"{ area('a', nil, { type = 'Area' }) }", "unknown render command 'Area'"},
             {"{ { type = 'native', target = 'toolbar' } }", "unknown native UI target 'toolbar'"},
             {"{ canvas, toolbar_content, area('a') }", "ok"},
             {"{ canvas, canvas }", "native canvas rendered twice"},
             {"{ toolbar_content, toolbar_content }", "native toolbar content rendered twice"},
             {"{ canvas, dock(canvas_panel()) }", "native canvas mounted in more than one dock panel"},
             {"{ dock(canvas_panel()), canvas }", "native canvas rendered twice"},
             {"{ dock(panel('layers')), canvas }", "ok"},
             {"{ dock(), { type = 'dock', id = 'other', top_bar = bar('t2'), tool_rail = bar('r2') } }",
              "dock shell rendered twice"},
             {"{ dock(), area('top') }", "duplicate UI id 'top'"},
         }) {
        EXPECT_EQ(frame_error(commands), outcome) << commands;
    }
}

TEST_F(RenderCommands, ReadAreasInTheirOrderAndRefuseWhatIsNotATable) {
    EXPECT_THAT(frame_error("{ 4 }"), HasSubstr("expected table"));
    EXPECT_THAT(frame_error("{ area('a', nil, { margin = { x = 1 } }) }"), HasSubstr("'y'"));
    // The margin is read before the id, and the anchor before the margin's numbers.
    EXPECT_THAT(frame_error("{ { type = 'area', anchor = 'left_top' } }"), HasSubstr("'margin'"));
    EXPECT_EQ(frame_error("{ area('a', nil, { anchor = 'up', margin = { x = 'left', y = 0 } }) }"),
              "unknown anchor 'up'");
    EXPECT_THAT(frame_error("{ area('a', nil, { child = 'label' }) }"), HasSubstr("'child'"));

    const auto commands = decode_frame("{ area('a', label(), { min_width = 300, margin = { x = 2, y = 3.5 } }) }");
    ASSERT_TRUE(commands) << commands.error();
    const auto& area = std::get<AreaCommand>(commands->front());
    EXPECT_EQ(area.id, "a");
    EXPECT_EQ(area.min_width, 300);
    EXPECT_EQ(area.margin.x, 2);
    EXPECT_EQ(area.margin.y, 3.5f);
}

TEST_F(RenderCommands, ShareOneNodeBudgetAcrossTheFrame) {
    // A column of n labels is n + 1 nodes.
    EXPECT_EQ(frame_error("{ area('a', labels(2047)), area('b', labels(2047)) }"), "ok");
    EXPECT_EQ(frame_error("{ area('a', labels(2047)), area('b', labels(2048)) }"), "UI tree exceeds 4096 nodes");
    // The bars' labels and the panel count too: 2 + 1 + 4093.
    EXPECT_EQ(frame_error("{ dock(panel('p', 'utility', ui_content(labels(4092)))) }"), "ok");
    EXPECT_EQ(frame_error("{ dock(panel('p', 'utility', ui_content(labels(4092)))), area('a') }"),
              "UI tree exceeds 4096 nodes");
    EXPECT_EQ(frame_error("{ area('a', labels(4093)), dock(panel('p')) }"), "dock tree exceeds 4096 nodes");
}

TEST_F(RenderCommands, BoundTheDepthOfViews) {
    EXPECT_EQ(frame_error("{ area('a', nested(32)) }"), "ok");
    EXPECT_EQ(frame_error("{ area('a', nested(33)) }"), "UI tree exceeds 32 levels");
}

TEST_F(RenderCommands, EndATableThatContainsItselfWithTheLimitsMessage) {
    lua.protect([&] {
           lua.run(R"lua(
            looped_view = column()
            looped_view.children[1] = looped_view
            looped_split = split("s", panel("p"), nil)
            looped_split.second = looped_split
            looped_row = tree_row("r", { kind = "branch" })
            looped_row.children = { looped_row }
            looped_scroll = { type = "scroll", id = "s", axis = "vertical", indicator = indicator }
            looped_scroll.child = looped_scroll
        )lua");
       })
        .value();
    for (const auto& [commands, outcome] : {
             FrameCase{"{ area('a', looped_view) }", "UI tree exceeds 32 levels"},
             {"{ area('a', looped_scroll) }", "UI tree exceeds 32 levels"},
             {"{ dock(looped_split) }", "dock tree exceeds 32 levels"},
             {"{ dock(panel('p', 'component_tree', { type = 'tree', id = 't', rows = { looped_row } })) }",
              "dock tree exceeds 32 levels"},
         }) {
        EXPECT_EQ(frame_error(commands), outcome) << commands;
    }
}

TEST_F(RenderCommands, BuildAnAreaAsAnOverlayPinnedToItsAnchor) {
    const auto build = [&](std::string_view area) {
        const auto commands = decode_frame("{ " + std::string(area) + " }");
        if (!commands) ADD_FAILURE() << commands.error();
        return build_area_node(std::get<AreaCommand>(commands.value().front()));
    };
    const auto pinned = build("area('pinned', label(), { anchor = 'right_top', margin = { x = -7, y = 7 }, style = {"
                              " layout = 'horizontal', absolute = { horizontal = 'center', x = 99 },"
                              " frame = { min_width = 120 }, corner_radius = 6, tooltip = 'Tip' } })");
    ASSERT_TRUE(pinned) << pinned.error();
    EXPECT_EQ(pinned->id, ui::WidgetId::named("pinned"));
    EXPECT_TRUE(std::holds_alternative<ui::Overlay>(pinned->kind));
    EXPECT_EQ(pinned->style.absolute, (ui::AbsolutePlacement{ui::Edge::End, ui::Edge::Start, -7, 7}));
    EXPECT_EQ(pinned->style.min_width, 120);
    EXPECT_EQ(pinned->style.corner_radii, ui::CornerRadii::all(6));
    EXPECT_EQ(pinned->style.max_width, INFINITY);
    EXPECT_FALSE(pinned->tooltip);
    EXPECT_EQ(pinned->text_style, ui::default_ui_text_style());
    ASSERT_EQ(pinned->children.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<ui::Label>(pinned->children[0].kind));

    const auto anchored = build("area('a', nil, { anchor = 'center_bottom', min_width = 300,"
                                " style = { frame = { min_width = 120 } } })");
    ASSERT_TRUE(anchored);
    EXPECT_EQ(anchored->style.min_width, 300);
    EXPECT_EQ(anchored->style.absolute->horizontal, ui::Edge::Center);
    EXPECT_EQ(anchored->style.absolute->vertical, ui::Edge::End);
    EXPECT_EQ(build("area('a', nil, { min_width = 300, style = { frame = { min_width = 400 } } })")->style.min_width,
              400);

    // Alone, the area's ids need only be unique among themselves.
    EXPECT_TRUE(build("area('a', button('b'))"));
    EXPECT_EQ(build("area('a', button('a'))").error(), "duplicate UI id 'a'");
}

struct DockCase {
    const char* dock;
    const char* outcome;
};

TEST_F(RenderCommands, CheckTheDockShell) {
    for (const auto& [dock, outcome] : {
             DockCase{"dock()", "ok"},
             {"dock(split('s', panel('a'), canvas_panel()))", "ok"},
             {"dock(split('s', canvas_panel('c1'), canvas_panel('c2')))",
              "native canvas mounted in more than one dock panel"},
             {"dock(panel('p', 'canvas'))", "canvas dock panel must mount native canvas content"},
             {"dock(panel('p', 'timeline', canvas))", "native canvas content requires a canvas dock panel"},
             {"dock(panel('p', 'component_tree', ui_content(label())))", "ok"},
             {"dock(panel('p', 'component_tree'))", "component_tree dock panel must contain a tree"},
             {"dock(panel('p', 'utility', nil, { title = '' }))", "dock panel title must not be empty"},
             {"dock(panel('p', 'utility', nil, { title = 'Layers' }))", "ok"},
             {"dock(split('s', panel('a'), panel('b'), { divider_width = 0 }))",
              "dock divider_width must be finite and positive"},
             {"dock(split('s', panel('a'), panel('b'), { preferred_second_extent = -1 }))",
              "dock preferred_second_extent must be finite and non-negative"},
             {"dock(split('p', panel('a'), panel('b', 'utility', ui_content(button('p')))))", "duplicate UI id 'p'"},
             {"dock(nil, { id = 'top' })", "duplicate UI id 'top'"},
             {"dock(nil, { style = { opacity = 2 } })", "opacity must be finite and between zero and one"},
             {"dock(nil, { divider_color = { r = 0, g = 0, b = 0, a = 2 } })",
              "dock divider_color components must be finite and between zero and one"},
             {"dock(nil, { floating = { panel_inset = 4, top_inset = -1 } })",
              "floating dock top_inset must be finite and non-negative"},
             {"dock(nil, { floating = { panel_inset = 0/0 } })",
              "floating dock panel_inset must be finite and non-negative"},
             {"dock(nil, { floating = {} })", "ok"},
             {"dock(nil, { tool_rail = { id = 'rail', extent = 0, child = label() } })",
              "fixed dock panel extent must be finite and positive"},
             {"dock(panel('p', 'utility', nil, { background = { r = 2, g = 0, b = 0 } }))",
              "dock panel background components must be finite and between zero and one"},
             {"dock(panel('p', 'utility', nil, { backdrop_blur = -1 }))",
              "dock panel backdrop_blur must be finite and non-negative"},
             {"dock(panel('p', 'utility', nil, { minimum = { height = -1 } }))",
              "dock panel minimum.height must be finite and non-negative"},
             {"dock(panel('p', 'utility', { type = 'tree', id = 't', rows = { tree_row('') } }))",
              "UI ids must not be empty"},
             {"dock(panel('p', 'utility', { type = 'tree', id = 't', rows = { tree_row('r', { label = '' }) } }))",
              "dock tree row label must not be empty"},
             {"dock(panel('p', 'utility', { type = 'tree', id = 't', rows = { tree_row('r', { expanded = true }) } }))",
              "leaf dock tree rows cannot be expanded or contain children"},
             {"dock(panel('p', 'utility', { type = 'tree', id = 'row1', rows = nested_rows(2) }))",
              "duplicate UI id 'row1'"},
             // A panel at depth 0 gives its rows depth 1 on.
             {"dock(panel('p', 'component_tree', { type = 'tree', id = 't', rows = nested_rows(32) }))", "ok"},
             {"dock(panel('p', 'component_tree', { type = 'tree', id = 't', rows = nested_rows(33) }))",
              "dock tree exceeds 32 levels"},
             {"dock({ type = 'leaf' })", "unknown dock node 'leaf'"},
             {"dock(split('s', panel('a'), panel('b'), { axis = 'diagonal' }))", "unknown dock axis 'diagonal'"},
             {"dock(panel('p', 'inspector'))", "unknown dock panel kind 'inspector'"},
             {"dock(panel('p', 'utility', nil, { height = 'auto' }))", "unknown dock panel height 'auto'"},
             {"dock(panel('p', 'utility', { type = 'view' }))", "unknown dock panel content 'view'"},
             {"dock(panel('p', 'canvas', { type = 'native', target = 'toolbar_content' }))",
              "unknown native dock target 'toolbar_content'"},
             {"dock(panel('p', 'utility', { type = 'tree', id = 't', rows = { tree_row('r', { kind = 'twig' }) } }))",
              "unknown dock tree row kind 'twig'"},
         }) {
        EXPECT_EQ(frame_error("{ " + std::string(dock) + " }"), outcome) << dock;
    }
    EXPECT_THAT(frame_error("{ dock(split('s', panel('a'), panel('b'), { preferred_second_extent = false })) }"),
                HasSubstr("'preferred_second_extent'"));
}

TEST_F(RenderCommands, DecodeTheDockWithItsDefaults) {
    const auto commands = decode_frame(
        "{ dock(split('s', panel('a', 'utility', nil, { minimum = { width = 80 } }), panel('b', 'component_tree',"
        " { type = 'tree', id = 't', rows = nested_rows(2) }, { height = 'content', removable = false }),"
        " { axis = 'vertical', divider_width = nil, preferred_second_extent = 240 }), { floating = {} }) }");
    ASSERT_TRUE(commands) << commands.error();
    const auto& dock = std::get<DockCommand>(commands->front());
    EXPECT_EQ(dock.floating->panel_inset, 0);
    EXPECT_EQ(dock.top_bar.extent, 40);
    const auto& split = std::get<DockSplit>(*dock.root);
    EXPECT_EQ(split.axis, ui::Axis::Vertical);
    EXPECT_EQ(split.divider_width, 6);
    EXPECT_EQ(split.preferred_second_extent, 240);
    const auto& first = std::get<DockPanel>(*split.first);
    EXPECT_EQ(first.minimum.x, 80);
    EXPECT_EQ(first.minimum.y, 0);
    EXPECT_EQ(first.height, DockPanelHeight::Fill);
    EXPECT_TRUE(first.removable);
    EXPECT_TRUE(std::holds_alternative<EmptyContent>(first.content));
    const auto& second = std::get<DockPanel>(*split.second);
    EXPECT_EQ(second.height, DockPanelHeight::Content);
    EXPECT_FALSE(second.removable);
    const auto& tree = std::get<DockTree>(second.content);
    ASSERT_EQ(tree.rows.size(), 1u);
    EXPECT_EQ(tree.rows[0].kind, DockTreeRowKind::Branch);
    EXPECT_TRUE(tree.rows[0].enabled);
    ASSERT_EQ(tree.rows[0].children.size(), 1u);
    EXPECT_EQ(tree.rows[0].children[0].label, "row2");
}

TEST_F(RenderCommands, ExpectADockWhereADockIsDecoded) {
    const auto decoded = lua.protect([&] {
        NodeCounter nodes;
        return decode_dock_command(lua.run("return dock(nil, { type = 'Dock' })").table(), nodes);
    });
    EXPECT_EQ(decoded.error(), "expected a dock command");
}

} // namespace
} // namespace corvane::ui_script
