#pragma once

#include "corvane_editor/effects/platform_effect.hpp"
#include "corvane_editor/state/authoring_notice.hpp"
#include "corvane_editor/state/clip_paste.hpp"
#include "corvane_editor/state/editor_environment.hpp"
#include "corvane_editor/state/export_status.hpp"
#include "corvane_editor/state/font_catalog.hpp"
#include "corvane_editor/state/hub.hpp"
#include "corvane_editor/state/import_report.hpp"
#include "corvane_editor/state/playback.hpp"
#include "corvane_editor/state/program_names.hpp"
#include "corvane_editor/state/project_generation.hpp"
#include "corvane_editor_canvas/canvas_state.hpp"
#include "corvane_editor_core/animation/animation_preset.hpp"
#include "corvane_editor_core/modes.hpp"
#include "corvane_editor_core/selection/selection.hpp"
#include "corvane_editor_core/selection/spatial_selection.hpp"
#include "corvane_history/history.hpp"
#include "corvane_motion_presets/preset_library.hpp"
#include "corvane_text_layout/text_layout_context.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace corvane::editor {

/// Where the open document lives on disk, and what it was when last installed, opened or saved.
class DocumentFile {
public:
    /// The reference of the dirty test.
    const document::Scene& saved_scene() const { return saved_scene_; }
    /// Changes whenever the saved scene is replaced, so that the dirty test can be cached.
    std::uint64_t saved_revision() const { return saved_revision_; }
    void set_saved_scene(document::Scene scene) {
        saved_scene_ = std::move(scene);
        ++saved_revision_;
    }

    bool force_dirty = false; ///< A recovered document counts as unsaved until it is saved.
    std::optional<std::filesystem::path> document_path;

private:
    document::Scene saved_scene_;
    std::uint64_t saved_revision_ = 0;
};

/// An answer about the whole scene that stays good while neither the scene nor its saved copy changes. The dirty
/// test is asked several times a frame, and comparing two scenes is not free.
struct SceneAnswerCache {
    std::uint64_t scene_revision = 0;
    std::uint64_t saved_revision = 0;
    bool force_dirty = false;
    std::optional<bool> answer;

    std::optional<bool> lookup(std::uint64_t scene, const DocumentFile& file) const {
        if (!answer || scene != scene_revision || file.saved_revision() != saved_revision ||
            file.force_dirty != force_dirty)
            return std::nullopt;
        return answer;
    }
    void store(std::uint64_t scene, const DocumentFile& file, bool value) {
        *this = {scene, file.saved_revision(), file.force_dirty, value};
    }
};

/// How the editor works, as opposed to what the document holds.
struct EditorSettings {
    editor_core::EditorMode mode = editor_core::EditorMode::Edit;
    editor_core::Tool tool = editor_core::Tool::Cursor;
    editor_core::Theme theme = editor_core::Theme::Dark;
    editor_core::Language language = editor_core::Language::English;
    float window_controls_inset = 0; ///< Linux windows keep their buttons in their own decorations.
};

struct ProjectHub {
    bool visible = false;
    bool can_return = false;       ///< The hub offers a way back to the open document.
    bool showcase_loading = false; ///< The showcase projects are still arriving.
};

/// Dragging the text interpolation from the presets panel, as opposed to a built-in animation.
struct TextInterpolationDrag {
    bool operator==(const TextInterpolationDrag&) const = default;
};
using PresetDrag = std::variant<editor_core::AnimationPreset, TextInterpolationDrag>;

/// Everything the editor knows between frames. The shell owns one and hands it to the frame, the canvas and the
/// snapshot; everything runs on the main thread.
struct EditorApplication {
    explicit EditorApplication(EditorEnvironment environment = {}) : environment(std::move(environment)) {}

    EditorEnvironment environment;

    history::EditedDocument document;
    editor_core::Selection selection;
    /// Replaces the selection once the frame has applied its commands.
    std::optional<editor_core::SelectionItem> pending_selection;
    DocumentFile file;
    SceneAnswerCache unsaved_changes_cache;

    EditorSettings settings;
    /// What the program calls what it makes, in the interface's language once the scripts' catalogue has told it.
    ProgramNames program_names;
    ProjectHub hub;
    editor_core::SpatialSelection spatial_selection;
    std::optional<PresetDrag> preset_drag;
    std::optional<document::Position> preset_drag_point;

    editor_canvas::CanvasState canvas;
    PlaybackState playback;

    std::vector<PlatformEffect> platform_effects;
    ExportStatus export_status;
    std::optional<ImportReport> import_report;
    ProjectGeneration generation;
    AuthoringNotice authoring_notice;
    /// Whether the recovery snapshot is being written, told when that starts failing and when it works again; its
    /// message is the failure's sentence.
    AuthoringNotice autosave_notice;
    FontCatalog font_catalog;
    std::vector<ProjectPreview> recent_documents;
    std::vector<ShowcaseProject> showcase_projects;
    /// With `saved_easings`, the user's motion-preset library, in its order.
    std::vector<motion_presets::MotionPreset> motion_presets;
    std::vector<motion_presets::NamedEasingPattern> saved_easings;

    std::vector<document::Easing> easing_clipboard; ///< One easing per segment of the pattern last copied.
    std::vector<document::AnimationClip> clip_clipboard;
    std::optional<PendingClipPaste> pending_clip_paste;
    /// Waveform peaks by the content id of their media, for the timeline.
    std::unordered_map<document::ContentID, std::vector<std::pair<float, float>>> waveform_cache;
    /// Measures texts whose boxes follow their content.
    text_layout::TextLayoutContext text_layout;

    const document::Scene& scene() const { return document.scene; }
    history::Instant now() const { return environment.clock(); }
};

/// Queues the effect for the shell unless an equal one is queued already.
inline void queue_platform_effect(EditorApplication& app, PlatformEffect effect) {
    queue_platform_effect(app.platform_effects, std::move(effect));
}

/// Replaces the notice. Two equal notices in a row still differ in their generation.
void set_authoring_notice(EditorApplication& app, std::string_view kind, std::string_view state, std::string message);

void set_font_catalog_loading(EditorApplication& app);
/// A font download was asked for with nothing selected to receive it.
void set_font_catalog_target_missing(EditorApplication& app);

/// Shows the hub, offering the way back when there is a document to return to.
void show_project_hub(EditorApplication& app);

/// Frames a project in the view, as its fit button does, once it is in the scene: a project added beside the others
/// may lie outside the view.
void frame_project_in_view(EditorApplication& app, document::ProjectID project);
/// Frames the project as that does when the view shows too little of it, once it is in the scene and no drag runs:
/// what lands in a project, or a project chosen in a panel, is seen, and a view that shows it is left alone.
void bring_project_into_view(EditorApplication& app, document::ProjectID project);

/// Ends any gesture and text editing without recording them, leaves the 3D view, and stops all playback. The 2D
/// view is kept.
void reset_canvas_state(EditorApplication& app);

/// Lets the picked 3D camera or light go once it no longer stands: its project is no longer the primary selection
/// (the canvas keeps its own mark of the pick under the same rule), the project or light is gone, or the open 3D view
/// shows another project. The inspector shows the pick before anything else, so a stale one would hide what the
/// user chose next.
void drop_stale_spatial_selection(EditorApplication& app);

} // namespace corvane::editor
