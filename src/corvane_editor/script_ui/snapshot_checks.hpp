#pragma once

#include "corvane_base/result.hpp"
#include "corvane_editor/state/hub.hpp"

#include <cstddef>
#include <span>
#include <string_view>

// What a frame's inputs must satisfy before the scripts are shown them.
namespace corvane::editor {

inline constexpr std::size_t max_preview_id_bytes = 128;
inline constexpr std::size_t max_preview_name_bytes = 1024;
inline constexpr double min_playback_rate = 0.1;
inline constexpr double max_playback_rate = 4;

/// The window as the scripts see it, in points.
struct SnapshotViewport {
    float width = 0;
    float height = 0;
    float pixels_per_point = 1;
    float window_controls_inset = 0;
};

/// What the hub shows of one project.
struct PreviewMetadata {
    std::string_view id;
    std::string_view name;
    std::string_view file_name;
    float width = 0;
    float height = 0;
    double duration_seconds = 0;
};

Result<> check_snapshot_viewport(const SnapshotViewport& viewport);
/// The hub's lists may not be longer than the hub shows.
Result<> check_hub_previews(std::span<const PreviewMetadata> recent_documents,
                            std::span<const PreviewMetadata> showcase_projects);
/// A hub preview that breaks the bounds of the hub's rows is left out rather than failing the whole snapshot.
bool is_showable_preview(const PreviewMetadata& preview);
Result<> check_snapshot_playback(double time_seconds, double rate);

} // namespace corvane::editor
