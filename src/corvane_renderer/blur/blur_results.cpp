#include "corvane_renderer/blur/blur_results.hpp"

#include "corvane_renderer/blur/gaussian_blur.hpp"
#include "corvane_renderer/blur/gpu_blur.hpp"
#include "corvane_vector/rasterize.hpp"

#include <tbb/parallel_for.h>

#include <cstring>

namespace corvane::renderer {
namespace {

using vector::PixelRect;

/// Beyond this, a layer's new part is blurred alone instead of together with what was blurred before.
constexpr std::size_t max_joined_pixels = std::size_t{64} << 20;

/// The whole pixels that `rect` touches within `limit`, which keeps far-flung bounds from overflowing.
PixelRect pixels_under(const Rect& rect, const PixelRect& limit) {
    const Rect rounded = rect.intersected(limit.to_rect()).rounded_out();
    if (rounded.is_empty()) return {};
    return {static_cast<std::int64_t>(rounded.x0), static_cast<std::int64_t>(rounded.y0),
            static_cast<std::int64_t>(rounded.x1), static_cast<std::int64_t>(rounded.y1)};
}

/// Blurred pixels are only ever read within the raster.
void add_needs(const vector::Scene& scene, const PixelRect& area, const PixelRect& raster,
               std::vector<PixelRect>& needs) {
    scene.visit_placeholders(area.to_rect(), [&](vector::PlaceholderId id, const Rect& shown) {
        if (id < needs.size()) needs[id] = needs[id].united(pixels_under(shown, raster));
    });
}

/// The first round in which a layer whose scene shows `area` may be blurred: the one after the rounds of the pending
/// layers it shows, for each of which `after` holds its round plus one.
std::size_t first_round(const vector::Scene& scene, const PixelRect& area, std::span<const std::size_t> after) {
    std::size_t round = 0;
    scene.visit_placeholders(area.to_rect(), [&](vector::PlaceholderId id, const Rect&) {
        if (id < after.size()) round = std::max(round, after[id]);
    });
    return round;
}

bool processor_only(const FrameRenderer& renderer) { return !renderer.device || renderer.device->is_software(); }

bool runs_on_gpu(const FrameRenderer& renderer, const PixelRect& source) {
    if (processor_only(renderer)) return false;
    const std::uint32_t limit = renderer.device->max_texture_size();
    return source.width() <= limit && source.height() <= limit;
}

} // namespace

Result<void, RenderError> BlurResults::cover(FrameRenderer& renderer, const PreparedFrame& frame,
                                             const PixelRect& area) {
    const std::size_t count = frame.blur_layers.size();
    if (count == 0) return {};
    std::vector<PixelRect> needs(count);
    const PixelRect raster{0, 0, frame.width, frame.height};
    add_needs(frame.scene, area, raster, needs);
    // A layer's scene shows only earlier layers, so what each needs is known once all later ones are.
    for (std::size_t index = count; index-- > 0;) {
        PixelRect& need = needs[index];
        if (need.is_empty() || answered_[index].contains(need)) continue;
        const PixelRect joined = need.united(answered_[index]);
        if (joined.pixel_count() <= max_joined_pixels) need = joined;
        const int support = blur_kernel(frame.blur_layers[index].radius).support;
        add_needs(frame.blur_layers[index].scene, need.inflated(support, support), raster, needs);
    }
    std::vector<std::size_t> pending;
    for (std::size_t index = 0; index < count; ++index)
        if (!needs[index].is_empty() && !answered_[index].contains(needs[index])) pending.push_back(index);
    if (pending.empty()) return {};

    // The GPU's blur has one set of textures; only the processor's blurs layers side by side.
    if (!processor_only(renderer)) {
        for (const std::size_t index : pending) CORVANE_TRY(blur_layer(renderer, frame, index, needs[index]));
        return {};
    }
    // Each layer blurs on all cores, but a small one leaves most of them waiting, and a frame may hold many: the
    // layers that show no other pending layer are blurred side by side, then those that show only them, and so on.
    std::vector<std::size_t> rounds(count, 0), after(count, 0);
    for (const std::size_t index : pending) {
        const int support = blur_kernel(frame.blur_layers[index].radius).support;
        rounds[index] = first_round(frame.blur_layers[index].scene, needs[index].inflated(support, support), after);
        after[index] = rounds[index] + 1;
    }
    for (std::size_t round = 0; !pending.empty(); ++round) {
        std::vector<std::size_t> now, later;
        for (const std::size_t index : pending) (rounds[index] == round ? now : later).push_back(index);
        // The processor's blur cannot fail.
        tbb::parallel_for(
            std::size_t{0}, now.size(),
            [&](std::size_t at) { (void)blur_layer(renderer, frame, now[at], needs[now[at]]); },
            tbb::simple_partitioner());
        pending = std::move(later);
    }
    return {};
}

Result<void, RenderError> BlurResults::blur_layer(FrameRenderer& renderer, const PreparedFrame& frame,
                                                  std::size_t index, const PixelRect& need) {
    const BlurLayer& layer = frame.blur_layers[index];
    const BlurKernel kernel = blur_kernel(layer.radius);
    const int support = kernel.support;
    const PixelRect raster{0, 0, frame.width, frame.height};
    // Nothing outside the raster is blurred, and the blur reaches only `support` beyond what is drawn.
    const PixelRect reach =
        pixels_under(layer.scene.bounds(), raster.inflated(support, support)).inflated(support, support);
    const PixelRect output_area = need.intersected(raster).intersected(reach);
    answered_[index] = need;
    if (output_area.is_empty()) {
        pixels_[index] = {};
        return {};
    }
    const PixelRect source_area = output_area.inflated(support, support).intersected(raster);
    vector::Pixmap source(source_area);
    vector::rasterize(layer.scene, source.view(), {.placeholders = pixels_});
    vector::Pixmap output(output_area);
    if (runs_on_gpu(renderer, source_area)) {
        if (!renderer.gpu_blur) renderer.gpu_blur = std::make_shared<GpuBlur>(*renderer.device);
        const auto blurred = renderer.gpu_blur->blur(source.view(), output.view(), kernel);
        if (!blurred) return fail(render_errors::Rendering{blurred.error()});
    } else {
        blur_on_processor(source.view(), output.view(), kernel);
    }
    pixels_[index] = std::move(output);
    return {};
}

} // namespace corvane::renderer
