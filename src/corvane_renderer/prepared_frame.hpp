#pragma once

#include "corvane_document/types/values.hpp"
#include "corvane_renderer/render_error.hpp"
#include "corvane_renderer/three_d_stage.hpp"
#include "corvane_vector/scene.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace corvane::renderer {

class BlurResults;

/// One scene of a blur layer, blurred by `radius` raster pixels (none: drawn sharp) and laid `times` over what the
/// parts before it made.
struct BlurPart {
    vector::Scene scene;
    /// At least 0.5.
    std::optional<float> radius;
    int times = 1;
};

/// Scenes to blur, one over another, and the placeholder that stands for their blurred pixels in the composite scene
/// or in a later layer's scene. A layer's scenes name only the placeholders of earlier layers. However many parts a
/// layer has, its pixels are one picture: the blurs that one entity lays over each other cost the memory of one.
struct BlurLayer {
    std::vector<BlurPart> parts;
    vector::PlaceholderId placeholder = 0;
};

/// Where a frame differs from one prepared before it.
struct FrameDamage {
    /// The `serial` of the earlier frame.
    std::uint64_t since = 0;
    /// Raster pixels, few and apart; outside them the two frames draw the same pixels.
    std::vector<vector::PixelRect> areas;
};

/// Everything needed to draw one project frame into a raster, before any pixel is drawn. Scenes are in raster
/// pixels. Keep it and render any part of it any number of times: each blur is computed once, for the parts drawn.
struct PreparedFrame {
    vector::Scene scene;
    /// In the order the encoders queued them; placeholder `i` is `blur_layers[i]`.
    std::vector<BlurLayer> blur_layers;
    /// None when the project has no 3D content.
    std::shared_ptr<const ThreeDFrame> three_d;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    /// What the raster is cleared to, straight alpha.
    document::Color background;
    /// The blurred layers computed so far; shared by the frame's copies.
    std::shared_ptr<BlurResults> blurs;
    /// Names the preparation among all of its renderer's; never 0.
    std::uint64_t serial = 0;
    /// Against the frame the renderer prepared last for the same project, when it kept what that was made of. A
    /// picture of that frame is brought up to date by drawing these areas again.
    std::optional<FrameDamage> damage;

    PixelSize size() const { return {width, height}; }
    bool has_three_d() const { return three_d && three_d->has_draw_data(); }
};

/// From project frame units to raster pixels: pixel = offset + unit × scale. The frame's origin is not subtracted.
struct RasterMapping {
    double offset_x = -0.0;
    double offset_y = -0.0;
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    double scale = 1;
    bool operator==(const RasterMapping&) const = default;
};

} // namespace corvane::renderer
