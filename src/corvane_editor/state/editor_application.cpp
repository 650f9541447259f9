#include "corvane_editor/state/editor_application.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_editor_canvas/space_3d/spatial_view.hpp"

namespace corvane::editor {

void post_notice(AuthoringNotice& notice, std::string_view kind, std::string_view state, std::string message) {
    notice.kind = kind;
    notice.state = state;
    notice.message = std::move(message);
    notice.generation = notice.generation == 0 || notice.generation == UINT64_MAX ? 1 : notice.generation + 1;
}

void set_authoring_notice(EditorApplication& app, std::string_view kind, std::string_view state, std::string message) {
    post_notice(app.authoring_notice, kind, state, std::move(message));
}

void set_font_catalog_loading(EditorApplication& app) {
    app.font_catalog.status = "loading";
    app.font_catalog.message.clear();
}

void set_font_catalog_target_missing(EditorApplication& app) {
    FontCatalog& catalog = app.font_catalog;
    catalog.downloading_id.clear();
    catalog.message = "Select a project in Edit mode before adding a font";
    catalog.status = catalog.fonts.empty() ? "failed" : "ready";
}

void show_project_hub(EditorApplication& app) {
    app.hub.can_return = !app.scene().projects.empty();
    app.hub.visible = true;
    reset_canvas_state(app);
}

void frame_project_in_view(EditorApplication& app, document::ProjectID project) {
    app.canvas.view.fit_requested = true;
    app.canvas.view.fit_project = project;
    app.canvas.view.fit_only_out_of_view = false;
}

void bring_project_into_view(EditorApplication& app, document::ProjectID project) {
    editor_canvas::CanvasView& view = app.canvas.view;
    // A project framed in the same frame is framed in any case.
    if (view.fit_requested && !view.fit_only_out_of_view && view.fit_project == project) return;
    view.fit_requested = true;
    view.fit_project = project;
    view.fit_only_out_of_view = true;
}

void reset_canvas_state(EditorApplication& app) {
    // The 2D view outlives the reset, as it was before any 3D view: "Return to project" from the hub shows the
    // projects where the user left them, and an installed document is fitted afresh by the shell.
    editor_canvas::exit_spatial_view(app.canvas);
    const editor_canvas::CanvasView view = app.canvas.view;
    app.canvas = {};
    app.canvas.view = view;
    clear_playback_clocks(app.playback);
}

void drop_stale_spatial_selection(EditorApplication& app) {
    const auto stands = [&](document::ProjectID project, const document::LightID* light) {
        if (editor_core::primary_item(app.selection) != editor_core::SelectionItem(project)) return false;
        const auto& view = app.canvas.spatial_view;
        if (view && view->project != project) return false;
        const document::Project* found = app.scene().projects.find(project);
        return found && (!light || found->lights_3d.contains(*light));
    };
    const bool kept = match(
        app.spatial_selection, [](std::monostate) { return true; },
        [&](const editor_core::SelectedCamera& camera) { return stands(camera.project, nullptr); },
        [&](const editor_core::SelectedLight& light) { return stands(light.project, &light.light); });
    if (!kept) app.spatial_selection = {};
}

} // namespace corvane::editor
