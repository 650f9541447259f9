#pragma once

#include "corvane_editor_canvas/entity_geom/shape_bounds.hpp"

#include <cstdint>
#include <span>

namespace corvane::editor_canvas {

inline constexpr float snap_gap = 5; ///< Project units between a box and the neighbour it spaces against.

enum class SnapAxis : std::uint8_t { X, Y };
enum class SnapKind : std::uint8_t { Align, GapBefore, GapAfter, None };

struct SnapCandidate {
    SnapKind kind = SnapKind::None;
    float coordinate = 0; ///< The target's edge or centre that an alignment lines up with.
    float offset = 0;     ///< What to add to the moving box along the axis.
    LocalBox target;
};

/// The smallest move within `threshold` that lines the moving box's edges or centre up with a target's, or leaves
/// `snap_gap` beside it. Ties keep the earlier target and the earlier rule.
SnapCandidate find_snap_candidate(SnapAxis axis, const LocalBox& moving, std::span<const LocalBox> targets,
                                  float threshold);

} // namespace corvane::editor_canvas
