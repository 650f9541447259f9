#pragma once

#include "corvane_document/project/project.hpp"

#include <vector>

namespace corvane::editor_canvas {

inline constexpr float snap_tolerance = 6; ///< Screen points.

/// A line the overlay draws while a move snaps, in project space: an alignment, or the gap between two boxes.
struct SnapGuide {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool spacing = false;
    bool operator==(const SnapGuide&) const = default;
};

struct SnappedMove {
    std::vector<SnapGuide> guides; ///< At most one per axis, x first.
    document::Position position;
};

/// Pulls a proposed world position of `entity` (project space) onto the edges, centres and spacing of the project's
/// other visible entities and onto the frame's edges, each axis on its own. A missing entity keeps the target.
SnappedMove snap_entity_move(const document::Project& project, document::EntityID entity, document::Position target,
                             float zoom);

} // namespace corvane::editor_canvas
