#include "corvane_editor/script_ui/snapshot_checks.hpp"

#include <cmath>

namespace corvane::editor {
namespace {

bool is_finite_non_negative(double value) { return std::isfinite(value) && value >= 0; }
bool is_finite_positive(double value) { return std::isfinite(value) && value > 0; }

} // namespace

Result<> check_snapshot_viewport(const SnapshotViewport& viewport) {
    if (is_finite_non_negative(viewport.width) && is_finite_non_negative(viewport.height) &&
        is_finite_positive(viewport.pixels_per_point) && is_finite_non_negative(viewport.window_controls_inset))
        return {};
    return fail(
        std::string("snapshot viewport dimensions must be finite and non-negative, and scale_factor must be positive"));
}

Result<> check_hub_previews(std::span<const PreviewMetadata> recent_documents,
                            std::span<const PreviewMetadata> showcase_projects) {
    if (recent_documents.size() <= max_recent_documents && showcase_projects.size() <= max_showcase_projects) return {};
    return fail(std::string("hub project metadata must be finite and bounded"));
}

bool is_showable_preview(const PreviewMetadata& preview) {
    return !preview.id.empty() && preview.id.size() <= max_preview_id_bytes &&
           preview.name.size() <= max_preview_name_bytes && preview.file_name.size() <= max_preview_name_bytes &&
           is_finite_positive(preview.width) && is_finite_positive(preview.height) &&
           is_finite_non_negative(preview.duration_seconds);
}

Result<> check_snapshot_playback(double time_seconds, double rate) {
    if (is_finite_non_negative(time_seconds) && std::isfinite(rate) && rate >= min_playback_rate &&
        rate <= max_playback_rate)
        return {};
    return fail(std::string("snapshot playback time_seconds and rate must be finite and within range"));
}

} // namespace corvane::editor
