#include "corvane/frame/editor_frame.hpp"

#include "corvane/frame/canvas_step.hpp"
#include "corvane/frame/widget_responses.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_editor/dispatch/editor_frame.hpp"
#include "corvane_editor/dispatch/handle_intent.hpp"
#include "corvane_editor/input/canvas_shortcuts.hpp"
#include "corvane_editor/operations/paste.hpp"
#include "corvane_editor/playback/playback_clocks.hpp"
#include "corvane_editor/script_ui/snapshot/state_snapshot.hpp"
#include "corvane_editor/script_ui/snapshot/template_summaries.hpp"
#include "corvane_editor_canvas/space_3d/spatial_view.hpp"
#include "corvane_editor/state/script_error_label.hpp"
#include "corvane_intent/intent.hpp"
#include "corvane_ui/interaction/interaction_pass.hpp"
#include "corvane_ui/layout/ui_layout.hpp"
#include "corvane_ui/paint/paint_tree.hpp"

namespace corvane::shell {
namespace {

using editor::EditorFrameError;

/// How long the pointer rests on a button before its tooltip shows.
constexpr double tooltip_wait_seconds = 0.7;

/// The dock's panels as the dark workspace draws them until the dock's own style is resolved.
const editor::DockChrome panel_chrome{.background = ui::Rgba::from_bytes(20, 21, 24),
                                      .foreground = ui::Rgba::from_bytes(209, 210, 214),
                                      .corner_radius = 10,
                                      .border = ui::Border{ui::Rgba{0, 0, 0, 1}, 1}};

/// The UI that the render commands describe: the areas, then the dock's panels, under one root.
struct FrameTree {
    ui::ViewNode root = editor::new_root_view_node();
    std::vector<editor::BlurRegion> blur_regions;
    /// Present when the UI holds the native canvas.
    std::optional<CanvasPlacement> canvas;
};

Result<FrameTree, EditorFrameError> build_frame_tree(App& app, std::vector<ui_script::RenderCommand>& commands,
                                                     ui::UiRect viewport) {
    const auto view_error = [](std::string message) {
        return std::unexpected(EditorFrameError{EditorFrameError::Protocol{std::move(message)}});
    };
    FrameTree tree;
    for (auto& command : commands) {
        if (std::holds_alternative<ui_script::NativeCanvas>(command)) tree.canvas = CanvasPlacement{viewport, viewport};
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
        if (panels.canvas_rect) {
            CanvasPlacement canvas{
                .rect = *panels.canvas_rect, .visible = *panels.canvas_rect, .divider_claimed = placed.consumed};
            for (const ui::SplitDivider& divider : placed.dividers) canvas.divider_bands.push_back(divider.hit_rect);
            tree.canvas = std::move(canvas);
        }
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
        .open_export = app.open_export_window,
        .hub_visible = editor.hub.visible,
        .hub_can_return = editor.hub.can_return,
        .viewport = {screen.width(), screen.height(), scale_factor, editor.settings.window_controls_inset},
        .system_fonts = app.font_families,
        .export_status = editor.export_status,
        .export_presets = app.export_presets,
        .templates = editor::snapshot::builtin_template_summaries(),
        .authoring = editor.authoring_notice,
    };
    if (editor.canvas.spatial_view) input.spatial_project = editor.canvas.spatial_view->project;
    if (editor.import_report) input.import_report = *editor.import_report;
    return input;
}

CursorCode cursor_code(ui::CursorIcon icon) { return static_cast<CursorCode>(icon); }

/// The 3D view closes once its project is gone or holds nothing in 3D, and the 3D selection follows it.
void close_stale_spatial_view(editor::EditorApplication& editor) {
    const auto& view = editor.canvas.spatial_view;
    if (!view) return;
    const document::Project* project = editor.scene().projects.find(view->project);
    if (project && !project->entities_3d.empty()) return;
    editor_canvas::exit_spatial_view(editor.canvas);
    editor.spatial_selection = {};
}

/// Whether the keyboard is the document's this frame: no text field and no text on the canvas holds it.
bool text_has_keyboard(const App& app, const ui::UiLayout& layout) {
    if (app.editor.canvas.text_edit) return true;
    const auto focus = app.ui_interaction.focus;
    return focus && editor::is_text_field_widget(layout, *focus);
}

/// The document keys in both modes, and the canvas's editing keys in edit mode. The hub has no canvas behind it,
/// and a canvas gesture or a text being typed keeps its keys to itself.
void run_keyboard_shortcuts(App& app, const ui::UiLayout& layout, std::span<const ui::InputEvent> events,
                            editor::FrameCommands& commands) {
    editor::EditorApplication& editor = app.editor;
    if (editor.canvas.gesture || text_has_keyboard(app, layout)) return;
    if (editor::asks_for_export_window(events)) app.open_export_window = true;
    for (intent::Intent& intent : editor::application_shortcut_intents(events))
        editor::handle_intent(editor, std::move(intent), commands);
    if (editor.hub.visible || editor.settings.mode != editor_core::EditorMode::Edit) return;
    for (editor::CanvasCommand& command : editor::canvas_shortcut_intents(events)) {
        match(
            command, [&](intent::Intent& intent) { editor::handle_intent(editor, std::move(intent), commands); },
            [&](editor::PasteText& paste) { editor::paste_document_fragment(editor, paste.text, commands); });
    }
}

/// Shows a failing `respond` over everything else, as a child of the UI's root for the screen reader.
Result<void, EditorFrameError> add_error_overlay(EditorFrameOutput& output, std::string message, ui::UiRect screen,
                                                 const ui::UiPaintTheme& theme) {
    const ui::ViewNode label = editor::new_script_error_label(std::move(message));
    const ui::BuiltInTextMeasurer metrics;
    auto layout = ui::layout_tree(label, screen, metrics);
    if (!layout) return std::unexpected(EditorFrameError{EditorFrameError::Layout{std::move(layout.error())}});
    const ui::WidgetStates none;
    ui::AccessibilityTree overlay = ui::build_accessibility_nodes(*layout, none);
    if (!overlay.nodes.empty()) {
        overlay.nodes.front().role = ui::AccessibilityRole::Label;
        for (ui::AccessibilityNode& node : output.accessibility.nodes)
            if (node.id == output.accessibility.root) node.children.push_back(overlay.root);
        std::ranges::move(overlay.nodes, std::back_inserter(output.accessibility.nodes));
    }
    ui::append_draw_list(output.ui, ui::paint_tree(*layout, none, theme));
    return {};
}

/// The pointer resting on a button waits for its tooltip; playing clocks want their next picture.
bool has_tooltip(const ui::UiLayout& layout, ui::WidgetId widget) {
    const ui::LayoutNode* node = layout.find(widget);
    return node && node->tooltip.has_value();
}

std::chrono::duration<double> next_frame_interval(const App& app, const ui::UiLayout& layout) {
    std::chrono::duration<double> interval = idle_redraw_interval;
    if (app.editor.settings.mode == editor_core::EditorMode::Animate)
        interval = std::min<std::chrono::duration<double>>(
            interval, editor::next_frame_interval(app.editor.scene().projects, app.editor.playback));
    if (auto rested = ui::hover_duration(app.ui_interaction, app.frame_input.time);
        rested && rested->seconds < tooltip_wait_seconds && has_tooltip(layout, rested->widget))
        interval = std::min<std::chrono::duration<double>>(
            interval, std::chrono::duration<double>(tooltip_wait_seconds - rested->seconds));
    return interval;
}

/// What the canvas draws, under and over the projects it shows; its cursor where the UI has none of its own, and
/// its input-method area for the text typed on it. True while the canvas animates.
bool show_canvas(const App& app, editor_canvas::CanvasFrameOutput& canvas, EditorFrameOutput& output) {
    output.canvas_views = canvas_views(app, canvas);
    output.canvas_under = std::move(canvas.background);
    output.canvas_over = std::move(canvas.overlay);
    if (output.cursor == CursorCode::Default && canvas.cursor != editor_canvas::CanvasCursor::Unset)
        output.cursor = static_cast<CursorCode>(canvas.cursor);
    if (!output.ime_area && canvas.ime_area)
        output.ime_area =
            ui::UiRect{canvas.ime_area->min_x, canvas.ime_area->min_y, canvas.ime_area->max_x, canvas.ime_area->max_y};
    return canvas.animating;
}

} // namespace

Result<EditorFrameOutput, EditorFrameError> run_editor_frame(App& app, const ui::TextMeasurer& measurer,
                                                             ui::UiVec2 viewport, float scale_factor) {
    editor::EditorApplication& editor = app.editor;
    editor::begin_editor_frame(editor);
    const bool animating_mode = editor.settings.mode == editor_core::EditorMode::Animate;
    if (animating_mode) editor::advance_playback(editor.playback, editor.scene().projects, app.frame_input.time);
    const ui::UiRect screen{0, 0, std::max(viewport.x, 1.0f), std::max(viewport.y, 1.0f)};
    close_stale_spatial_view(editor);

    FrameTree tree;
    const editor::snapshot::SnapshotInput input = snapshot_input(app, screen, scale_factor);
    const editor::snapshot::TimelineSnapshotInput timeline;
    const editor::snapshot::StateSnapshot snapshot(input, editor.scene(), editor.selection, editor.spatial_selection,
                                                   timeline, &app.snapshot_cache);
    auto commands = editor::render_script_ui(app.scripts, snapshot);
    app.open_export_window = false;
    // Named before the tree takes the commands apart.
    std::vector<editor::WidgetPartEntry> parts;
    if (commands) {
        parts = editor::collect_widget_parts(*commands);
        tree = CORVANE_TRY(build_frame_tree(app, *commands, screen));
    } else {
        tree.root.children.push_back(editor::new_script_error_label(commands.error()));
    }

    std::optional<ui::WidgetId> exit_spatial_view;
    if (editor.canvas.spatial_view) {
        ui::ViewNode button = editor::build_exit_spatial_view_button(
            std::string(editor::exit_spatial_view_label(static_cast<int>(editor.settings.language))));
        exit_spatial_view = button.id;
        tree.root.children.push_back(std::move(button));
    }

    const auto layout_failed = [](ui::UiLayoutError error) {
        return std::unexpected(EditorFrameError{EditorFrameError::Layout{std::move(error)}});
    };
    const ui::ScrollOffsetSource scrolled = ui::stored_scroll_offsets(app.ui_interaction);
    auto layout = ui::layout_tree(tree.root, screen, measurer, scrolled);
    if (!layout) return layout_failed(layout.error());
    // While the canvas drags, the keyboard belongs to it and not to a text field that happens to have focus.
    const bool canvas_busy = editor.canvas.gesture.has_value();
    const ui::UiFrameInput ui_input = canvas_busy ? editor::to_ui_events(app.frame_input) : app.frame_input;
    ui::InteractionOutput interaction = ui::interaction_pass(app.ui_interaction, ui_input, *layout, measurer);
    if (interaction.scrolled) {
        layout = ui::layout_tree(tree.root, screen, measurer, ui::stored_scroll_offsets(app.ui_interaction));
        if (!layout) return layout_failed(layout.error());
        ui::sync_widget_flags(app.ui_interaction, *layout, interaction.states);
    }

    EditorFrameOutput output;
    output.accessibility = ui::build_accessibility_nodes(*layout, interaction.states);
    const ui::UiPaintTheme& theme =
        editor.settings.theme == editor_core::Theme::Light ? ui::light_paint_theme : ui::dark_paint_theme;
    output.ui = ui::paint_tree_measured(*layout, interaction.states, theme, measurer);
    output.blur_regions = std::move(tree.blur_regions);
    output.cursor = cursor_code(ui::hovered_cursor_icon(*layout, interaction.states));
    bool redraw =
        std::ranges::any_of(interaction.states.values(), [](const ui::WidgetState& state) { return state.animating; });

    if (exit_spatial_view && ui::widget_state(interaction.states, *exit_spatial_view).clicked) {
        editor_canvas::exit_spatial_view(editor.canvas);
        editor.spatial_selection = {};
        redraw = true;
    }

    // Everything that changes the document this frame, applied together in the order it was produced.
    editor::FrameCommands frame_commands;
    // The canvas's own keys are taken out before the canvas runs, while its state still says what they will do.
    std::vector<ui::InputEvent> shortcut_events;
    for (const ui::InputEvent& event : app.frame_input.events)
        if (!tree.canvas || !canvas_takes_key(app, event)) shortcut_events.push_back(event);
    std::optional<editor_canvas::CanvasFrameOutput> canvas;
    const editor_canvas::CanvasChanges* canvas_changes = nullptr;
    if (tree.canvas) {
        const auto focus = app.ui_interaction.focus;
        const bool text_field_focused = focus && editor::is_text_field_widget(*layout, *focus);
        canvas = run_canvas_step(app, *tree.canvas, *layout, text_field_focused, frame_commands);
        canvas_changes = &canvas->changes;
    }
    run_keyboard_shortcuts(app, *layout, shortcut_events, frame_commands);
    redraw = redraw || app.open_export_window;

    std::optional<std::string> respond_error;
    if (commands) {
        const FrameResponses responses = build_widget_responses(parts, interaction.states, *layout, app.ui_interaction);
        auto intents = editor::respond_script_ui(app.scripts, responses.responses);
        if (!intents) {
            respond_error = intents.error();
            redraw = true;
        } else {
            redraw = redraw || responses.window_changed || responses.activity || !intents->empty();
            for (intent::Intent& intent : *intents) editor::handle_intent(editor, std::move(intent), frame_commands);
        }
    }

    redraw = redraw || !frame_commands.empty();
    editor::apply_frame_commands(editor, std::move(frame_commands));
    if (canvas_changes) {
        apply_canvas_selection(app, *canvas_changes);
        redraw = redraw || !std::holds_alternative<std::monostate>(canvas_changes->selection_request) ||
                 canvas_changes->play_project || canvas_changes->rewind_composition;
    }
    if (canvas && show_canvas(app, *canvas, output)) redraw = true;

    if (respond_error) CORVANE_TRY(add_error_overlay(output, *respond_error, screen, theme));

    if (interaction.copied_text)
        output.platform_effects.push_back(editor::effect::CopyText{*interaction.copied_text});
    else if (canvas_changes && canvas_changes->clipboard_text)
        output.platform_effects.push_back(editor::effect::CopyText{*canvas_changes->clipboard_text});
    for (editor::PlatformEffect& effect : std::exchange(editor.platform_effects, {}))
        output.platform_effects.push_back(std::move(effect));

    output.next_frame_interval = next_frame_interval(app, *layout);
    output.redraw_needed = redraw || !output.platform_effects.empty();
    return output;
}

} // namespace corvane::shell
