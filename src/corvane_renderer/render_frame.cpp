#include "corvane_renderer/render_frame.hpp"

#include "corvane_renderer/blur/blur_results.hpp"
#include "corvane_vector/rasterize.hpp"

namespace corvane::renderer {
namespace {

vector::PixelRect area_of(const RenderRegion& region) {
    return {region.origin.x, region.origin.y, std::int64_t{region.origin.x} + region.size.width,
            std::int64_t{region.origin.y} + region.size.height};
}

BlurResults& blurs_of(const PreparedFrame& frame) {
    if (!frame.blurs) const_cast<PreparedFrame&>(frame).blurs = std::make_shared<BlurResults>(frame.blur_layers.size());
    return *frame.blurs;
}

} // namespace

Result<void, RenderError> check_render_region(const PreparedFrame& frame, const RenderRegion& region) {
    if (region.size.width == 0 || region.size.height == 0) {
        return fail(render_errors::InvalidSize{region.size.width, region.size.height});
    }
    const auto full = region.full_size;
    if (full.width == 0 || full.height == 0 || std::uint64_t{region.origin.x} + region.size.width > full.width ||
        std::uint64_t{region.origin.y} + region.size.height > full.height) {
        return fail(render_errors::InvalidRenderRegion{full, region.origin, region.size});
    }
    if (full != frame.size()) return fail(render_errors::RenderRegionSizeMismatch{frame.size(), full});
    return {};
}

void prepare_blurs(FrameRenderer& renderer, const PreparedFrame& frame, const RenderRegion& region) {
    if (!check_render_region(frame, region)) return;
    (void)blurs_of(frame).cover(renderer, frame, area_of(region));
}

Result<void, RenderError> render_prepared_frame(FrameRenderer& renderer, const PreparedFrame& frame,
                                                const vector::PixmapView& target, const RenderRegion& region) {
    CORVANE_TRY(check_render_region(frame, region));
    const vector::PixelRect area = area_of(region);
    if (target.area != area) {
        return fail(render_errors::Rendering{"the target does not stand for the region"});
    }
    BlurResults& blurs = blurs_of(frame);
    CORVANE_TRY(blurs.cover(renderer, frame, area));
    const document::Color& clear = frame.background;
    vector::rasterize(frame.scene, target,
                      {.background = {clear.r, clear.g, clear.b, clear.a}, .placeholders = blurs.pixels()});
    return {};
}

Result<void, RenderError> render_prepared_frame(FrameRenderer& renderer, const PreparedFrame& frame,
                                                const gpu::Texture& target, const RenderRegion& region) {
    CORVANE_TRY(check_render_region(frame, region));
    if (!renderer.device) return fail(render_errors::Rendering{"the renderer has no GPU device"});
    if (target.size() != gpu::Extent{region.size.width, region.size.height}) {
        return fail(render_errors::Rendering{"the target texture does not have the region's size"});
    }
    vector::Pixmap pixels(area_of(region));
    CORVANE_TRY(render_prepared_frame(renderer, frame, pixels.view(), region));
    renderer.device->write_texture(target, std::as_bytes(pixels.bytes()));
    if (frame.has_three_d() && renderer.three_d) {
        return renderer.three_d->render(*renderer.device, *frame.three_d, target, region);
    }
    return {};
}

} // namespace corvane::renderer
