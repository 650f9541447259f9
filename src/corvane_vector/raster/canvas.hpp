#pragma once

#include "corvane_vector/scene_item.hpp"

#include <cairo.h>

namespace corvane::vector {

/// A rectangle of pixels that Cairo draws on. Transforms lead to the plane that the pixels' area lies in.
class Canvas {
public:
    /// `view` is the whole area being rasterised; geometry far outside it is simplified alike on every canvas.
    Canvas(const PixmapView& pixels, const Rect& view);
    /// With pixels of its own, which start out undefined.
    Canvas(const PixelRect& area, const Rect& view);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    const PixmapView& pixels() const { return pixels_; }
    const PixelRect& area() const { return pixels_.area; }

    void clear(Color color);
    void fill(const FillItem& item, const Affine& transform);
    void stroke(const StrokeItem& item, const Affine& transform);
    void draw_image(const ImageItem& item, const Affine& transform);
    /// These two touch only `within`.
    void draw_blurred_rectangle(const BlurredRectangleItem& item, const Affine& transform, const PixelRect& within);
    void draw_pixels(const PixmapView& source, const Affine& transform, const PixelRect& within);

    /// Each takes the pixels of a finished group, which lie inside this canvas.
    void replace_within(const ClipGroup& clip, const Affine& transform, const PixmapView& content);
    void blend(const LayerGroup& layer, const PixmapView& content);
    void multiply_by_luminance(const MaskGroup& mask, const PixmapView& content);

private:
    class Drawing;

    Pixmap storage_;
    PixmapView pixels_;
    Rect view_;
    cairo_t* cairo_ = nullptr;
};

} // namespace corvane::vector
