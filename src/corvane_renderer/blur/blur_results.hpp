#pragma once

#include "corvane_renderer/frame_renderer.hpp"
#include "corvane_vector/pixmap.hpp"

#include <vector>

namespace corvane::renderer {

/// The blurred pixels of a frame's layers, each for the part of the raster that was asked of it so far.
class BlurResults {
public:
    explicit BlurResults(std::size_t layer_count) : pixels_(layer_count), answered_(layer_count) {}

    /// Blurs what `area` of the raster shows of each layer and has not been blurred before.
    Result<void, RenderError> cover(FrameRenderer& renderer, const PreparedFrame& frame, const vector::PixelRect& area);
    /// The placeholders' pixels, by placeholder id.
    std::span<const vector::Pixmap> pixels() const { return pixels_; }

private:
    Result<void, RenderError> blur_layer(FrameRenderer& renderer, const PreparedFrame& frame, std::size_t index,
                                         const vector::PixelRect& need);
    /// The raster pixels a part can change.
    static vector::PixelRect part_reach(const BlurPart& part, const vector::PixelRect& raster);
    /// Draws `part`, blurred or sharp, into `target`, which it covers whole.
    Result<void, RenderError> draw_part(FrameRenderer& renderer, const BlurPart& part, const vector::PixelRect& raster,
                                        const vector::PixmapView& target) const;

    std::vector<vector::Pixmap> pixels_;
    /// The part of the raster each layer's pixels answer for.
    std::vector<vector::PixelRect> answered_;
};

} // namespace corvane::renderer
