#include "corvane_vector/raster/patterns.hpp"

#include "corvane_base/overloaded.hpp"

namespace corvane::vector {
namespace {

constexpr std::int64_t max_surface_side = 32'767;
/// One bit short of Cairo's precision, so that the middles of pixels map exactly too.
constexpr double fixed_point_one = 32'768;
constexpr double anchor_spacing = 4096;

/// Cairo rounds a pattern's matrix to 16.16 fixed point around whatever area it is drawing. Rounding it first, around
/// an anchor that neighbouring bands and tiles share, makes them all sample the same points.
void place(const Pattern& pattern, const Placement& placement) {
    const auto fixed = [](double value) { return std::round(value * fixed_point_one) / fixed_point_one; };
    const auto anchor_of = [](double value) { return (std::floor(value / anchor_spacing) + 0.5) * anchor_spacing; };
    const Point origin = placement.canvas.to_rect().origin();
    const Point anchor{anchor_of(origin.x), anchor_of(origin.y)};
    const Affine exact = placement.transform.inverse().value_or(Affine{}) * Affine::translate(anchor);
    const Affine rounded{fixed(exact.a), fixed(exact.b), fixed(exact.c),
                         fixed(exact.d), fixed(exact.e), fixed(exact.f)};

    const auto [a, b, c, d, e, f] = (rounded.is_invertible() ? rounded : exact) * Affine::translate(origin - anchor);
    const cairo_matrix_t to_pattern{a, b, c, d, e, f};
    cairo_pattern_set_matrix(pattern.get(), &to_pattern);
}

Pattern gradient_pattern(cairo_pattern_t* geometry, std::span<const GradientStop> stops, const Placement& placement) {
    Pattern pattern(geometry);
    for (const auto& [offset, color] : stops) {
        cairo_pattern_add_color_stop_rgba(geometry, unit_clamp(offset), unit_clamp(color.b), unit_clamp(color.g),
                                          unit_clamp(color.r), unit_clamp(color.a));
    }
    place(pattern, placement);
    return pattern;
}

/// How often to halve an image so that what remains of the reduction is less than by half.
int halvings_for(const PixelRect& area, const Affine& transform) {
    int halvings = 0;
    double scale = transform.largest_scale();
    for (std::int64_t side = std::max(area.width(), area.height());
         side > max_surface_side || (side > 1 && scale <= 0.5); side = (side + 1) / 2) {
        scale *= 2;
        ++halvings;
    }
    return halvings;
}

} // namespace

Surface surface_over(const PixmapView& pixels) {
    return Surface(
        cairo_image_surface_create_for_data(pixels.pixels, CAIRO_FORMAT_ARGB32, static_cast<int>(pixels.area.width()),
                                            static_cast<int>(pixels.area.height()), static_cast<int>(pixels.stride)));
}

Pattern paint_pattern(const Paint& paint, const Placement& placement) {
    return match(
        paint,
        [](const Color& color) {
            return Pattern(cairo_pattern_create_rgba(unit_clamp(color.b), unit_clamp(color.g), unit_clamp(color.r),
                                                     unit_clamp(color.a)));
        },
        [&](const LinearGradient& gradient) {
            const auto& [start, end, stops] = gradient;
            return gradient_pattern(cairo_pattern_create_linear(start.x, start.y, end.x, end.y), stops, placement);
        },
        [&](const RadialGradient& gradient) {
            const auto& [center, radius, stops] = gradient;
            return gradient_pattern(cairo_pattern_create_radial(center.x, center.y, 0, center.x, center.y, radius),
                                    stops, placement);
        });
}

Pattern pixels_pattern(const PixmapView& pixels, const Placement& placement) {
    Pattern pattern(cairo_pattern_create_for_surface(surface_over(pixels).get()));
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_BILINEAR);
    place(pattern, {placement.transform * Affine::translate(pixels.area.to_rect().origin()), placement.canvas});
    return pattern;
}

Pattern image_pattern(const Image& image, const Placement& placement, ImageQuality quality) {
    const PixmapView level = image.reduced(halvings_for(image.area(), placement.transform));
    const Vec2 full_size = image.area().to_rect().size();
    const Vec2 level_size = level.area.to_rect().size();
    const Affine from_level =
        placement.transform * Affine::scale(full_size.x / level_size.x, full_size.y / level_size.y);

    Pattern pattern = pixels_pattern(level, {from_level, placement.canvas});
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    if (quality == ImageQuality::High && from_level.largest_scale() < 1) {
        cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_GOOD);
    }
    return pattern;
}

} // namespace corvane::vector
