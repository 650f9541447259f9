#include "corvane_editor/script_ui/dock_layout.hpp"
#include "corvane_ui/layout/split_panes.hpp"
#include "corvane_ui/layout/ui_layout.hpp"
#include "script_ui_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::editor::test {
namespace {

using ui_script::AreaCommand;
using ui_script::DockCommand;
using ui_script::DockPanel;
using ui_script::DockSplit;

struct Frame {
    std::vector<ui_script::RenderCommand> commands;

    DockCommand& dock() {
        for (auto& command : commands)
            if (auto* dock = std::get_if<DockCommand>(&command)) return *dock;
        throw std::runtime_error("no dock");
    }
    std::vector<std::string> area_ids() const {
        std::vector<std::string> ids;
        for (const auto& command : commands)
            if (const auto* area = std::get_if<AreaCommand>(&command)) ids.push_back(area->id);
        return ids;
    }
};

const DockSplit& split(const ui_script::DockNode& node) { return std::get<DockSplit>(node); }
const DockPanel& panel(const ui_script::DockNode& node) { return std::get<DockPanel>(node); }

class Shell : public testing::Test {
protected:
    Frame render() {
        auto commands = render_script_ui(runtime, snapshot);
        EXPECT_TRUE(commands) << commands.error();
        return {commands ? std::move(*commands) : std::vector<ui_script::RenderCommand>{}};
    }

