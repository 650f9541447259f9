#include "corvane_renderer/blur/blur_support.hpp"
#include "corvane_renderer/encoding/scene_encoding.hpp"

#include <cmath>

namespace corvane::renderer {

void add_blurred_scene(vector::SceneBuilder& target, const vector::Scene& blurred, FrameRenderer& renderer,
                       float radius, Vec2 column, int repeat) {
    const double pixels = radius * column.length();
    if (!std::isfinite(pixels) || pixels < 0.5) {
        for (int pass = 0; pass < repeat; ++pass) target.append(blurred);
        return;
    }
    if (blurred.empty()) return;
    const BlurKernel kernel = blur_kernel(static_cast<float>(pixels));
    const Rect raster{0, 0, static_cast<double>(renderer.raster_size.width),
                      static_cast<double>(renderer.raster_size.height)};
    // The blurred pixels reach no further than the kernel from what is blurred, and nothing outside the raster is.
    const Rect reach = blurred.bounds().intersected(raster).inflated(kernel.support);
    if (reach.is_empty()) return;
    const vector::PlaceholderId id = renderer.pending_blur_layers.size();
    renderer.pending_blur_layers.push_back({blurred, id, static_cast<float>(pixels)});
    for (int pass = 0; pass < repeat; ++pass) target.draw_placeholder(id, reach.intersected(raster));
}

} // namespace corvane::renderer
