#include "corvane/frame/canvas_step.hpp"

#include "corvane/frame/script_input.hpp"
#include "corvane_base/fnv.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_editor/canvas/canvas_interaction.hpp"
#include "corvane_editor/handlers/project_intents.hpp"
#include "corvane_editor/input/canvas_shortcuts.hpp"
#include "corvane_editor/playback/playback_clocks.hpp"
#include "corvane_editor_canvas/input/canvas_pointer.hpp"
#include "corvane_editor_canvas/space_3d/spatial_view.hpp"
#include "corvane_ui/interaction/hit_test.hpp"

#include <cmath>

namespace corvane::shell {
namespace {

/// Room left around a project that the view is fitted to.
constexpr float fit_margin = 64;

editor_canvas::ScreenRect screen_rect(const ui::UiRect& rect) { return {rect.x0, rect.y0, rect.x1, rect.y1}; }
ui::UiRect ui_rect(const editor_canvas::ScreenRect& rect) { return {rect.min_x, rect.min_y, rect.max_x, rect.max_y}; }

/// A content key that also changes with `value`.
std::uint64_t fnv1a_mix(std::uint64_t key, std::uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) key = (key ^ ((value >> shift) & 0xff)) * fnv_prime;
    return key;
}

/// Mixed into the content key of a project shown at rest, whose tiles differ from those of its first frame.
constexpr std::uint64_t at_rest_key = fnv1a("at rest");

void replace_selection(App& app, const editor_core::SelectionItem& item) {
    app.editor.selection.clear();
    editor_core::select_item(app.editor.selection, item);
}

bool same_place(const editor_canvas::CanvasView& a, const editor_canvas::CanvasView& b) {
    return a.pan == b.pan && a.zoom == b.zoom;
}

/// Whether the room of a view left as it was fitted changed with the mode or the window, between gestures. A room
/// changed by the selection alone, as the inspector opening or closing changes it, leaves the view still: a press
/// that selects a layer and drags it keeps the scale and place it started with, and so does deleting a layer.
bool room_changed_under_fit(const App& app, const editor_canvas::CanvasInput& input) {
    const std::optional<App::FittedView>& fitted = app.fitted_view;
    if (!fitted || !same_place(fitted->view, app.editor.canvas.view) || fitted->room == input.visible_rect)
        return false;
    if (app.editor.canvas.gesture) return false;
    return fitted->mode != app.editor.settings.mode || fitted->canvas != input.canvas_rect;
}

void remember_fit(App& app, const editor_canvas::CanvasInput& input, document::ProjectID project) {
    app.fitted_view = App::FittedView{app.editor.canvas.view, input.visible_rect, input.canvas_rect,
                                      app.editor.settings.mode, project};
}

/// A new document shows its first project; a view left as fitted frames its project again in its new room.
void fit_view_again(App& app, const editor_canvas::CanvasInput& input) {
    editor_canvas::CanvasView& view = app.editor.canvas.view;
    const bool fresh = app.fit_view_pending;
    if (!fresh && !room_changed_under_fit(app, input)) return;
    app.fit_view_pending = false;
    const auto& projects = app.editor.scene().projects;
    const std::optional<App::FittedView> fitted = std::exchange(app.fitted_view, std::nullopt);
    const bool refit = !fresh && fitted && projects.contains(fitted->project);
    if (projects.empty()) return;
    const document::ProjectID id = refit ? fitted->project : projects.entry_at(0).first;
    const document::Frame& frame = projects.at(id).frame;
    editor_canvas::fit_view_to_rect(view, {frame.min.x, frame.min.y, frame.max.x, frame.max.y}, input.canvas_rect,
                                    input.visible_rect, fit_margin);
    remember_fit(app, input, id);
}

/// A new project after `source` in its composition: its size, 80 units to its right (or further, past the frames in
/// the way), with its timing, background colour and 3D camera, as an undo step of its own. It is selected and framed in
/// the view once the frame's commands are in: 80 units beyond a fitted project, it would otherwise lie mostly outside
/// the view.
void append_linked_project(App& app, document::ProjectID source_id, editor::FrameCommands& commands) {
    editor::EditorApplication& editor = app.editor;
    const document::ProjectMap& projects = editor.scene().projects;
    const document::Project* source = projects.find(source_id);
    if (!source || source->next_project) return;
    const document::Frame& frame = source->frame;
    const document::Position corner =
        editor::free_project_corner(editor.scene(), {frame.max.x + editor::new_project_gap, frame.min.y}, frame.size());
    document::Project project = document::new_project(fmt::format("{} {}", source->name, projects.size() + 1),
                                                      {corner, {corner.x + frame.width(), corner.y + frame.height()}});
    project.timeline.edit().settings = source->timeline->settings;
    project.background_color = source->background_color;
    project.camera_3d = source->camera_3d;
    const auto id = editor.environment.ids.next<document::ProjectID>();
    commands.push_back(history::RecordSeparate{document::AppendLinkedProject{std::move(project), source_id, id}});
    editor.pending_selection = id;
    editor::frame_project_in_view(editor, id);
}

double view_time(const App& app, document::ProjectID id, const document::Project& project) {
    if (app.editor.settings.mode != editor_core::EditorMode::Animate) return 0;
    return quantized_playhead(project, editor::project_playhead_time(app.editor.playback, id));
}

} // namespace

