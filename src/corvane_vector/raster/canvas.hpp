#pragma once

#include "corvane_vector/scene_item.hpp"

namespace corvane::vector {

/// A rectangle of pixels to draw on. Outlines become coverage here; Cairo shades gradients and images through that
/// coverage and blends layers. Transforms lead to the plane that the pixels' area lies in.
class Canvas {
public:
    explicit Canvas(const PixmapView& pixels) : pixels_(pixels) {}
    /// With pixels of its own, which start out undefined.
    explicit Canvas(const PixelRect& area) : storage_(area), pixels_(storage_.view()) {}

    const PixmapView& pixels() const { return pixels_; }
    const PixelRect& area() const { return pixels_.area; }

    void clear(Color color);

    /// Each touches only `within`, which lies inside the canvas.
    void draw(const FillItem& item, const Affine& transform, const PixelRect& within);
    void draw(const StrokeItem& item, const Affine& transform, const PixelRect& within);
    void draw(const ImageItem& item, const Affine& transform, const PixelRect& within);
    void draw(const BlurredRectangleItem& item, const Affine& transform, const PixelRect& within);
    void draw(const PixmapView& source, const Affine& transform, const PixelRect& within);

    /// Each takes the pixels of a finished group, which lie inside the canvas.
    void replace_within(const ClipGroup& clip, const Affine& transform, const PixmapView& content);
    void blend(const LayerGroup& layer, const PixmapView& content);
    void multiply_by_luminance(const MaskGroup& mask, const PixmapView& content);

private:
    Pixmap storage_;
    PixmapView pixels_;
};

} // namespace corvane::vector
