#pragma once

#include "corvane_document/scene/scene.hpp"
#include "corvane_ui_script/lua/deferred_tables.hpp"
#include "corvane_ui_script/lua/lazy_list.hpp"
#include "corvane_ui_script/lua/table_writer.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace corvane::editor::snapshot {

using ui_script::DeferredTables;
using ui_script::TableWriter;

/// The playhead and the project whose timeline is shown. Checked before the snapshot: `time` finite and not
/// negative, `rate` within the playback limits.
struct TimelineSnapshotInput {
    double time = 0;
    double rate = 1;
    std::optional<document::ProjectID> project;
    /// When set, the chain of linked projects from here is shown as one timeline, and `project` is not used.
    std::optional<document::ProjectID> composition_root;
    bool playing = false;
};

/// The peaks of one media asset: its content id text and (minimum, maximum) pairs in order.
struct WaveformSummary {
    std::string asset;
    std::vector<std::pair<float, float>> peaks;
};

/// Writes the `clips` key of a single project's timeline, so that a caller may show a list it kept.
using ClipListWriter = std::function<void(TableWriter& timeline, document::ProjectID, const document::Project&)>;

/// The timeline of one project, of a composition, or `available` false with empty lists. Without `clips`, the
/// clip rows are built. With `deferred`, each clip row fills itself when first read, and its tracks when they are:
/// the timeline panel alone reads the rows, and the tracks of the selected clips.
void write_timeline(TableWriter& table, const document::ProjectMap& projects, const TimelineSnapshotInput& input,
                    std::span<const WaveformSummary> waveforms, const ClipListWriter& clips = {},
                    DeferredTables* deferred = nullptr);
/// How a caller may show clip rows it kept: it adds one element of the list, given a `place` that stores the row
/// afresh under a key of a table.
using ClipRowWriter = std::function<void(TableWriter& list, document::ClipID, const document::AnimationClip&,
                                         const std::function<void(TableWriter& table, const char* key)>& place)>;

/// The clip rows of a single project's timeline. Without `rows`, every row is built.
void append_clip_rows(TableWriter& list, document::ProjectID id, const document::Project& project,
                      const ClipRowWriter& rows = {}, DeferredTables* deferred = nullptr);
/// The clips that take part in an overlapping pair of lifecycle clips, which their rows flag.
std::unordered_set<document::ClipID> lifecycle_conflicts(const document::Project& project);

/// Finds the row of a clip of a single project's `clips` by the clip's reference.
std::shared_ptr<const ui_script::RowFinder> clip_finder(const document::Project& project);
/// The stacks of a single project's clips, in the order its clips first name them: each row holds the stack's `id`
/// (the reference that its clips' `stack` holds) and `clips`, the places of its clips in `clips`, in order. `find`
/// takes a stack's reference.
std::shared_ptr<const ui_script::LazyRows> clip_stack_rows(const document::Project& project);

/// A stored duration that is negative or not finite counts as 0.
double sanitized_duration(double seconds);

} // namespace corvane::editor::snapshot