    ScriptRuntime runtime = loaded_runtime();
    SmallSnapshot snapshot;
};

TEST_F(Shell, LaysOutTheWorkspaceForTheWindowWidthAndTheMode) {
    snapshot.width = 640;
    Frame frame = render();
    const DockCommand& dock = frame.dock();
    EXPECT_EQ(dock.id, "shell");
    EXPECT_EQ(dock.floating->top_inset, 50);
    const DockSplit& columns = split(*dock.root);
    EXPECT_EQ(columns.id, "workspace.columns");
    EXPECT_EQ(columns.preferred_second_extent, 580);
    EXPECT_EQ(panel(*columns.first).id, "workspace.layers");
    EXPECT_EQ(panel(*columns.first).title, "Layers");
    EXPECT_EQ(panel(*columns.second).id, "workspace.canvas"); // Nothing selected: no inspector.
    EXPECT_THAT(frame.area_ids(),
                testing::ElementsAre("shell.top_left", "shell.mode", "shell.tools", "shell.top_right"));

    snapshot.width = 2000;
    snapshot.selection_kind = "entity";
    frame = render();
    const DockSplit& wide = split(*frame.dock().root);
    EXPECT_EQ(wide.preferred_second_extent, 1700);
    EXPECT_EQ(split(*wide.second).preferred_second_extent, 340);
    EXPECT_EQ(panel(*split(*wide.second).second).id, "workspace.properties");

    snapshot.editor_mode = "animate";
    snapshot.language = "de";
    frame = render();
    const DockSplit& row = split(*frame.dock().root);
    EXPECT_EQ(row.id, "workspace.timeline_row");
    EXPECT_EQ(row.axis, ui::Axis::Vertical);
    EXPECT_EQ(row.preferred_second_extent, 280);
    EXPECT_EQ(panel(*row.second).title, "Zeitleiste");
    EXPECT_EQ(split(*split(*split(*row.first).second).second).id, "workspace.animations_and_properties");
}

TEST_F(Shell, AnimateModeKeepsTheInspectorUnderTheAnimationsWhileSomethingIsSelected) {
    snapshot.editor_mode = "animate";
    snapshot.width = 1600;
    snapshot.height = 900;
    const auto right_column = [&] {
        Frame frame = render();
        const DockSplit& canvas_and_right = split(*split(*split(*frame.dock().root).first).second);
        EXPECT_EQ(canvas_and_right.id, "workspace.canvas_and_right");
        return std::move(*canvas_and_right.second);
    };
    EXPECT_EQ(panel(right_column()).id, "workspace.animations") << "nothing selected: the animations alone";

    for (const char* kind : {"entity", "group", "project"}) {
        snapshot.selection_kind = kind;
        const ui_script::DockNode column = right_column();
        const DockSplit& stacked = split(column);
        EXPECT_EQ(stacked.axis, ui::Axis::Vertical) << kind;
        EXPECT_EQ(panel(*stacked.first).id, "workspace.animations") << kind;
        EXPECT_EQ(panel(*stacked.second).id, "workspace.properties") << kind;

        // Laid out as the frame does, both panels share the column with room to be used.
        const ui::SplitPaneTree tree = build_dock_layout_tree(column, {});
        const ui::SplitPaneLayout panes = ui::layout_split_tree({}, tree, {0, 0, 340, 520});
        const ui::UiRect animations = panes.panel_rects.at(ui::WidgetId::named("workspace.animations"));
        const ui::UiRect inspector = panes.panel_rects.at(ui::WidgetId::named("workspace.properties"));
        EXPECT_EQ(inspector.x0, animations.x0) << kind;
        EXPECT_GT(inspector.y0, animations.y1 - 1) << kind;
        EXPECT_GT(animations.height(), 200) << kind;
        EXPECT_GT(inspector.height(), 200) << kind;
    }

    snapshot.editor_mode = "edit"; // Edit mode keeps the inspector alone in the right column, as tall as its rows.
    Frame frame = render();
    const DockPanel& inspector = panel(*split(*split(*frame.dock().root).second).second);
    EXPECT_EQ(inspector.id, "workspace.properties");
    EXPECT_EQ(inspector.height, ui_script::DockPanelHeight::Content);
}

TEST_F(Shell, ShowsOnlyTheHubOrTheSpatialWorkspaceWhenAsked) {
    snapshot.hub_visible = true;
    Frame hub = render();
    EXPECT_EQ(hub.dock().id, "hub_shell"); // The hub's own dock, and no chrome areas of the workspace.
    EXPECT_TRUE(hub.area_ids().empty());

    snapshot.hub_visible = false;
    snapshot.spatial_view = true;
    Frame frame = render();
    EXPECT_EQ(frame.dock().id, "spatial_shell");
    EXPECT_EQ(frame.dock().floating->top_inset, 1);
    EXPECT_EQ(split(*frame.dock().root).preferred_second_extent, 1024);
    EXPECT_THAT(frame.area_ids(), testing::ElementsAre("spatial.tools"));
}

TEST_F(Shell, TurnsClicksIntoIntentsEndToEnd) {
    const auto clicked = [](std::string id) { return WidgetResponse{.id = std::move(id), .clicked = true}; };
    auto intents = run_frame(runtime, snapshot, {clicked("history.controls.redo"), clicked("workspace_mode.animate")});
    ASSERT_TRUE(intents) << intents.error();
    ASSERT_EQ(intents->size(), 2u);
    EXPECT_EQ(intent::intent_name(intents->at(0)), "set_editor_mode");
    EXPECT_EQ(intents->at(0).get_if<intent::SetEditorMode>()->mode, editor_core::EditorMode::Animate);
    EXPECT_EQ(intent::intent_name(intents->at(1)), "redo");

    snapshot.spatial_view = true;
    intents = run_frame(runtime, snapshot, {clicked("transform_space.global"), clicked("history.controls.undo")});
    ASSERT_TRUE(intents) << intents.error();
    EXPECT_TRUE(intents->empty()); // The selected space is not chosen again, and the spatial shell has no history.
}

TEST_F(Shell, WhatTheShellRendersLaysOutInTheToolkit) {
    const ui::UiRect window{0, 0, 1280, 720};
    for (const char* mode : {"edit", "animate"}) {
        snapshot.editor_mode = mode;
        snapshot.selection_kind = "entity";
        Frame frame = render();
        const auto root = build_frame_root(frame.commands, window);
        ASSERT_TRUE(root) << root.error();
        const auto layout = ui::layout_tree(*root, window, ui::BuiltInTextMeasurer{});
        ASSERT_TRUE(layout) << format_layout_error(layout.error());
        const ui::LayoutNode* undo = layout->find(ui::WidgetId::named("history.controls.undo"));
        ASSERT_NE(undo, nullptr);
        EXPECT_EQ(undo->rect.width(), 26) << mode;
        EXPECT_GT(undo->rect.x0, 500) << mode; // In the centred mode area.
        EXPECT_LT(undo->rect.y1, 50) << mode;
    }
}

} // namespace
} // namespace corvane::editor::test
