#include "script_ui_fixture.hpp"

#include "corvane_editor/script_ui/dock_layout.hpp"
#include "corvane_editor/script_ui/snapshot_checks.hpp"

#include <gtest/gtest.h>

namespace corvane::editor::test {

using ui_script::TableWriter;

Result<> SmallSnapshot::check() const {
    if (refusal) return fail(*refusal);
    return check_snapshot_viewport({width, height, 1, window_controls_inset});
}

void SmallSnapshot::write(TableWriter& state) const {
    state.set("protocol_version", 1);
    state.set("theme", theme);
    state.set("language", language);
    state.set("editor_mode", editor_mode);
    state.set("spatial_view", spatial_view);
    state.set("dismiss_overlays", false);
    state.set("active_tool", "cursor");
    state.set("viewport", [&](TableWriter& viewport) {
        viewport.set("width", width);
        viewport.set("height", height);
        viewport.set("pixels_per_point", 1.0f);
        viewport.set("window_controls_inset", window_controls_inset);
    });
    state.set("hub", [&](TableWriter& hub) {
        hub.set("visible", hub_visible);
        hub.set("can_return", false);
        hub.set("recent_documents", [](TableWriter&) {});
        hub.set("showcase_projects", [](TableWriter&) {});
    });
    state.set("selection", [&](TableWriter& selection) { selection.set("kind", selection_kind); });
    if (extra) extra(state);
}

ScriptRuntime loaded_runtime() {
    ScriptRuntime runtime;
    reload_script_runtime(runtime);
    EXPECT_EQ(runtime.last_error, std::nullopt);
    return runtime;
}

std::string run_lua(ScriptRuntime& runtime, std::string_view source) {
    if (!runtime.loaded) return "nothing loaded";
    ui_script::LuaState& lua = runtime.loaded->lua;
    const auto result = lua.protect([&] { return lua.run(source, "=test").text(); });
    return result ? *result : result.error();
}

Result<ui::ViewNode> build_frame_root(std::vector<ui_script::RenderCommand>& commands, ui::UiRect window) {
    ui::ViewNode root = new_root_view_node();
    for (auto& command : commands) {
        if (const auto* area = std::get_if<ui_script::AreaCommand>(&command))
            root.children.push_back(CORVANE_TRY(ui_script::build_area_node(*area)));
        auto* dock = std::get_if<ui_script::DockCommand>(&command);
        if (!dock || !dock->root) continue;
        const float top_inset = dock->floating ? dock->floating->top_inset : 0;
        const ui::SplitPaneTree tree = build_dock_layout_tree(*dock->root, {});
        const ui::UiRect workspace{window.x0, window.y0 + top_inset, window.x1, window.y1};
        const ui::SplitPaneLayout panes = ui::layout_split_tree(ui::SplitPaneState{}, tree, workspace);
        // As the frame loop derives it: the dock's own style, else the dark defaults.
        const ui_script::ScriptStyle& style = dock->style;
        const DockChrome chrome{.background = style.background.value_or(ui::Rgba::from_bytes(20, 21, 24)),
                                .foreground = style.foreground.value_or(ui::Rgba::from_bytes(209, 210, 214)),
                                .corner_radius = style.corner_radius.value_or(0),
                                .border = style.border};
        DockPanelLayout panels;
        CORVANE_TRY(layout_dock_panels(std::move(*dock->root), panes.panel_rects, chrome, dock->floating.has_value(),
                                       window, dock->floating ? dock->floating->panel_inset : 0, panels));
        for (auto& node : panels.panel_nodes) root.children.push_back(std::move(node));
    }
    return root;
}

Result<ui::UiLayout> lay_out_frame(ScriptRuntime& runtime, const SnapshotSource& snapshot, ui::UiRect window,
                                   const ui::TextMeasurer& measurer) {
    runtime.text_measurer = &measurer;
    auto commands = render_script_ui(runtime, snapshot);
    runtime.text_measurer = nullptr;
    if (!commands) return fail(std::move(commands.error()));
    const ui::ViewNode root = CORVANE_TRY(build_frame_root(*commands, window));
    auto layout = ui::layout_tree(root, window, measurer);
    if (!layout) return fail(format_layout_error(layout.error()));
    return std::move(*layout);
}

Result<std::vector<intent::Intent>> run_frame(ScriptRuntime& runtime, const SnapshotSource& snapshot,
                                              std::vector<WidgetResponse> responses) {
    CORVANE_TRY(render_script_ui(runtime, snapshot));
    responses.push_back(pointer_response(ui::UiVec2{5, 5}));
    ui_script::DecodedIntents decoded = CORVANE_TRY(respond_script_ui(runtime, responses));
    if (decoded.error) return fail(std::move(*decoded.error));
    return std::move(decoded.intents);
}

} // namespace corvane::editor::test
