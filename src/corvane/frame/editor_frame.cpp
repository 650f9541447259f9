#include "corvane/frame/editor_frame.hpp"

#include "corvane_editor/dispatch/editor_frame.hpp"
#include "corvane_editor/script_ui/snapshot/state_snapshot.hpp"
#include "corvane_editor/state/script_error_label.hpp"
#include "corvane_ui/interaction/interaction_pass.hpp"
#include "corvane_ui/layout/ui_layout.hpp"
#include "corvane_ui/paint/paint_tree.hpp"

namespace corvane::shell {
namespace {

using editor::EditorFrameError;

/// The dock's panels as the dark workspace draws them until the dock's own style is resolved.
const editor::DockChrome panel_chrome{.background = ui::Rgba::from_bytes(20, 21, 24),
                                      .foreground = ui::Rgba::from_bytes(209, 210, 214),
                                      .corner_radius = 10,
                                      .border = ui::Border{ui::Rgba{0, 0, 0, 1}, 1}};

/// The UI that the render commands describe: the areas, then the dock's panels, under one root.
struct FrameTree {
    ui::ViewNode root = editor::new_root_view_node();
    std::vector<editor::BlurRegion> blur_regions;
};

Result<FrameTree, EditorFrameError> build_frame_tree(App& app, std::vector<ui_script::RenderCommand>& commands,
                                                     ui::UiRect viewport) {
    const auto view_error = [](std::string message) {
        return std::unexpected(EditorFrameError{EditorFrameError::Protocol{std::move(message)}});
    };
    FrameTree tree;
    for (auto& command : commands) {
        if (const auto* area = std::get_if<ui_script::AreaCommand>(&command)) {
            auto node = ui_script::build_area_node(*area);
            if (!node) return view_error(node.error());
            tree.root.children.push_back(std::move(*node));
        }
        auto* dock = std::get_if<ui_script::DockCommand>(&command);
        if (!dock || !dock->root) continue;
        const float top_inset = dock->floating ? dock->floating->top_inset : 0;
        const ui::SplitPaneTree panes = editor::build_dock_layout_tree(*dock->root, {});
        const ui::UiRect workspace{viewport.x0, viewport.y0 + top_inset, viewport.x1, viewport.y1};
        const ui::SplitPaneLayout placed =
            ui::handle_dock_dividers(app.split_panes, panes, workspace, app.frame_input.events);
        editor::DockPanelLayout panels;
        auto laid = editor::layout_dock_panels(std::move(*dock->root), placed.panel_rects, panel_chrome,
                                               dock->floating.has_value(), viewport,
                                               dock->floating ? dock->floating->panel_inset : 0, panels);
        if (!laid) return view_error(laid.error());
        for (auto& node : panels.panel_nodes) tree.root.children.push_back(std::move(node));
        std::ranges::move(panels.blur_regions, std::back_inserter(tree.blur_regions));
    }
    return tree;
}

/// What the scripts are shown of the editor and the shell this frame.
editor::snapshot::SnapshotInput snapshot_input(const App& app, ui::UiRect screen, float scale_factor) {
    const editor::EditorApplication& editor = app.editor;
    editor::snapshot::SnapshotInput input{
        .theme = editor.settings.theme,
        .language = editor.settings.language,
        .mode = editor.settings.mode,
        .tool = editor.settings.tool,
        .spatial_view = editor.canvas.spatial_view.has_value(),
        .gizmo_mode = editor.canvas.spatial.gizmo_mode,
        .hub_visible = editor.hub.visible,
        .hub_can_return = editor.hub.can_return,
        .viewport = {screen.width(), screen.height(), scale_factor, editor.settings.window_controls_inset},
        .system_fonts = app.font_families,
        .export_presets = app.export_presets,
        .authoring = editor.authoring_notice,
    };
    if (editor.canvas.spatial_view) input.spatial_project = editor.canvas.spatial_view->project;
    return input;
}

CursorCode cursor_code(ui::CursorIcon icon) { return static_cast<CursorCode>(icon); }

} // namespace

Result<EditorFrameOutput, EditorFrameError> run_editor_frame(App& app, const ui::TextMeasurer& measurer,
                                                             ui::UiVec2 viewport, float scale_factor) {
    editor::begin_editor_frame(app.editor);
    const ui::UiRect screen{0, 0, std::max(viewport.x, 1.0f), std::max(viewport.y, 1.0f)};

    FrameTree tree;
    const editor::snapshot::SnapshotInput input = snapshot_input(app, screen, scale_factor);
    const editor::snapshot::TimelineSnapshotInput timeline;
    const editor::snapshot::StateSnapshot snapshot(input, app.editor.scene(), app.editor.selection,
                                                   app.editor.spatial_selection, timeline, &app.snapshot_cache);
    auto commands = editor::render_script_ui(app.scripts, snapshot);
    if (commands) {
        tree = CORVANE_TRY(build_frame_tree(app, *commands, screen));
    } else {
        tree.root.children.push_back(editor::new_script_error_label(commands.error()));
    }

    const auto layout_failed = [](ui::UiLayoutError error) {
        return std::unexpected(EditorFrameError{EditorFrameError::Layout{std::move(error)}});
    };
    const ui::ScrollOffsetSource scrolled = ui::stored_scroll_offsets(app.ui_interaction);
    auto layout = ui::layout_tree(tree.root, screen, measurer, scrolled);
    if (!layout) return layout_failed(layout.error());
    ui::InteractionOutput interaction = ui::interaction_pass(app.ui_interaction, app.frame_input, *layout, measurer);
    if (interaction.scrolled) {
        layout = ui::layout_tree(tree.root, screen, measurer, ui::stored_scroll_offsets(app.ui_interaction));
        if (!layout) return layout_failed(layout.error());
        ui::sync_widget_flags(app.ui_interaction, *layout, interaction.states);
    }

    EditorFrameOutput output;
    output.accessibility = ui::build_accessibility_nodes(*layout, interaction.states);
    const ui::UiPaintTheme& theme =
        app.editor.settings.theme == editor_core::Theme::Light ? ui::light_paint_theme : ui::dark_paint_theme;
    output.ui = ui::paint_tree_measured(*layout, interaction.states, theme, measurer);
    output.blur_regions = std::move(tree.blur_regions);
    output.cursor = cursor_code(ui::hovered_cursor_icon(*layout, interaction.states));

    // The widgets' responses go to the scripts' `respond`, whose intents queue the effects handed over below.
    if (interaction.copied_text) output.platform_effects.push_back(editor::effect::CopyText{*interaction.copied_text});
    for (editor::PlatformEffect& effect : std::exchange(app.editor.platform_effects, {}))
        output.platform_effects.push_back(std::move(effect));

    const bool animating =
        std::ranges::any_of(interaction.states.values(), [](const ui::WidgetState& state) { return state.animating; });
    output.redraw_needed = animating || !output.platform_effects.empty();
    return output;
}

} // namespace corvane::shell
