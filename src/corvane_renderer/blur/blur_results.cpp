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

/// Premultiplied pixels laid over each other in floats, so that a thousand faint ones add up as they should: in 8 bits
/// each step would round, and a faint edge would stop halfway, as the pixels that stay are tinted by the rounding.
class Accumulator {
public:
    explicit Accumulator(const PixelRect& area) : area_(area), channels_(area.pixel_count() * 4, 0.0f) {}

    /// Lays `source` over the pixels it covers, `times` over.
    void lay_over(const vector::PixmapView& source, int times) {
        const PixelRect area = source.area.intersected(area_);
        if (area.is_empty()) return;
        tbb::parallel_for(area.y0, area.y1, [&](std::int64_t y) {
            const std::uint8_t* from = source.at(area.x0, y);
            float* to = at(area.x0, y);
            const __m128i zero = _mm_setzero_si128();
            const __m128 scale = _mm_set1_ps(1 / 255.0f);
            const __m128 one = _mm_set1_ps(1);
            for (std::int64_t x = 0; x < area.width(); ++x, from += 4, to += 4) {
                std::uint32_t bytes = 0;
                std::memcpy(&bytes, from, 4);
                // Premultiplied, a transparent pixel is all zeros and changes nothing.
                if (bytes == 0) continue;
                const __m128i wide =
                    _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bytes)), zero), zero);
                const __m128 over = _mm_mul_ps(_mm_cvtepi32_ps(wide), scale);
                const __m128 keep = _mm_sub_ps(one, _mm_shuffle_ps(over, over, 0xff));
                __m128 under = _mm_loadu_ps(to);
                for (int time = 0; time < times; ++time) under = _mm_add_ps(over, _mm_mul_ps(under, keep));
                _mm_storeu_ps(to, under);
            }
        });
    }

    /// Rounded to 8 bits.
    void write(const vector::PixmapView& target) const {
        tbb::parallel_for(area_.y0, area_.y1, [&](std::int64_t y) {
            const float* from = at(area_.x0, y);
            std::uint8_t* to = target.at(area_.x0, y);
            for (std::int64_t index = 0; index < area_.width() * 4; ++index)
                to[index] = static_cast<std::uint8_t>(std::clamp(from[index] * 255.0f + 0.5f, 0.0f, 255.0f));
        });
    }

private:
    float* at(std::int64_t x, std::int64_t y) {
        return channels_.data() + (static_cast<std::size_t>(y - area_.y0) * area_.width() + (x - area_.x0)) * 4;
    }
    const float* at(std::int64_t x, std::int64_t y) const {
        return channels_.data() + (static_cast<std::size_t>(y - area_.y0) * area_.width() + (x - area_.x0)) * 4;
    }

    PixelRect area_;
    std::vector<float> channels_;
};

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
    Accumulator laid(output_area);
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
                laid.lay_over(scratch_view(scratches[at], areas[at]), layer.parts[first + at].times);
        }
    }
    laid.write(output.view());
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
