#pragma once

#include "corvane/frame/editor_frame.hpp"
#include "corvane_renderer_gpu/viewport_renderer.hpp"
#include "corvane_ui_gpu/ui_renderer.hpp"

#include <optional>
#include <span>

namespace corvane::shell {

struct WindowState;

/// Tile textures go to the UI renderer, which draws them as texture primitives.
class UiTextureRegistry final : public renderer_gpu::TextureRegistry {
public:
    UiTextureRegistry(ui_gpu::UiRenderer& renderer, const gpu::Device& device) : renderer_(renderer), device_(device) {}
    void register_texture(renderer_gpu::TextureId id, const gpu::TextureView& view) override {
        renderer_.register_ui_texture(device_, ui::TextureId{id}, view);
    }
    void unregister_texture(renderer_gpu::TextureId id) override { renderer_.unregister_ui_texture(ui::TextureId{id}); }

private:
    ui_gpu::UiRenderer& renderer_;
    const gpu::Device& device_;
};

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

/// Where the opaque tiles of the views under the UI hide all that is drawn before them, in whole device pixels
/// within each view's clip: a view's tiles as one rectangle when all of them are opaque, else each opaque tile.
std::vector<ui::UiRect> hidden_under_tiles(std::span<const CanvasView> views, const renderer_gpu::ViewportTiles& tiles,
                                           ui::UiVec2 viewport, float scale_factor);

/// Cuts each nested checker of `list` into the pieces that `hidden` (in whole device pixels) leaves of it, each
/// drawing just the pixels that the whole checker draws there. The canvas's checker is as large as the canvas, and a
/// software device pays for every pixel of it that an opaque tile then paints over.
void leave_out_hidden_checkers(ui::DrawList& list, std::span<const ui::UiRect> hidden, float scale_factor);

/// The opaque box that the UI paints under everything else, taken out of `list` to become the colour the frame is
/// cleared to: a window-sized box costs a software device as much to draw as all the panels on it. Only opaque
/// plain boxes may come before it, none of them reaching into it, and with it they must cover the viewport; else
/// the list stays as it is and none is given.
std::optional<ui::Rgba> take_background(ui::DrawList& list, ui::UiVec2 viewport);

/// Draws the frame and presents it. True while canvas tiles are still missing, so that another frame follows soon.
Result<bool> render_frame(WindowState& window, EditorFrameOutput frame, bool interaction_active, ui::UiVec2 viewport,
                          float scale_factor);

} // namespace corvane::shell
