#pragma once

#include "corvane/app/app.hpp"
#include "corvane_editor/script_ui/snapshot/state_snapshot.hpp"
#include "corvane_ui/geometry.hpp"

#include <optional>
#include <unordered_map>
#include <vector>

// What the panel scripts are shown in one frame: the editor's state, the timeline of the primary selection, the
// user's motion presets, and in animate mode the projects as they look at their playheads.
namespace corvane::shell {

/// Built at the start of a frame and read until its end; the snapshot's lists point into it, so it stays in place.
class ScriptFrameInput {
public:
    ScriptFrameInput(const App& app, ui::UiRect screen, float scale_factor);
    ScriptFrameInput(const ScriptFrameInput&) = delete;
    ScriptFrameInput& operator=(const ScriptFrameInput&) = delete;

    const editor::snapshot::SnapshotInput& snapshot() const { return snapshot_; }
    const editor::snapshot::TimelineSnapshotInput& timeline() const { return timeline_; }
    /// What the scripts, the canvas and preset drops see: the document, or in animate mode its evaluated projects.
    const document::Scene& scene() const { return evaluated_ ? *evaluated_ : *document_; }
    /// Only in animate mode.
    const document::Scene* evaluated_scene() const { return evaluated_ ? &*evaluated_ : nullptr; }
    /// In animate mode, the project as it was evaluated for this frame, when that was at `time` and the scene has not
    /// changed since: within an editor frame only its history commands change the scene.
    const document::Project* evaluated_project(const App& app, document::ProjectID id, double time) const;

private:
    const document::Scene* document_;
    std::optional<document::Scene> evaluated_;
    /// What the projects were evaluated from.
    std::uint64_t evaluated_revision_ = 0;
    std::unordered_map<document::ProjectID, double> evaluated_times_;
    std::vector<editor::PreviewMetadata> recent_;
    std::vector<editor::PreviewMetadata> showcase_;
    std::vector<std::string> showcase_file_names_;
    std::vector<std::string> saved_easings_;
    std::vector<editor::snapshot::MotionPresetSummary> motion_presets_;
    std::vector<editor::snapshot::WaveformSummary> waveforms_;
    editor::snapshot::SnapshotInput snapshot_;
    editor::snapshot::TimelineSnapshotInput timeline_;
};

/// The playhead that a project shows at `seconds`: not negative, and moved back to the start of its frame at the
/// project's rate (1 to 240 frames a second).
double quantized_playhead(const document::Project& project, double seconds);

/// Every project of `scene` evaluated at its quantised playhead, in document order, with the scene's marks.
document::Scene evaluate_scene_at_playheads(const document::Scene& scene, const editor::PlaybackState& playback);

/// The timeline the panels show: the playing composition, else the project of the primary selection.
editor::snapshot::TimelineSnapshotInput timeline_snapshot_input(const editor::EditorApplication& editor);

} // namespace corvane::shell
