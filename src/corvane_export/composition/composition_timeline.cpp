#include "corvane_export/composition/composition_timeline.hpp"

#include "corvane_document/scene/composition.hpp"

#include <cmath>

namespace corvane::exporting {
namespace {

using namespace export_errors;

bool is_valid_side(float side) { return std::isfinite(side) && side > 0; }

} // namespace

ExportResult<CompositionTimeline> resolve_composition_chain(const document::ProjectMap& projects,
                                                            document::ProjectID root) {
    if (auto links = document::validate_project_chain(projects); !links) {
        return fail(InvalidComposition{links.error()});
    }
    const document::Project* first = projects.find(root);
    if (!first) return fail(CompositionProjectMissing{root});
    for (const auto& [id, project] : projects) {
        if (project.next_project == root) return fail(CompositionNotChainRoot{root});
    }
    const float width = first->frame.width();
    const float height = first->frame.height();
    if (!is_valid_side(width) || !is_valid_side(height)) return fail(CompositionInvalidDimensions{root, width, height});

    CompositionTimeline timeline{{}, 0, width, height};
    std::optional<document::ProjectID> current = root;
    while (current) {
        const document::Project& project = *projects.find(*current);
        const float w = project.frame.width();
        const float h = project.frame.height();
        if (!is_valid_side(w) || !is_valid_side(h)) return fail(CompositionInvalidDimensions{*current, w, h});
        if (w != width || h != height) return fail(CompositionSizeMismatch{*current, width, height, w, h});
        const double duration = project.timeline->settings.duration_seconds;
        if (!std::isfinite(duration) || duration <= 0) return fail(CompositionInvalidDuration{*current, duration});
        timeline.segments.push_back({project, *current, timeline.total_duration, duration});
        timeline.total_duration += duration;
        if (!std::isfinite(timeline.total_duration)) {
            return fail(CompositionInvalidDuration{*current, timeline.total_duration});
        }
        current = project.next_project;
    }
    if (timeline.segments.size() < 2) return fail(CompositionTooShort{});
    return timeline;
}

ExportResult<std::pair<const CompositionSegment*, double>> composition_segment_at(const CompositionTimeline& timeline,
                                                                                  double seconds) {
    if (!std::isfinite(seconds) || seconds < 0 || seconds >= timeline.total_duration) {
        return fail(InvalidStillTime{seconds});
    }
    for (const CompositionSegment& segment : timeline.segments) {
        if (seconds < segment.start_seconds + segment.duration_seconds) {
            return std::pair{&segment, seconds - segment.start_seconds};
        }
    }
    return fail(InvalidStillTime{seconds});
}

} // namespace corvane::exporting
