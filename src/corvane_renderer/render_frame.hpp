#pragma once

#include "corvane_renderer/frame_renderer.hpp"
#include "corvane_vector/pixmap.hpp"

namespace corvane::renderer {

/// Checks that `region` lies inside the frame's raster.
Result<void, RenderError> check_render_region(const PreparedFrame& frame, const RenderRegion& region);

/// Blurs ahead what `region` shows of each blur layer, so that rendering its parts one by one blurs nothing twice.
void prepare_blurs(FrameRenderer& renderer, const PreparedFrame& frame, const RenderRegion& region);

/// Draws `region` of the frame into `target`, premultiplied, without its 3D part. `target` stands for the region:
/// its area starts at the region's origin and has the region's size.
Result<void, RenderError> render_prepared_frame(FrameRenderer& renderer, const PreparedFrame& frame,
                                                const vector::PixmapView& target, const RenderRegion& region);

/// The same into an Rgba8Unorm texture of the region's size, with the 3D part drawn over it on the GPU.
Result<void, RenderError> render_prepared_frame(FrameRenderer& renderer, const PreparedFrame& frame,
                                                const gpu::Texture& target, const RenderRegion& region);

} // namespace corvane::renderer