bool canvas_takes_key(const App& app, const ui::InputEvent& event) {
    const auto* key = std::get_if<ui::input::Key>(&event);
    if (!key || !app.editor.canvas.selected_path_node) return false;
    return key->key.kind == ui::KeyKind::Backspace || key->key.kind == ui::KeyKind::Delete;
}

editor_canvas::CanvasFrameOutput run_canvas_step(App& app, const CanvasPlacement& placement, const ui::UiLayout& layout,
                                                 const document::Scene& scene, bool text_field_focused,
                                                 const ui::TextMeasurer& measurer, editor::FrameCommands& commands) {
    editor::EditorApplication& editor = app.editor;
    const ui::UiFrameInput events = text_field_focused ? editor::to_ui_events(app.frame_input) : app.frame_input;
    // In animate mode the canvas shows the projects at their playheads: nothing of that is the layers' own.
    const bool animating = editor.settings.mode == editor_core::EditorMode::Animate;
    editor_canvas::CanvasInput input{
        .canvas_rect = screen_rect(placement.rect),
        .visible_rect = screen_rect(placement.visible),
        .covered_by_ui =
            [&](document::Position point) {
                return ui::pointer_over_ui(layout, placement.divider_claimed, placement.divider_bands,
                                           {point.x, point.y});
            },
        .editing_blocked = [animating](const editor_core::SelectionItem&) { return animating; },
        .frame_input = &events,
        .scene = &scene,
        .primary = editor_core::primary_item(editor.selection),
        .active_tool = editor.settings.tool,
        .editing_allowed = !animating,
        .dark_theme = editor.settings.theme == editor_core::Theme::Dark,
        // At the playheads the shown projects change with the time while the document's do not.
        .project_generation = [&](document::ProjectID id) -> std::optional<std::uint64_t> {
            if (animating) return std::nullopt;
            return editor.document.generations.of(id);
        },
        .ids = &editor.environment.ids,
        .text_context = &editor.text_layout,
        .label_measurer = &measurer,
        .program_name = [&](std::string_view english) { return editor.program_names(english); },
    };
    input.selection = editor.selection;
    if (!input.selection.empty() && input.selection.back() == input.primary) input.selection.pop_back();
    fit_view_again(app, input);

    const editor_canvas::CanvasView asked = editor.canvas.view;
    editor_canvas::CanvasFrameOutput output = editor_canvas::canvas_frame(editor.canvas, input);
    // A project framed at the canvas's request is the one to frame again when the room changes.
    const editor_canvas::CanvasView& shown = editor.canvas.view;
    if (asked.fit_requested && !shown.fit_requested && !editor.canvas.spatial_view && !same_place(shown, asked))
        remember_fit(app, input, asked.fit_project);
    const editor_canvas::CanvasChanges& changes = output.changes;
    std::ranges::move(editor_canvas::canvas_changes_to_operations(changes), std::back_inserter(commands));

    const auto to_animate_mode = [&] {
        if (editor.settings.mode == editor_core::EditorMode::Animate) return;
        std::ranges::move(
            editor::canvas_changes_to_operations(editor::finish_canvas_interaction(editor, editor.scene())),
            std::back_inserter(commands));
        editor.settings.mode = editor_core::EditorMode::Animate;
        editor.settings.tool = editor_core::Tool::Cursor;
    };
    if (changes.open_spatial_view) {
        std::ranges::move(
            editor::canvas_changes_to_operations(editor::finish_canvas_interaction(editor, editor.scene())),
            std::back_inserter(commands));
        editor.settings.tool = editor_core::Tool::Cursor;
        editor_canvas::enter_spatial_view(editor.canvas, editor.scene().projects, *changes.open_spatial_view,
                                          editor.environment.ids);
    }
    if (changes.close_spatial_view && editor_canvas::exit_spatial_view(editor.canvas)) editor.spatial_selection = {};
    if (changes.play_project) {
        to_animate_mode();
        if (const document::Project* project = editor.scene().projects.find(*changes.play_project))
            editor::restart_project_playback(editor.playback, *changes.play_project,
                                             project->timeline->settings.duration_seconds);
    }
    if (changes.append_linked_project) append_linked_project(app, *changes.append_linked_project, commands);
    if (changes.rewind_composition) {
        to_animate_mode();
        editor::start_composition_playback(editor.playback, *changes.rewind_composition, editor.scene().projects,
                                           false);
    }
    return output;
}

