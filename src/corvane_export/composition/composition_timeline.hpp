#pragma once

#include "corvane_document/scene/scene.hpp"
#include "corvane_export/export_error.hpp"

#include <vector>

namespace corvane::exporting {

/// One project of a composition, placed on the composition's own timeline.
struct CompositionSegment {
    document::Project project; ///< A copy taken when the chain was resolved.
    document::ProjectID project_id;
    double start_seconds = 0;
    double duration_seconds = 0;
};

/// A chain of linked projects played back to back as one film. Segments are contiguous; there are at least two.
struct CompositionTimeline {
    std::vector<CompositionSegment> segments;
    double total_duration = 0;
    float width = 0;
    float height = 0;
};

/// The chain that starts at `root`, with every project of the same frame size and of a finite, positive length.
ExportResult<CompositionTimeline> resolve_composition_chain(const document::ProjectMap& projects,
                                                            document::ProjectID root);

/// The segment playing at `seconds` and the time within it; `InvalidStillTime` outside the timeline.
ExportResult<std::pair<const CompositionSegment*, double>> composition_segment_at(const CompositionTimeline& timeline,
                                                                                  double seconds);

} // namespace corvane::exporting
