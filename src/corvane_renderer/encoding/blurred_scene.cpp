#include "corvane_renderer/blur/blur_support.hpp"
#include "corvane_renderer/encoding/scene_encoding.hpp"

#include <cmath>

namespace corvane::renderer {
namespace {

Rect raster_of(const FrameRenderer& renderer) {
    return {0, 0, static_cast<double>(renderer.raster_size.width), static_cast<double>(renderer.raster_size.height)};
}

} // namespace

void BlurredParts::add(const vector::Scene& scene, float radius, Vec2 column, int times) {
    const double pixels = radius * column.length();
    if (!std::isfinite(pixels) || pixels < 0.5) return add_sharp(scene, times);
    if (scene.empty() || times < 1) return;
    const BlurKernel kernel = blur_kernel(static_cast<float>(pixels));
    // The blurred pixels reach no further than the kernel from what is blurred, and nothing outside the raster is.
    const Rect reach = scene.bounds().intersected(raster_of(renderer_)).inflated(kernel.support);
    if (reach.is_empty()) return;
    parts_.push_back({scene, static_cast<float>(pixels), times});
    reach_ = reach_.is_empty() ? reach : reach_.united(reach);
    blurs_ = true;
}

void BlurredParts::add_sharp(const vector::Scene& scene, int times) {
    if (scene.empty() || times < 1) return;
    parts_.push_back({scene, std::nullopt, times});
    const Rect reach = scene.bounds().intersected(raster_of(renderer_));
    if (!reach.is_empty()) reach_ = reach_.is_empty() ? reach : reach_.united(reach);
}

void BlurredParts::draw(vector::SceneBuilder& target) {
    if (blurs_) {
        const Rect shown = reach_.intersected(raster_of(renderer_));
        if (!shown.is_empty()) {
            const vector::PlaceholderId id = renderer_.pending_blur_layers.size();
            renderer_.pending_blur_layers.push_back({std::move(parts_), id});
            target.draw_placeholder(id, shown);
        }
    } else {
        // Sharp scenes are drawn as they are, also where they reach beyond the raster.
        for (const BlurPart& part : parts_)
            for (int time = 0; time < part.times; ++time) target.append(part.scene);
    }
    parts_.clear();
    reach_ = {};
    blurs_ = false;
}

void add_blurred_scene(vector::SceneBuilder& target, const vector::Scene& blurred, FrameRenderer& renderer,
                       float radius, Vec2 column, int repeat) {
    BlurredParts parts(renderer);
    parts.add(blurred, radius, column, repeat);
    parts.draw(target);
}

} // namespace corvane::renderer
