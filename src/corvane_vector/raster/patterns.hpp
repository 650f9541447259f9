#pragma once

#include "corvane_base/geometry/affine.hpp"
#include "corvane_vector/image.hpp"
#include "corvane_vector/paint.hpp"

#include <cairo.h>

// Cairo keeps its pixels as BGRA and we keep ours as RGBA. No operation that we use treats red and blue differently,
// so it is enough to swap the two in every colour that we hand over.
namespace corvane::vector {

struct CairoRelease {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
    void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

using Context = std::unique_ptr<cairo_t, CairoRelease>;
using Pattern = std::unique_ptr<cairo_pattern_t, CairoRelease>;
using Surface = std::unique_ptr<cairo_surface_t, CairoRelease>;

Surface surface_over(const PixmapView& pixels);

struct Placement {
    /// From the pattern's own coordinates to the plane.
    Affine transform;
    /// The part of the plane that the surface drawn on stands for.
    PixelRect canvas;
};

Pattern paint_pattern(const Paint& paint, const Placement& placement);
/// Transparent outside the pixels' area.
Pattern pixels_pattern(const PixmapView& pixels, const Placement& placement);
/// Repeats the image's edge outside its area.
Pattern image_pattern(const Image& image, const Placement& placement, ImageQuality quality);

} // namespace corvane::vector
