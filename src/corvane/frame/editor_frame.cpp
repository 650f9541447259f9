#include "corvane/frame/editor_frame.hpp"

#include "corvane/frame/canvas_step.hpp"
#include "corvane/frame/preset_drag.hpp"
#include "corvane/frame/script_input.hpp"
#include "corvane/frame/tooltip.hpp"
#include "corvane/frame/ui_pass.hpp"
#include "corvane/frame/widget_responses.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_editor/dispatch/editor_frame.hpp"
#include "corvane_editor/dispatch/handle_intent.hpp"
#include "corvane_editor/input/canvas_shortcuts.hpp"
#include "corvane_editor/operations/paste.hpp"
#include "corvane_editor/playback/playback_clocks.hpp"
#include "corvane_editor/script_ui/catalogue_names.hpp"
#include "corvane_editor/script_ui/snapshot/state_snapshot.hpp"
#include "corvane_editor/state/script_error_label.hpp"
#include "corvane_editor_canvas/space_3d/spatial_view.hpp"
#include "corvane_intent/intent.hpp"
#include "corvane_ui/interaction/interaction_pass.hpp"
#include "corvane_ui/interaction/window_stack.hpp"
#include "corvane_ui/layout/ui_layout.hpp"
#include "corvane_ui/paint/paint_tree.hpp"

