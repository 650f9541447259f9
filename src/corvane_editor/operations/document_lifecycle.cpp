#include "corvane_editor/operations/document_lifecycle.hpp"

#include "corvane_editor/dispatch/editor_frame.hpp"
#include "corvane_editor/handlers/project_intents.hpp"
#include "corvane_editor/operations/export_status.hpp"
#include "corvane_motion_presets/preset_validation.hpp"

#include <algorithm>

namespace corvane::editor {
namespace {

using namespace document;

/// What every installation of a document resets besides the scene and its history.
void reset_for_document(EditorApplication& app) {
    reset_canvas_state(app);
    app.preset_drag.reset();
    app.preset_drag_point.reset();
    app.pending_clip_paste.reset();
    app.hub = {};
    leave_export_status_of_document(app);
}

/// Installs `scene` as the document last saved, at `path` when it has one; `unsaved` makes it count as changed.
void install_saved_document(EditorApplication& app, std::optional<std::filesystem::path> path, Scene scene,
                            bool unsaved) {
    reset_history_for_document(app, scene);
    app.file.document_path = std::move(path);
    app.file.set_saved_scene(std::move(scene));
    app.file.force_dirty = unsaved;
    reset_for_document(app);
}

bool marks_differ(const Mark& mark, const Mark& saved) {
    return mark.name != saved.name || mark.position.x != saved.position.x || mark.position.y != saved.position.y ||
           mark.size != saved.size;
}

bool scenes_differ(const Scene& scene, const Scene& saved) {
    if (scene.projects.size() != saved.projects.size()) return true;
    for (const auto& [id, project] : scene.projects) {
        const Project* other = saved.projects.find(id);
        if (!other || !(project == *other)) return true;
    }
    if (scene.marks.size() != saved.marks.size()) return true;
    for (const auto& [id, mark] : scene.marks) {
        const Mark* other = saved.marks.find(id);
        if (!other || marks_differ(mark, *other)) return true;
    }
    return false;
}

} // namespace

bool create_new_document(EditorApplication& app, std::string name, float width, float height) {
    if (!is_valid_name(name) || !is_valid_project_size(width, height)) return false;
    const ProjectID id = app.environment.ids.next<ProjectID>();
    Scene scene;
    scene.projects.insert(id, new_project(std::move(name), {{0, 0}, {width, height}}));
    install_new_document(app, std::move(scene), id);
    return true;
}

bool new_document_from_template(EditorApplication& app, std::string_view slug) {
    const auto& showcase = app.showcase_projects;
    const auto entry = std::ranges::find(showcase, slug, &ShowcaseProject::id);
    if (entry == showcase.end()) return false;
    const ProjectID id = app.environment.ids.next<ProjectID>();
    Scene scene;
    scene.projects.insert(id, entry->project);
    install_new_document(app, std::move(scene), id);
    return true;
}

void install_new_document(EditorApplication& app, Scene scene, ProjectID project) {
    reset_history_for_document(app, std::move(scene));
    app.file.document_path.reset();
    app.file.set_saved_scene({});
    app.file.force_dirty = false;
    reset_for_document(app);
    editor_core::select_item(app.selection, project);
}

void install_opened_document(EditorApplication& app, Scene scene, std::filesystem::path path) {
    install_saved_document(app, std::move(path), std::move(scene), false);
}

void restore_recovered_document(EditorApplication& app, std::optional<std::filesystem::path> path, Scene scene) {
    install_saved_document(app, std::move(path), std::move(scene), true);
}

bool document_has_unsaved_changes(EditorApplication& app) {
    const std::uint64_t revision = app.document.scene_revision;
    if (const auto cached = app.unsaved_changes_cache.lookup(revision, app.file)) return *cached;
    const bool unsaved = app.file.force_dirty || scenes_differ(app.scene(), app.file.saved_scene());
    app.unsaved_changes_cache.store(revision, app.file, unsaved);
    return unsaved;
}

void set_recent_documents(EditorApplication& app, std::vector<ProjectPreview> previews) {
    if (previews.size() > max_recent_documents) previews.resize(max_recent_documents);
    app.recent_documents = std::move(previews);
}

void install_motion_preset_library(EditorApplication& app, motion_presets::MotionPresetLibrary library) {
    if (!motion_presets::validate_preset_library(library)) return;
    app.motion_presets = std::move(library.presets);
    app.saved_easings = std::move(library.easings);
}

} // namespace corvane::editor
