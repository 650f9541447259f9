#pragma once

#include "corvane_document/scene/scene.hpp"
#include "corvane_editor_canvas/canvas_view.hpp"

#include <optional>
#include <vector>

// The chains of linked projects as the canvas shows them: each inside a dotted frame with a label above it.

namespace corvane::editor_canvas {

/// One chain of two or more linked projects, on screen.
struct CompositionChainFrame {
    document::ProjectID head;
    ScreenRect frame;
    ScreenRect label;
};

/// The scene's projects in map order.
std::vector<document::ProjectID> project_ids_in_order(const document::Scene& scene);

/// The chain holding `project`, head first; none unless it has two or more members. Gives up on looping links.
std::optional<std::vector<document::ProjectID>> composition_chain_of(const document::Scene& scene,
                                                                     document::ProjectID project);

/// The frame of every chain, in the order of their ends in the map; none at all when the links are not valid.
std::vector<CompositionChainFrame> composition_chain_frames(const document::Scene& scene, const CanvasView& view,
                                                            document::Position canvas_centre);

} // namespace corvane::editor_canvas
