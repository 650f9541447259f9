#pragma once

#include "corvane/app/export_presets.hpp"
#include "corvane/frame/autosave.hpp"
#include "corvane/user_files/preferences.hpp"
#include "corvane/user_files/user_folders.hpp"
#include "corvane_base/geometry/vec2.hpp"
#include "corvane_editor/previews/project_previews.hpp"
#include "corvane_editor/script_ui/script_runtime.hpp"
#include "corvane_editor/script_ui/snapshot/state_snapshot.hpp"
#include "corvane_editor/state/editor_application.hpp"
#include "corvane_export/export_job.hpp"
#include "corvane_font_catalog/font_workers.hpp"
#include "corvane_project_store/flows/document_store.hpp"
#include "corvane_review/review_export.hpp"
#include "corvane_text_layout/text_layout_context.hpp"
#include "corvane_ui/accessibility/accessibility_tree.hpp"
#include "corvane_ui/input/input_event.hpp"
#include "corvane_ui/interaction/interaction_state.hpp"
#include "corvane_ui/layout/split_panes.hpp"
#include "corvane_window/event_loop.hpp"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane::showcase {
class ShowcaseLoader;
}

namespace corvane::shell {

using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;

struct WindowState;
class ShellPlatform;

inline constexpr std::chrono::seconds autosave_interval{10};
inline constexpr std::chrono::milliseconds idle_redraw_interval{250};
/// The closest that two frames follow each other: the refresh rate of a common display.
inline constexpr std::chrono::microseconds min_frame_interval{16'667};

/// The program's one record: the editor and everything the shell keeps between events. Main thread only.
struct App {
    App();
    App(App&&) noexcept;
    App& operator=(App&&) noexcept;
    ~App();

    editor::EditorApplication editor;
    /// The panel scripts. The editor frame renders and responds with them.
    editor::ScriptRuntime scripts;
    /// The scripts' tables that unchanged projects can show again.
    editor::snapshot::SnapshotCache snapshot_cache;
    /// Frames in a row that had no input and asked for nothing: no redraw, intent or effect. Once the scripts have
    /// rendered two of them, a frame that shows them the same state reuses their last render.
    int resting_frames = 0;
    /// What the UI remembers between frames: hover, press, focus, text fields, scrolling, and dragged dividers.
    ui::UiInteractionState ui_interaction;
    ui::SplitPaneState split_panes;
    text_layout::TextLayoutContext text_layout;
    /// Installed font families, sorted without regard to case and without case-only repeats.
    std::vector<std::string> font_families;
    std::vector<editor::snapshot::ExportPreset> export_presets;
    /// Makes the project that a template's gallery tile plays: the built-in templates'.
    editor::InstantiateTemplatePreview instantiate_template_preview;
    /// Each template's preview project, made the first time the gallery shows it.
    editor::TemplatePreviewCache template_previews;
    /// Decodes the showcase documents until all are in the editor's list.
    std::unique_ptr<showcase::ShowcaseLoader> showcase_loader;

    /// Absent until the window exists, then present until the program ends.
    std::unique_ptr<WindowState> window;
    std::optional<window::EventPoster> proxy;
    /// Dialogs and the pasteboard handed in by a program without a window; the window's otherwise.
    std::shared_ptr<ShellPlatform> platform;
    std::unique_ptr<ShellPlatform> window_platform;
    /// The running web-font job, which sends one result; set by the font effects, cleared once it has reported.
    std::optional<Channel<font_catalog::FontWorkerEvent>> font_request;
    /// The running export, until the frame update takes its final event.
    std::optional<exporting::ExportJob> export_job;
    /// The export window's key was pressed; the scripts are told in the next frame.
    bool open_export_window = false;

    ui::UiFrameInput frame_input;
    float scale_factor = 1;

    UserFolders folders;
    std::filesystem::path recovery_dir;
    /// The open document's files: its recovery key and snapshot, the package it came with, the recent list.
    project_store::DocumentStore store;
    project_store::PreviewCache preview_cache;
    /// Reads the recent list's previews again after it changed; made when it first does.
    std::unique_ptr<project_store::PreviewLoader> preview_loader;
    Autosave autosave;
    /// The accessibility nodes of the last frame, against which screen-reader requests are checked.
    std::optional<ui::AccessibilityTree> accessibility_nodes;
    /// Taken when the window exists.
    std::optional<std::filesystem::path> start_path;

    Instant started;
    Instant next_redraw;
    Instant next_autosave;
    /// When the last frame update began; frames are paced from it even where presenting does not wait.
    std::optional<Instant> last_frame_started;
    /// While scrolling or zooming, and for a moment after, missing canvas tiles wait.
    std::optional<Instant> interaction_until;

    /// Who the open document is in review packages, and which revision comes next.
    review::ReviewIdentity review;

    ui::UiVec2 pointer_logical{0, 0};
    Point pointer_physical{0, 0};

    /// The preferences as last read or written.
    Preferences saved_preferences;
    bool ime_allowed = false;
    bool ime_composing = false;
    bool recovery_offered = false;
    /// A dialog's window is being drawn; the frame drawn for it must not start another.
    bool drawing_behind_dialog = false;
    /// A document was just put in place: the canvas fits its first project into view once it knows its size.
    bool fit_view_pending = true;
    /// The view as that fit, or the latest fit that brought a project into view, left it, and the room it was fitted
    /// into, in what canvas and mode. While the user leaves the view alone, that project is fitted again when another
    /// mode's panels (the timeline of animate mode) or another window size change that room; the inspector, which comes
    /// and goes with the selection, only covers the canvas.
    struct FittedView {
        editor_canvas::CanvasView view;
        editor_canvas::ScreenRect room;
        editor_canvas::ScreenRect canvas;
        editor_core::EditorMode mode;
        document::ProjectID project;
    };
    std::optional<FittedView> fitted_view;

    Instant now() const { return editor.now(); }
};

} // namespace corvane::shell