void apply_canvas_selection(App& app, const editor_canvas::CanvasChanges& changes) {
    // Any choice of what to select stops the composition, but for a click on a composition's frame: it selects the
    // head project and starts the composition, both in one frame when the button went down and up within it.
    const auto stop_composition = [&](App& shown) {
        if (!changes.rewind_composition) shown.editor.playback.composition_preview.reset();
    };
    // A picked camera or light selects its project, and the inspector shows what was picked.
    match(
        changes.spatial_selection, [](std::monostate) {},
        [&](const editor_canvas::SpatialCameraSelection& picked) {
            replace_selection(app, picked.project);
            app.editor.spatial_selection = editor_core::SelectedCamera{picked.project};
        },
        [&](const editor_canvas::SpatialLightSelection& picked) {
            replace_selection(app, picked.project);
            app.editor.spatial_selection = editor_core::SelectedLight{picked.project, picked.light};
        });
    match(
        changes.selection_request, [](std::monostate) {},
        [&](const editor_canvas::ReplaceSelection& request) {
            if (!std::holds_alternative<std::monostate>(request.item)) stop_composition(app);
            replace_selection(app, request.item);
        },
        [&](const editor_canvas::ToggleSelection& request) {
            stop_composition(app);
            editor_core::toggle_selection_item(app.editor.selection, request.item);
        });
    if (std::holds_alternative<std::monostate>(changes.selection_request) && changes.select_item) {
        if (!std::holds_alternative<std::monostate>(*changes.select_item)) stop_composition(app);
        replace_selection(app, *changes.select_item);
    }
}

std::vector<CanvasView> canvas_views(const App& app, const editor_canvas::CanvasFrameOutput& canvas,
                                     const ScriptFrameInput* input) {
    std::vector<CanvasView> views;
    const history::ProjectGenerations& generations = app.editor.document.generations;
    const editor_canvas::CanvasState& state = app.editor.canvas;
    // A frame moved or resized this frame shows where the document now has it; a reorder drag shows its own places.
    const bool reordering =
        state.reorder_snapshot ||
        (state.gesture && std::holds_alternative<editor_canvas::CompositionReorder>(*state.gesture));
    for (const editor_canvas::CanvasProjectView& shown : canvas.project_views) {
        const document::Project* project = app.editor.scene().projects.find(shown.project);
        if (!project) continue;
        // Outside animate mode the canvas shows the layers as the inspector and its own handles see them, not the
        // first frame, where an entrance that has not begun would leave them unseen.
        const bool at_rest = app.editor.settings.mode != editor_core::EditorMode::Animate;
        const std::uint64_t generation = generations.of(shown.project).value_or(app.editor.document.scene_revision);
        CanvasView view{
            .project = *project,
            .project_id = shown.project,
            .rect = ui_rect(shown.rect),
            .clip = ui_rect(shown.clip),
            .content_key = at_rest ? fnv1a_mix(generation, at_rest_key) : generation,
            .time = view_time(app, shown.project, *project),
            .at_rest = at_rest,
        };
        if (shown.spatial_main_view && state.spatial_view) {
            // The 3D view shows its project alone, through the orbit camera, with only what is in 3D.
            document::Scene scene;
            scene.projects.insert(shown.project, *project);
            view.project =
                std::move(editor_canvas::spatial_preview_scene(scene, *state.spatial_view).projects.at(shown.project));
            // Seen in space the frame's backdrop would hide the ground below it.
            view.project.background_color.a = 0;
            view.project.background_paint = {};
            view.content_key = fnv1a_mix(view.content_key, shown.camera_generation);
        } else {
            if (shown.view_key != shown.project.uuid) {
                // The inset: the project through its own camera, cached apart from the main view.
                view.project_id = document::ProjectID{shown.view_key};
            }
            const bool typed_on = canvas.text_override && canvas.text_override->project == shown.project;
            if (const document::Project* evaluated =
                    input ? input->evaluated_project(app, shown.project, view.time) : nullptr;
                evaluated && !typed_on) {
                view.project = *evaluated;
                view.evaluated = true;
            }
        }
        if (!reordering && !shown.camera && shown.view_key == shown.project.uuid) {
            const document::Position centre = shown.clip.centre();
            const document::Position a = state.view.to_screen(project->frame.min, centre);
            const document::Position b = state.view.to_screen(project->frame.max, centre);
            view.rect = {a.x, a.y, b.x, b.y};
        }
        if (const auto& text = canvas.text_override; text && text->project == shown.project)
            if (document::Entity* entity = view.project.entities.find(text->entity); entity && entity->text()) {
                *entity->text() = text->text;
                view.content_key = fnv1a_mix(view.content_key, text->edit_counter);
            }
        views.push_back(std::move(view));
    }
    return views;
}

} // namespace corvane::shell
