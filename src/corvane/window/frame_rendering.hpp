#pragma once

#include "corvane/frame/editor_frame.hpp"
#include "corvane_renderer_gpu/viewport_renderer.hpp"

#include <optional>
#include <span>

namespace corvane::shell {

struct WindowState;

/// The tile request of each view that shows, in view order, with the index of its view. None when the scale factor
/// or the viewport is not usable.
struct PlacedRequest {
    std::size_t view = 0;
    renderer_gpu::ViewportRequest request;
};
std::vector<PlacedRequest> viewport_requests(std::span<const CanvasView> views, ui::UiVec2 viewport,
                                             float scale_factor);

/// What is left of `region` outside every occluder, as up to four pieces per occluder.
std::vector<ui::UiRect> unoccluded_pieces(ui::UiRect region, std::span<const ui::UiRect> occluders);

/// One texture primitive per tile and piece of the view's visible region.
void append_viewport_tiles(ui::DrawList& list, std::span<const renderer_gpu::ReadyTile> tiles,
                           std::span<const ui::UiRect> occluders, ui::UiRect rect, ui::UiRect clip,
                           ui::UiVec2 viewport);

/// The opaque box that the UI paints under everything else, taken out of `list` to become the colour the frame is
/// cleared to: a window-sized box costs a software device as much to draw as all the panels on it. Only opaque
/// plain boxes may come before it, none of them reaching into it, and with it they must cover the viewport; else
/// the list stays as it is and none is given.
std::optional<ui::Rgba> take_background(ui::DrawList& list, ui::UiVec2 viewport);

/// Draws the frame and presents it. True while canvas tiles are still missing, so that another frame follows soon.
Result<bool> render_frame(WindowState& window, EditorFrameOutput frame, bool interaction_active, ui::UiVec2 viewport,
                          float scale_factor);

} // namespace corvane::shell
