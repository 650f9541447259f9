#include "corvane_vector/raster/canvas.hpp"

#include "corvane_vector/outline/stroker.hpp"
#include "corvane_vector/raster/blurred_rectangle.hpp"
#include "corvane_vector/raster/patterns.hpp"
#include "corvane_vector/raster/spans.hpp"

#include <cstring>

namespace corvane::vector {
namespace {

/// In the order of `BlendMode`.
constexpr std::array blend_operators{
    CAIRO_OPERATOR_OVER,       CAIRO_OPERATOR_MULTIPLY,   CAIRO_OPERATOR_SCREEN,      CAIRO_OPERATOR_OVERLAY,
    CAIRO_OPERATOR_DARKEN,     CAIRO_OPERATOR_LIGHTEN,    CAIRO_OPERATOR_COLOR_DODGE, CAIRO_OPERATOR_COLOR_BURN,
    CAIRO_OPERATOR_HARD_LIGHT, CAIRO_OPERATOR_SOFT_LIGHT, CAIRO_OPERATOR_DIFFERENCE,  CAIRO_OPERATOR_EXCLUSION,
};

/// Its buffers are large, so each thread keeps one.
Coverage& start_outline(const PixelRect& area) {
    thread_local Coverage coverage;
    coverage.start(area);
    return coverage;
}

std::span<const Span> spans_of(const Shape& shape, const Affine& transform, const PixelRect& area,
                               FillRule rule = FillRule::NonZero) {
    Coverage& coverage = start_outline(area);
    coverage.add_shape(shape, transform);
    return coverage.sweep(rule);
}

/// A context serves one operation only: after an error it would refuse to draw the rest of the picture.
Context context_for(const PixmapView& target, const Pattern& source) {
    Context context(cairo_create(surface_over(target).get()));
    cairo_set_source(context.get(), source.get());
    return context;
}

/// `write_mask` fills in one byte a pixel, given the first row and the stride.
template <class WriteMask>
void paint_through_mask(const PixmapView& target, const Pattern& source, WriteMask write_mask) {
    const Surface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(target.area.width()),
                                                  static_cast<int>(target.area.height())));
    write_mask(cairo_image_surface_get_data(mask.get()), cairo_image_surface_get_stride(mask.get()));
    cairo_surface_mark_dirty(mask.get());
    cairo_mask_surface(context_for(target, source).get(), mask.get(), 0, 0);
}

void paint_spans(const PixmapView& target, const Pattern& source, std::span<const Span> spans, float alpha) {
    if (spans.empty()) return;
    std::size_t covered = 0;
    for (const Span& span : spans) covered += span.coverage == 255 ? static_cast<std::size_t>(span.length) : 0;
    if (covered == target.area.pixel_count()) return cairo_paint_with_alpha(context_for(target, source).get(), alpha);
    paint_through_mask(target, source,
                       [&](std::uint8_t* mask, std::ptrdiff_t stride) { write_spans(spans, alpha, mask, stride); });
}

} // namespace

void Canvas::clear(Color color) {
    const PremultipliedPixel pixel = premultiplied(color);
    const auto first_row = pixels_.row(area().y0);
    for (std::size_t start = 0; start < first_row.size(); start += pixel_bytes) {
        std::memcpy(&first_row[start], pixel.data(), pixel_bytes);
    }
    for (std::int64_t y = area().y0 + 1; y < area().y1; ++y) std::ranges::copy(first_row, pixels_.row(y).begin());
}

void Canvas::draw(const FillItem& item, const Affine& transform, const PixelRect& within) {
    const auto spans = spans_of(item.shape, transform, within);
    if (const auto* color = std::get_if<Color>(&item.paint)) return blend_spans(spans, *color, pixels_.part(within));
    paint_spans(pixels_.part(within), paint_pattern(item.paint, {transform, within}), spans, 1);
}

void Canvas::draw(const StrokeItem& item, const Affine& transform, const PixelRect& within) {
    const DashPattern dashes(item.style, transform);
    Coverage& coverage = start_outline(within);
    add_stroke(coverage, item.shape.path(), transform, item.style, dashes);
    blend_spans(coverage.sweep(), item.color.faded(dashes.ink_share()), pixels_.part(within));
}

void Canvas::draw(const ImageItem& item, const Affine& transform, const PixelRect& within) {
    const Pattern source = image_pattern(item.image, {transform, within}, item.quality);
    paint_spans(pixels_.part(within), source, spans_of(item.image.area().to_rect(), transform, within), item.alpha);
}

void Canvas::draw(const BlurredRectangleItem& item, const Affine& transform, const PixelRect& within) {
    paint_through_mask(pixels_.part(within), paint_pattern(item.color, {}),
                       [&](std::uint8_t* mask, std::ptrdiff_t stride) {
                           blurred_rectangle_coverage(item, transform, within, mask, stride);
                       });
}

void Canvas::draw(const PixmapView& source, const Affine& transform, const PixelRect& within) {
    if (source.area.is_empty()) return;
    cairo_paint(context_for(pixels_.part(within), pixels_pattern(source, {transform, within})).get());
}

void Canvas::replace_within(const ClipGroup& clip, const Affine& transform, const PixmapView& content) {
    const FillRule rule = clip.keeps_outside ? FillRule::OutsideEvenOdd : FillRule::NonZero;
    replace_spans(spans_of(clip.shape, transform, content.area, rule), content, pixels_.part(content.area));
}

void Canvas::blend(const LayerGroup& layer, const PixmapView& content) {
    const Context context = context_for(pixels_.part(content.area), pixels_pattern(content, {{}, content.area}));
    cairo_set_operator(context.get(), blend_operators[static_cast<std::size_t>(layer.blend)]);
    cairo_paint_with_alpha(context.get(), layer.alpha);
}

void Canvas::multiply_by_luminance(const MaskGroup& mask, const PixmapView& content) {
    const float scale = mask.alpha / 255;
    for (std::int64_t y = content.area.y0; y < content.area.y1; ++y) {
        for (std::int64_t x = content.area.x0; x < content.area.x1; ++x) {
            const std::uint8_t* color = content.at(x, y);
            const float factor = (0.2126f * color[0] + 0.7152f * color[1] + 0.0722f * color[2]) * scale;
            for (std::uint8_t& channel : std::span(pixels_.at(x, y), pixel_bytes)) {
                channel = static_cast<std::uint8_t>(channel * factor + 0.5f);
            }
        }
    }
}

} // namespace corvane::vector
