#include "corvane/app/app_startup.hpp"

#include "corvane/app/document_flows.hpp"
#include "corvane/app/showcase_loading.hpp"
#include "corvane/dialogs/shell_platform.hpp"
#include "corvane/user_files/legacy_migration.hpp"
#include "corvane/window/window_state.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_editor/operations/document_lifecycle.hpp"
#include "corvane_editor/previews/builtin_template_previews.hpp"
#include "corvane_motion_presets/library_file.hpp"
#include "corvane_showcase/embedded_documents.hpp"
#include "corvane_showcase/showcase_loader.hpp"
#include "corvane_text_layout/fonts/system_fonts.hpp"

#include <cstdio>

namespace corvane::shell {

App::App() = default;
App::App(App&&) noexcept = default;
App& App::operator=(App&&) noexcept = default;
App::~App() = default;

std::vector<std::string> sorted_font_families(std::vector<std::string> names) {
    std::vector<std::pair<std::string, std::string>> keyed;
    for (std::string& name : names) {
        std::string trimmed(utf8::trim(name));
        if (trimmed.empty()) continue;
        std::string key = utf8::to_lower(trimmed);
        keyed.emplace_back(std::move(key), std::move(trimmed));
    }
    std::ranges::stable_sort(keyed, {}, &std::pair<std::string, std::string>::first);
    std::vector<std::string> sorted;
    for (auto& [key, name] : keyed) {
        if (!sorted.empty() && utf8::equal_ignoring_ascii_case(sorted.back(), name)) continue;
        sorted.push_back(std::move(name));
    }
    return sorted;
}

App build_app_state(std::optional<window::EventPoster> proxy, std::optional<std::filesystem::path> start_path,
                    const StartupFolders& folders, editor::EditorEnvironment environment) {
    App app;
    app.editor = editor::EditorApplication(std::move(environment));
    app.started = app.now();

    if (auto migrated = legacy_migration(folders.legacy, folders.current); !migrated)
        std::fputs(fmt::format("legacy Lumenfold data migration failed: {}\n", migrated.error()).c_str(), stderr);

    editor::reload_script_runtime(app.scripts);
    app.text_layout = text_layout::new_text_layout_context();
    // Linux windows keep their buttons in their own decorations, so the scripts need leave no room for them.
    app.editor.settings.window_controls_inset = 0;

    const Preferences preferences = read_preferences(preferences_path(folders.current)).value_or(Preferences{});
    app.editor.settings.theme = preferences.theme;
    app.editor.settings.language = preferences.language;
    app.saved_preferences = preferences;

    app.font_families = sorted_font_families(text_layout::system_family_names());
    app.export_presets = built_in_export_presets();
    app.instantiate_template_preview = editor::builtin_template_preview;
    load_motion_preset_library(app.editor, motion_presets_path(folders.current));

    app.store = project_store::open_document_store(folders.current.configuration, recovery_dir(folders.current));
    show_recent_documents(app, app.store.recent);
    start_showcase_loading(app, showcase::embedded_document_table());
    editor::show_project_hub(app.editor);

    app.folders = folders.current;
    app.recovery_dir = recovery_dir(folders.current);
    app.next_autosave = app.started + autosave_interval;
    app.next_redraw = app.started;
    app.review = review::new_review_identity(app.editor.environment.ids);
    app.proxy = std::move(proxy);
    app.start_path = std::move(start_path);
    return app;
}

void load_motion_preset_library(editor::EditorApplication& editor, const std::filesystem::path& path) {
    motion_presets::LoadedPresetLibrary loaded = motion_presets::load_preset_library_file(path);
    if (loaded.error) {
        std::fputs(
            fmt::format("motion preset library load failed: {}\n", motion_presets::describe(*loaded.error)).c_str(),
            stderr);
        return;
    }
    editor::install_motion_preset_library(editor, std::move(loaded.library));
}

} // namespace corvane::shell
