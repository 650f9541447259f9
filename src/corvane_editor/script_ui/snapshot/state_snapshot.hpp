#pragma once

#include "corvane_editor/script_ui/frame_protocol.hpp"
#include "corvane_editor/script_ui/snapshot/status_snapshot.hpp"
#include "corvane_editor/script_ui/snapshot/timeline_snapshot.hpp"
#include "corvane_editor/script_ui/snapshot_checks.hpp"
#include "corvane_editor/state/authoring_notice.hpp"
#include "corvane_editor_core/modes.hpp"
#include "corvane_editor_core/selection/selection.hpp"
#include "corvane_editor_core/selection/spatial_selection.hpp"
#include "corvane_ui_script/lua/deferred_tables.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

namespace corvane::editor::snapshot {

/// What the editor frame gathers for the snapshot each frame. Lists are borrowed for the frame.
struct SnapshotInput {
    editor_core::Theme theme = editor_core::Theme::Dark;
    editor_core::Language language = editor_core::Language::English;
    editor_core::EditorMode mode = editor_core::EditorMode::Edit;
    editor_core::Tool tool = editor_core::Tool::Cursor;
    bool spatial_view = false;
    std::optional<document::ProjectID> spatial_project;
    editor_core::SpatialGizmoMode gizmo_mode = editor_core::SpatialGizmoMode::Select;
    bool local_transform_space = false;
    bool spatial_helpers_visible = true;
    bool dismiss_overlays = false;
    /// The export window's key was pressed in the frame before.
    bool open_export = false;
    bool hub_visible = false;
    bool hub_can_return = false;
    bool hub_showcase_loading = false;
    SnapshotViewport viewport;
    std::span<const PreviewMetadata> recent_documents;
    std::span<const PreviewMetadata> showcase_projects;
    std::span<const std::string> system_fonts;
    std::span<const std::string> saved_easings;

    ExportStatus export_status;
    std::span<const ExportPreset> export_presets;
    std::span<const TemplateSummary> templates;
    ImportReport import_report;
    GenerationStatus generation;
    AuthoringNotice authoring;
    AuthoringNotice autosave;
    FontCatalogState font_catalog;
    std::span<const MotionPresetSummary> motion_presets;
    std::span<const WaveformSummary> waveforms;
};

/// What earlier snapshots of the same Lua state built and that may be shown again: the table of each project that
/// has not changed, the templates and the font catalogue. Lives with the editor, across frames.
class SnapshotCache {
public:
    SnapshotCache() = default;

    /// The frames that found each kind of table unchanged, for measurements.
    struct Counts {
        std::uint64_t projects_reused = 0;
        std::uint64_t projects_built = 0;
        std::uint64_t clip_rows_reused = 0; ///< Timeline rows of clips that did not change, in changed timelines.
    };
    const Counts& counts() const { return counts_; }

private:
    friend class StateSnapshot;
    /// Forgets every table, since the Lua state holding them is not the one that built them.
    void forget() {
        projects_.clear();
        templates_.reset();
        font_catalog_.reset();
        recent_documents_.reset();
        showcase_projects_.reset();
    }
    struct KeptProject {
        /// Shared with the lists of the project's table whose rows are written as they are read.
        std::shared_ptr<const document::Project> project;
        std::string key;
        /// What each clip row of the timeline showed beyond its clip, when the timeline showed this project.
        std::optional<std::unordered_map<document::ClipID, std::string>> clip_context;
    };

    std::uint64_t generation_ = 0; ///< Written into each `keep` table, so a failed or foreign one is never trusted.
    std::unordered_map<document::ProjectID, KeptProject> projects_;
    std::optional<std::vector<TemplateSummary>> templates_;
    std::optional<FontCatalogState> font_catalog_;
    /// A hub list as last shown, with texts of its own.
    struct KeptPreview {
        std::string id;
        std::string name;
        std::string file_name;
        float width = 0;
        float height = 0;
        double duration_seconds = 0;
    };
    std::optional<std::vector<KeptPreview>> recent_documents_;
    std::optional<std::vector<KeptPreview>> showcase_projects_;
    Counts counts_;
};

/// The state table handed to the scripts: the editor's settings, the hub, the selection, the scene to show, the
/// timeline, and the status of exports, imports, generation, notices, fonts and presets.
class StateSnapshot final : public SnapshotSource {
public:
    /// `scene` is the scene to show: in animate mode, the projects evaluated at their playheads. `cache` may be
    /// null, and then every table is built afresh.
    StateSnapshot(const SnapshotInput& input, const document::Scene& scene, const editor_core::Selection& selection,
                  const editor_core::SpatialSelection& spatial_selection, const TimelineSnapshotInput& timeline,
                  SnapshotCache* cache = nullptr)
        : input_(input), scene_(scene), selection_(selection), spatial_selection_(spatial_selection),
          timeline_(timeline), cache_(cache) {}

    Result<> check() const override;
    /// The parts of rows that panels read only for what is selected fill themselves when first read.
    void write(ui_script::TableWriter& state) const override;
    /// As `write`, with every table filled at once.
    void write_whole(ui_script::TableWriter& state) const;
    void write_keeping(ui_script::TableWriter& state, const ui_script::LuaValue* kept,
                       ui_script::TableWriter& keep) const override;

private:
    struct Reuse;
    void write_all(ui_script::TableWriter& state, Reuse* reuse, ui_script::DeferredTables* deferred) const;

    const SnapshotInput& input_;
    const document::Scene& scene_;
    const editor_core::Selection& selection_;
    const editor_core::SpatialSelection& spatial_selection_;
    const TimelineSnapshotInput& timeline_;
    SnapshotCache* cache_;
};

} // namespace corvane::editor::snapshot
