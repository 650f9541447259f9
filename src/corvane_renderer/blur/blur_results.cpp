#include "corvane_renderer/blur/blur_results.hpp"

#include "corvane_renderer/blur/gaussian_blur.hpp"
#include "corvane_renderer/blur/gpu_blur.hpp"
#include "corvane_vector/rasterize.hpp"

#include <emmintrin.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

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

/// The parts of one layer drawn side by side at most, each with a scratch of its own.
constexpr std::size_t max_parts_at_once = 8;

/// `area` of the packed pixels of `scratch`, which holds at least as many.
vector::PixmapView scratch_view(const vector::Pixmap& scratch, const PixelRect& area) {
    return vector::PixmapView::packed(scratch.view().pixels, area);
}

/// How far a part's pixels reach beyond what it draws.
int support_of(const BlurPart& part) { return part.radius ? blur_kernel(*part.radius).support : 0; }

/// `pixel`'s four bytes scaled by `factor` / 255, rounded, two at a time in the halves of each word.
std::uint32_t scaled(std::uint32_t pixel, std::uint32_t factor) {
    std::uint32_t even = (pixel & 0xff00ffu) * factor + 0x800080u;
    even = ((even + ((even >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
    std::uint32_t odd = ((pixel >> 8) & 0xff00ffu) * factor + 0x800080u;
    odd = (odd + ((odd >> 8) & 0xff00ffu)) & 0xff00ff00u;
    return even | odd;
}

/// The bytes of `a` and `b` added, each at most 255.
std::uint32_t added(std::uint32_t a, std::uint32_t b) {
    std::uint32_t even = (a & 0xff00ffu) + (b & 0xff00ffu);
    even |= 0x1000100u - ((even >> 8) & 0xff00ffu);
    std::uint32_t odd = ((a >> 8) & 0xff00ffu) + ((b >> 8) & 0xff00ffu);
    odd |= 0x1000100u - ((odd >> 8) & 0xff00ffu);
    return (even & 0xff00ffu) | (odd & 0xff00ffu) << 8;
}

/// Lays `source` over the pixels of `destination` that it covers, `times` over; premultiplied, rounded as the
/// rasteriser rounds when it draws an image.
void lay_over(const vector::PixmapView& source, const vector::PixmapView& destination, int times) {
    const PixelRect area = source.area.intersected(destination.area);
    if (area.is_empty()) return;
    tbb::parallel_for(area.y0, area.y1, [&](std::int64_t y) {
        const std::uint8_t* from = source.at(area.x0, y);
        std::uint8_t* to = destination.at(area.x0, y);
        std::int64_t x = 0;
        // Four pixels at a time, each channel widened to 16 bits: the same arithmetic as below.
        const __m128i zero = _mm_setzero_si128();
        const __m128i full = _mm_set1_epi16(255);
        const __m128i half = _mm_set1_epi16(128);
        for (; x + 4 <= area.width(); x += 4, from += 16, to += 16) {
            const __m128i over = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(over, zero)) == 0xffff) continue;
            __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
            const __m128i low = _mm_unpacklo_epi8(over, zero);
            const __m128i high = _mm_unpackhi_epi8(over, zero);
            const __m128i keep_low = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(low, 0xff), 0xff));
            const __m128i keep_high = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(high, 0xff), 0xff));
            for (int time = 0; time < times; ++time) {
                __m128i t_low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(under, zero), keep_low), half);
                __m128i t_high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(under, zero), keep_high), half);
                t_low = _mm_srli_epi16(_mm_add_epi16(t_low, _mm_srli_epi16(t_low, 8)), 8);
                t_high = _mm_srli_epi16(_mm_add_epi16(t_high, _mm_srli_epi16(t_high, 8)), 8);
                under = _mm_adds_epu8(_mm_packus_epi16(t_low, t_high), over);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), under);
        }
        for (; x < area.width(); ++x, from += 4, to += 4) {
            std::uint32_t over = 0, under = 0;
            std::memcpy(&over, from, 4);
            // Premultiplied, a transparent pixel is all zeros and changes nothing.
            if (over == 0) continue;
            std::memcpy(&under, to, 4);
            const std::uint32_t keep = 255u - from[3];
            for (int time = 0; time < times; ++time) under = added(over, scaled(under, keep));
            std::memcpy(to, &under, 4);
        }
    });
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
        for (const BlurPart& part : frame.blur_layers[index].parts) {
            const int support = support_of(part);
            add_needs(part.scene, need.inflated(support, support), raster, needs);
        }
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
        for (const BlurPart& part : frame.blur_layers[index].parts) {
            const int support = support_of(part);
            rounds[index] =
                std::max(rounds[index], first_round(part.scene, needs[index].inflated(support, support), after));
        }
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
    const PixelRect raster{0, 0, frame.width, frame.height};
    // Nothing outside the raster is blurred, and a part reaches only its support beyond what it draws.
    PixelRect reach;
    for (const BlurPart& part : layer.parts) reach = reach.united(part_reach(part, raster));
    const PixelRect output_area = need.intersected(raster).intersected(reach);
    answered_[index] = need;
    if (output_area.is_empty()) {
        pixels_[index] = {};
        return {};
    }
    vector::Pixmap output(output_area);
    if (layer.parts.size() == 1 && layer.parts.front().times == 1) {
        CORVANE_TRY(draw_part(renderer, layer.parts.front(), raster, output.view()));
        pixels_[index] = std::move(output);
        return {};
    }
    // Parts are laid over each other in the one output. A few at a time are drawn side by side, each into a scratch
    // that a later part takes over, so that the memory grows with the cores and not with the parts.
    std::ranges::fill(output.bytes(), std::uint8_t{0});
    const std::size_t side_by_side =
        processor_only(renderer)
            ? std::clamp<std::size_t>(tbb::this_task_arena::max_concurrency(), 1, max_parts_at_once)
            : 1;
    std::vector<vector::Pixmap> scratches(std::min(side_by_side, layer.parts.size()));
    std::vector<PixelRect> areas(scratches.size());
    std::vector<Result<void, RenderError>> drawn(scratches.size());
    for (std::size_t first = 0; first < layer.parts.size(); first += scratches.size()) {
        const std::size_t count = std::min(scratches.size(), layer.parts.size() - first);
        const auto draw = [&](std::size_t at) {
            const BlurPart& part = layer.parts[first + at];
            areas[at] = output_area.intersected(part_reach(part, raster));
            drawn[at] = {};
            if (areas[at].is_empty()) return;
            if (scratches[at].area().pixel_count() < areas[at].pixel_count()) scratches[at] = vector::Pixmap(areas[at]);
            drawn[at] = draw_part(renderer, part, raster, scratch_view(scratches[at], areas[at]));
        };
        if (count == 1) {
            draw(0);
        } else {
            tbb::parallel_for(std::size_t{0}, count, draw, tbb::simple_partitioner());
        }
        for (std::size_t at = 0; at < count; ++at) {
            CORVANE_TRY(std::move(drawn[at]));
            if (!areas[at].is_empty())
                lay_over(scratch_view(scratches[at], areas[at]), output.view(), layer.parts[first + at].times);
        }
    }
    pixels_[index] = std::move(output);
    return {};
}

PixelRect BlurResults::part_reach(const BlurPart& part, const PixelRect& raster) {
    const int support = support_of(part);
    return pixels_under(part.scene.bounds(), raster.inflated(support, support)).inflated(support, support);
}

Result<void, RenderError> BlurResults::draw_part(FrameRenderer& renderer, const BlurPart& part, const PixelRect& raster,
                                                 const vector::PixmapView& target) const {
    if (!part.radius) {
        vector::rasterize(part.scene, target, {.placeholders = pixels_});
        return {};
    }
    const BlurKernel kernel = blur_kernel(*part.radius);
    const PixelRect source_area = target.area.inflated(kernel.support, kernel.support).intersected(raster);
    vector::Pixmap source(source_area);
    vector::rasterize(part.scene, source.view(), {.placeholders = pixels_});
    if (runs_on_gpu(renderer, source_area)) {
        if (!renderer.gpu_blur) renderer.gpu_blur = std::make_shared<GpuBlur>(*renderer.device);
        const auto blurred = renderer.gpu_blur->blur(source.view(), target, kernel);
        if (!blurred) return fail(render_errors::Rendering{blurred.error()});
    } else {
        blur_on_processor(source.view(), target, kernel);
    }
    return {};
}

} // namespace corvane::renderer