namespace corvane::shell {
namespace {

using editor::EditorFrameError;

/// The UI that the render commands describe: the areas, then the dock's panels, under one root.
struct FrameTree {
    ui::ViewNode root = editor::new_root_view_node();
    /// Each area's node, in the order they are drawn.
    std::vector<ui::WidgetId> areas;
    /// The dock that fills the window: the hub, the workspace or the 3D workspace.
    std::optional<ui::WidgetId> view;
    std::vector<editor::BlurRegion> blur_regions;
    /// The visible dividers of a docked dock, drawn under the UI.
    std::vector<editor::ToolbarDivider> divider_boxes;
    /// Present when the UI holds the native canvas.
    std::optional<CanvasPlacement> canvas;
    std::vector<ui::UiRect> divider_bands;
    bool divider_changed = false;
    bool divider_took_pointer = false;
    CursorCode divider_cursor = CursorCode::Default;
};

/// The dock's colours and shape: the dock command's own where it gives them, else the theme's.
editor::DockChrome dock_chrome(const ui_script::DockCommand& dock, editor_core::Theme theme) {
    const bool light = theme == editor_core::Theme::Light;
    const ui_script::ScriptStyle& style = dock.style;
    return {
        .background =
            style.background.value_or(light ? ui::Rgba::from_bytes(247, 247, 244) : ui::Rgba::from_bytes(20, 21, 24)),
        .foreground =
            style.foreground.value_or(light ? ui::Rgba::from_bytes(37, 37, 35) : ui::Rgba{0.82f, 0.825f, 0.84f, 1}),
        .corner_radius = style.corner_radius.value_or(0),
        .border = style.border,
        .shadow = style.shadow,
        .divider_color =
            dock.divider_color.value_or(light ? ui::Rgba::from_bytes(206, 206, 199) : ui::Rgba::from_bytes(10, 11, 13)),
    };
}

/// The height of every panel that follows its content, by its id, and that content as converted for measuring.
Result<void, EditorFrameError> measure_content_heights(const ui_script::DockNode& node, float inset,
                                                       const ui::TextMeasurer& measurer,
                                                       editor::DockContentHeights& heights,
                                                       editor::ConvertedPanels& converted) {
    if (const auto* split = std::get_if<ui_script::DockSplit>(&node)) {
        if (split->first) CORVANE_TRY(measure_content_heights(*split->first, inset, measurer, heights, converted));
        if (split->second) CORVANE_TRY(measure_content_heights(*split->second, inset, measurer, heights, converted));
        return {};
    }
    const auto& panel = std::get<ui_script::DockPanel>(node);
    const auto* view = std::get_if<ui_script::ScriptViewNode>(&panel.content);
    if (panel.height != ui_script::DockPanelHeight::Content || !view) return {};
    auto content = ui_script::validate_and_convert_view(*view);
    if (!content) return std::unexpected(EditorFrameError{EditorFrameError::Protocol{std::move(content.error())}});
    auto height = ui::measure_dock_content_height(*content, panel.minimum.y, inset, measurer);
    if (!height) return std::unexpected(EditorFrameError{EditorFrameError::Layout{std::move(height.error())}});
    const ui::WidgetId id = ui::WidgetId::named(panel.id);
    heights[id] = *height;
    converted.insert_or_assign(id, std::move(*content));
    return {};
}

Result<FrameTree, EditorFrameError> build_frame_tree(App& app, std::vector<ui_script::RenderCommand>& commands,
                                                     ui::UiRect viewport, const ui::TextMeasurer& measurer) {
    const auto view_error = [](std::string message) {
        return std::unexpected(EditorFrameError{EditorFrameError::Protocol{std::move(message)}});
    };
    FrameTree tree;
    for (auto& command : commands) {
        if (std::holds_alternative<ui_script::NativeCanvas>(command)) tree.canvas = CanvasPlacement{viewport, viewport};
        if (const auto* area = std::get_if<ui_script::AreaCommand>(&command)) {
            auto node = ui_script::build_area_node(*area);
            if (!node) return view_error(node.error());
            tree.areas.push_back(ui::WidgetId::named(area->id));
            tree.root.children.push_back(std::move(*node));
        }
        auto* dock = std::get_if<ui_script::DockCommand>(&command);
        if (!dock) continue;
        tree.view = ui::WidgetId::named(dock->id);
        const editor::DockChrome chrome = dock_chrome(*dock, app.editor.settings.theme);
        ui::UiRect workspace = viewport;
        if (dock->floating) {
            workspace.y0 += std::clamp(dock->floating->top_inset, 0.0f, viewport.height());
        } else {
            auto placed = editor::place_toolbar_content(dock->top_bar, dock->tool_rail, viewport, chrome,
                                                        tree.root.children, tree.divider_boxes);
            if (!placed) return view_error(placed.error());
            workspace = *placed;
        }
        if (!dock->root) continue;
        const float panel_inset = dock->floating ? dock->floating->panel_inset : 0;
        editor::DockContentHeights heights;
        editor::ConvertedPanels converted;
        CORVANE_TRY(
            measure_content_heights(*dock->root, dock->floating ? panel_inset : 0, measurer, heights, converted));
        const ui::SplitPaneTree panes = editor::build_dock_layout_tree(*dock->root, heights);
        const ui::SplitPaneLayout placed =
            ui::handle_dock_dividers(app.split_panes, panes, workspace, app.frame_input.events);
        tree.divider_changed = tree.divider_changed || placed.changed;
        tree.divider_took_pointer = tree.divider_took_pointer || placed.consumed;
        if (placed.cursor_axis)
            tree.divider_cursor =
                *placed.cursor_axis == ui::Axis::Horizontal ? CursorCode::ResizeHorizontal : CursorCode::ResizeVertical;
        for (const ui::SplitDivider& divider : placed.dividers) {
            if (!dock->floating) tree.divider_boxes.push_back({divider.rect, chrome.divider_color});
            tree.divider_bands.push_back(divider.hit_rect);
        }
        editor::DockPanelLayout panels;
        auto laid = editor::layout_dock_panels(std::move(*dock->root), placed.panel_rects, chrome,
                                               dock->floating.has_value(), viewport, panel_inset, panels, &converted);
        if (!laid) return view_error(laid.error());
        for (auto& node : panels.panel_nodes) tree.root.children.push_back(std::move(node));
        // A floating dock draws the canvas under its panels; what they leave free is the canvas panel's own place,
        // where a project is framed and the 3D view's camera inset sits.
        if (panels.canvas_rect)
            tree.canvas = CanvasPlacement{.rect = *panels.canvas_rect,
                                          .visible = panels.canvas_panel_rect.value_or(*panels.canvas_rect)};
        std::ranges::move(panels.blur_regions, std::back_inserter(tree.blur_regions));
    }
    if (tree.canvas) {
        tree.canvas->divider_claimed = tree.divider_took_pointer;
        tree.canvas->divider_bands = tree.divider_bands;
    }
    ui::stack_windows(tree.root.children, app.ui_interaction);
    const auto drawn_at = [&](ui::WidgetId area) {
        return std::ranges::find(tree.root.children, std::optional(area), &ui::ViewNode::id) -
               tree.root.children.begin();
    };
    std::ranges::sort(tree.areas, {}, drawn_at);
    return tree;
}

CursorCode cursor_code(ui::CursorIcon icon) { return static_cast<CursorCode>(icon); }

/// Which 3D view is open, if one is: every entry makes a view of its own.
std::optional<Uuid> open_spatial_view(const editor::EditorApplication& editor) {
    const auto& view = editor.canvas.spatial_view;
    return view ? std::optional(view->view_id) : std::nullopt;
}

/// The 3D view closes once its project is gone or holds nothing in 3D, and the 3D selection follows it.
void close_stale_spatial_view(editor::EditorApplication& editor) {
    const auto& view = editor.canvas.spatial_view;
    if (!view) return;
    const document::Project* project = editor.scene().projects.find(view->project);
    if (project && !project->entities_3d.empty()) return;
    editor_canvas::exit_spatial_view(editor.canvas);
    editor.spatial_selection = {};
}

/// A text field held the keyboard before this frame's interaction pass or holds it after: a key that ended the
/// field's focus was still the field's.
bool text_field_focused(const App& app, const ui::UiLayout& layout, std::optional<ui::WidgetId> focus_before) {
    const auto focus = app.ui_interaction.focus;
    return (focus_before && editor::is_text_field_widget(layout, *focus_before)) ||
           (focus && editor::is_text_field_widget(layout, *focus));
}

/// Whether the text field that held the keyboard before the frame still holds it and shows just the value it was
/// given, with nothing typed into it and no composition.
bool text_field_untouched(App& app, const ui::UiLayout& layout, std::optional<ui::WidgetId> focus_before) {
    const auto focus = app.ui_interaction.focus;
    if (!focus || focus != focus_before) return false;
    const ui::LayoutNode* node = layout.find(*focus);
    const auto* field = node ? node->as<ui::TextField>() : nullptr;
    if (!field) return false;
    const ui::TextFieldState& edit = app.ui_interaction.memory.text_field_memory(*focus, field->value);
    return edit.preedit.empty() && edit.text == edit.initial_text;
}

/// The document keys in both modes, the canvas's editing keys in edit mode, and pasted layers in either mode. The hub
/// has no canvas behind it, and a canvas gesture or a text being typed keeps its keys to itself. A text field that
/// holds the keyboard with nothing typed into it, as the one a window focuses as it opens, leaves the document keys
/// to the program: it lets go of the keyboard for them, so that the value it showed from before is not committed
/// over what they did.
void run_keyboard_shortcuts(App& app, bool text_focus, bool untouched_field, std::span<const ui::InputEvent> events,
                            editor::FrameCommands& commands) {
    editor::EditorApplication& editor = app.editor;
    if (editor.canvas.gesture || editor.canvas.text_edit) return;
    if (text_focus) {
        std::vector<intent::Intent> intents = editor::application_shortcut_intents(events);
        const bool export_window = editor::asks_for_export_window(events);
        if (!untouched_field || (intents.empty() && !export_window)) return;
        app.ui_interaction.focus.reset();
        if (export_window) app.open_export_window = true;
        for (intent::Intent& intent : intents) editor::handle_intent(editor, std::move(intent), commands);
        return;
    }
    if (editor::asks_for_export_window(events)) app.open_export_window = true;
    for (intent::Intent& intent : editor::application_shortcut_intents(events))
        editor::handle_intent(editor, std::move(intent), commands);
    if (editor.hub.visible) return;
    const bool editing = editor.settings.mode == editor_core::EditorMode::Edit;
    for (editor::CanvasCommand& command : editor::canvas_shortcut_intents(events)) {
        match(
            command,
            [&](intent::Intent& intent) {
                if (editing) editor::handle_intent(editor, std::move(intent), commands);
            },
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

/// Playing clocks want their next picture, and the pointer resting on a button waits for its tooltip.
std::chrono::duration<double> next_frame_interval(const App& app, std::optional<double> tooltip_wait) {
    std::chrono::duration<double> interval = idle_redraw_interval;
    if (app.editor.settings.mode == editor_core::EditorMode::Animate)
        interval = std::min<std::chrono::duration<double>>(
            interval, editor::next_frame_interval(app.editor.scene().projects, app.editor.playback));
    if (tooltip_wait) interval = std::min(interval, std::chrono::duration<double>(*tooltip_wait));
    return interval;
}

/// What the canvas draws, under and over the projects it shows; its cursor where the UI has none of its own, and
/// its input-method area for the text typed on it. True while the canvas animates.
bool show_canvas(const App& app, editor_canvas::CanvasFrameOutput& canvas, const ScriptFrameInput& input,
                 EditorFrameOutput& output) {
    output.canvas_views = canvas_views(app, canvas, &input);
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
    // However the 3D view opens or closes, the panels that follow it must change in the next frame.
    const std::optional<Uuid> spatial_before = open_spatial_view(editor);
    close_stale_spatial_view(editor);
    editor::drop_stale_spatial_selection(editor);

    FrameTree tree;
    const ScriptFrameInput input(app, screen, scale_factor);
    const editor::snapshot::StateSnapshot snapshot(input.snapshot(), input.scene(), editor.selection,
                                                   editor.spatial_selection, input.timeline(), &app.snapshot_cache);
    const bool at_rest = app.frame_input.events.empty();
    const bool settled = at_rest && app.resting_frames >= 2;
    const int resting_before = std::exchange(app.resting_frames, 0);
    bool reused_render = false;
    app.scripts.text_measurer = &measurer;
    auto commands = editor::render_script_ui(app.scripts, snapshot, settled, reused_render);
    // Before anything of this frame makes a layer or a clip, which is named in the language shown.
    editor::learn_program_names(app.scripts, editor.settings.language, editor.program_names);
    app.open_export_window = false;
    // Named before the tree takes the commands apart.
    std::vector<editor::WidgetPartEntry> parts;
    if (commands) {
        parts = editor::collect_widget_parts(*commands);
        tree = CORVANE_TRY(build_frame_tree(app, *commands, screen, measurer));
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
    const std::optional<ui::WidgetId> focus_before = app.ui_interaction.focus;
    if (tree.view) ui::show_view(app.ui_interaction, *tree.view);
    ui::InteractionOutput interaction = ui::interaction_pass(app.ui_interaction, ui_input, *layout, measurer);
    if (interaction.scrolled) {
        layout = ui::layout_tree(tree.root, screen, measurer, ui::stored_scroll_offsets(app.ui_interaction));
        if (!layout) return layout_failed(layout.error());
        ui::sync_widget_flags(app.ui_interaction, *layout, interaction.states);
    }

    EditorFrameOutput output;
    output.accessibility = ui::build_accessibility_nodes(*layout, interaction.states, app.ui_interaction.focus);
    const ui::UiPaintTheme& theme =
        editor.settings.theme == editor_core::Theme::Light ? ui::light_paint_theme : ui::dark_paint_theme;
    for (const editor::ToolbarDivider& divider : tree.divider_boxes)
        output.ui.push(
            ui::ShapePrimitive{.shape = ui::shape::Box{}, .rect = divider.rect, .clip = screen, .fill = divider.color});
    ui::append_draw_list(output.ui, ui::paint_tree_measured(*layout, interaction.states, theme, measurer));
    TooltipStep tooltip = draw_tooltip(output.ui, *layout, app.ui_interaction, app.frame_input.time, screen,
                                       editor.settings.theme == editor_core::Theme::Light, measurer);
    output.blur_regions = std::move(tree.blur_regions);
    output.occluders = area_occluders(*layout, tree.areas);
    output.ime_area = text_field_ime_area(*layout, interaction.states, app.ui_interaction, measurer);
    output.cursor = cursor_code(ui::hovered_cursor_icon(*layout, interaction.states));
    if (output.cursor == CursorCode::Default) output.cursor = tree.divider_cursor;
    bool redraw =
        tree.divider_changed ||
        std::ranges::any_of(interaction.states.values(), [](const ui::WidgetState& state) { return state.animating; });

    // The scripts' names for what the interaction pass did; the previews and `respond` read them.
    FrameResponses responses;
    if (commands) responses = build_widget_responses(parts, interaction.states, *layout, app.ui_interaction);
    PreviewViews previews = collect_preview_views(app, *layout, tree.areas, responses.responses, parts);
    redraw = redraw || previews.playing;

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
    const bool text_focus = text_field_focused(app, *layout, focus_before);
    if (tree.canvas) {
        canvas = run_canvas_step(app, *tree.canvas, *layout, input.scene(), text_focus, measurer, frame_commands);
        canvas_changes = &canvas->changes;
    }
    run_keyboard_shortcuts(app, text_focus, text_field_untouched(app, *layout, focus_before), shortcut_events,
                           frame_commands);
    redraw = redraw || app.open_export_window;

    std::optional<std::string> respond_error;
    // A reused render has nothing to answer unless the UI reports something of its own.
    if (commands && (!reused_render || responses.activity || responses.window_changed)) {
        auto decoded = editor::respond_script_ui(app.scripts, responses.responses);
        if (!decoded) {
            respond_error = decoded.error();
            redraw = true;
        } else {
            respond_error = decoded->error;
            redraw = redraw || responses.window_changed || responses.activity || !decoded->intents.empty() ||
                     decoded->error.has_value();
            for (intent::Intent& intent : decoded->intents)
                editor::handle_intent(editor, std::move(intent), frame_commands);
        }
    }

    ui::DrawList drag_feedback;
    const PresetDragFrame drag{
        .events = app.frame_input.events,
        .evaluated_scene = input.evaluated_scene(),
        .canvas = tree.canvas ? std::optional(tree.canvas->rect) : std::nullopt,
        .viewport = screen,
        .light_theme = editor.settings.theme == editor_core::Theme::Light,
    };
    if (track_preset_drag(editor, drag, measurer, drag_feedback, frame_commands)) redraw = true;

    redraw = redraw || !frame_commands.empty();
    editor::apply_frame_commands(editor, std::move(frame_commands));
    if (canvas_changes) {
        apply_canvas_selection(app, *canvas_changes);
        redraw = redraw || !std::holds_alternative<std::monostate>(canvas_changes->selection_request) ||
                 canvas_changes->play_project || canvas_changes->rewind_composition;
    }
    if (canvas && canvas->tooltip && !tooltip.wait_seconds)
        tooltip = draw_canvas_tooltip(output.ui, *canvas->tooltip, screen,
                                      editor.settings.theme == editor_core::Theme::Light, measurer);
    if (canvas && show_canvas(app, *canvas, input, output)) redraw = true;
    std::ranges::move(previews.views, std::back_inserter(output.canvas_views));

    if (!drag_feedback.primitives.empty()) {
        ui::push_layer_break(output.ui);
        ui::append_draw_list(output.ui, std::move(drag_feedback));
    }
    if (respond_error) CORVANE_TRY(add_error_overlay(output, *respond_error, screen, theme));

    if (interaction.copied_text)
        output.platform_effects.push_back(editor::effect::CopyText{*interaction.copied_text});
    else if (canvas_changes && canvas_changes->clipboard_text)
        output.platform_effects.push_back(editor::effect::CopyText{*canvas_changes->clipboard_text});
    for (editor::PlatformEffect& effect : std::exchange(editor.platform_effects, {}))
        output.platform_effects.push_back(std::move(effect));

    output.next_frame_interval = next_frame_interval(app, tooltip.wait_seconds);
    redraw = redraw || open_spatial_view(editor) != spatial_before;
    output.redraw_needed = redraw || !output.platform_effects.empty();
    // A frame at rest that had to render afresh starts the count again.
    if (at_rest && commands && !output.redraw_needed)
        app.resting_frames = settled && !reused_render ? 1 : resting_before + 1;
    return output;
}

} // namespace corvane::shell
