#include "corvane_vector/raster/canvas.hpp"

#include "corvane_vector/raster/blurred_rectangle.hpp"
#include "corvane_vector/raster/confinement.hpp"
#include "corvane_vector/raster/patterns.hpp"
#include "corvane_vector/raster/pen.hpp"

#include <array>
#include <cstring>
#include <utility>

namespace corvane::vector {
namespace {

/// In pixels, between a curve and the lines that it is drawn with.
constexpr double flattening_tolerance = 0.05;

/// In the order of `BlendMode`.
constexpr std::array blend_operators{
    CAIRO_OPERATOR_OVER,       CAIRO_OPERATOR_MULTIPLY,   CAIRO_OPERATOR_SCREEN,      CAIRO_OPERATOR_OVERLAY,
    CAIRO_OPERATOR_DARKEN,     CAIRO_OPERATOR_LIGHTEN,    CAIRO_OPERATOR_COLOR_DODGE, CAIRO_OPERATOR_COLOR_BURN,
    CAIRO_OPERATOR_HARD_LIGHT, CAIRO_OPERATOR_SOFT_LIGHT, CAIRO_OPERATOR_DIFFERENCE,  CAIRO_OPERATOR_EXCLUSION,
};

std::uint8_t to_byte(float unit) { return static_cast<std::uint8_t>(unit * 255 + 0.5f); }

} // namespace

/// One drawing operation: lends the Cairo context, takes paths and patterns in the plane's coordinates, and leaves
/// the context as it was.
class Canvas::Drawing {
public:
    explicit Drawing(Canvas& canvas)
        : canvas_(canvas), to_canvas_(Affine::translate(-canvas.area().to_rect().origin())) {
        if (!canvas.cairo_) {
            canvas.cairo_ = cairo_create(surface_over(canvas.pixels_).get());
            cairo_set_tolerance(canvas.cairo_, flattening_tolerance);
        }
        cairo_save(cairo());
    }

    ~Drawing() {
        cairo_restore(cairo());
        // A context stays in its error state for good, which would blank the rest of the picture.
        if (cairo_status(cairo()) != CAIRO_STATUS_SUCCESS) cairo_destroy(std::exchange(canvas_.cairo_, nullptr));
    }

    cairo_t* cairo() const { return canvas_.cairo_; }
    const Affine& to_canvas() const { return to_canvas_; }

    void trace(const BezierPath& path, const Affine& transform = {}) const {
        const Affine mapping = to_canvas_ * transform;
        for (const PathElement& element : path.elements()) {
            const Point to = mapping * element.to;
            switch (element.verb) {
            case PathVerb::Move: cairo_move_to(cairo(), to.x, to.y); break;
            case PathVerb::Line: cairo_line_to(cairo(), to.x, to.y); break;
            case PathVerb::Close: cairo_close_path(cairo()); break;
            case PathVerb::Curve:
                const Point first = mapping * element.control1;
                const Point second = mapping * element.control2;
                cairo_curve_to(cairo(), first.x, first.y, second.x, second.y, to.x, to.y);
            }
        }
    }

    void trace_area(const Shape& shape, const Affine& transform) const {
        const Confinement confinement(canvas_.view_, 0);
        if (confinement.holds(transform.map_bounds(shape.bounds()))) return trace(shape.path(), transform);
        trace(confinement.confine_area(shape.path().transformed(transform)));
    }

    void limit_to(const PixelRect& area) const {
        trace_rectangle(area.to_rect());
        cairo_clip(cairo());
    }

    void trace_rectangle(const Rect& rect) const {
        const Point origin = to_canvas_ * rect.origin();
        cairo_rectangle(cairo(), origin.x, origin.y, rect.width(), rect.height());
    }

    void set_source(const Pattern& pattern) const { cairo_set_source(cairo(), pattern.get()); }

private:
    Canvas& canvas_;
    Affine to_canvas_;
};

Canvas::Canvas(const PixmapView& pixels, const Rect& view) : pixels_(pixels), view_(view) {}

Canvas::Canvas(const PixelRect& area, const Rect& view) : storage_(area), pixels_(storage_.view()), view_(view) {}

Canvas::~Canvas() { cairo_destroy(cairo_); }

void Canvas::clear(Color color) {
    const float alpha = unit_clamp(color.a);
    const std::array pixel{to_byte(unit_clamp(color.r) * alpha), to_byte(unit_clamp(color.g) * alpha),
                           to_byte(unit_clamp(color.b) * alpha), to_byte(alpha)};
    const auto first_row = pixels_.row(area().y0);
    for (std::size_t start = 0; start < first_row.size(); start += pixel_bytes) {
        std::memcpy(&first_row[start], pixel.data(), pixel_bytes);
    }
    for (std::int64_t y = area().y0 + 1; y < area().y1; ++y) std::ranges::copy(first_row, pixels_.row(y).begin());
}

void Canvas::fill(const FillItem& item, const Affine& transform) {
    const Drawing drawing(*this);
    drawing.trace_area(item.shape, transform);
    drawing.set_source(paint_pattern(item.paint, drawing.to_canvas() * transform));
    cairo_fill(cairo_);
}

void Canvas::stroke(const StrokeItem& item, const Affine& transform) {
    const Pen pen(item.style, transform);
    const auto draw = [&](const BezierPath& path, const Affine& path_transform, double start_length) {
        const Drawing drawing(*this);
        drawing.trace(path, path_transform);
        drawing.set_source(paint_pattern(item.color.faded(pen.ink_share()), {}));
        pen.stroke(cairo_, start_length);
    };
    const Confinement confinement(view_, pen.reach());
    if (confinement.holds(transform.map_bounds(item.shape.bounds()))) return draw(item.shape.path(), transform, 0);

    const BezierPath path = item.shape.path().transformed(transform);
    if (!pen.is_dashed()) return draw(confinement.confine_line(path), {}, 0);
    for (const VisibleRun& run : confinement.visible_runs(path, transform.inverse().value_or(Affine{}))) {
        draw(run.path, {}, run.start_length);
    }
}

void Canvas::draw_image(const ImageItem& item, const Affine& transform) {
    const Drawing drawing(*this);
    drawing.trace_area(item.image.area().to_rect(), transform);
    drawing.set_source(image_pattern(item.image, drawing.to_canvas() * transform, item.quality));
    cairo_clip(cairo_);
    cairo_paint_with_alpha(cairo_, item.alpha);
}

void Canvas::draw_blurred_rectangle(const BlurredRectangleItem& item, const Affine& transform,
                                    const PixelRect& within) {
    const Drawing drawing(*this);
    const Surface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(within.width()),
                                                  static_cast<int>(within.height())));
    blurred_rectangle_coverage(item, transform, within, cairo_image_surface_get_data(mask.get()),
                               cairo_image_surface_get_stride(mask.get()));
    cairo_surface_mark_dirty(mask.get());
    drawing.set_source(paint_pattern(item.color, {}));
    const Point origin = drawing.to_canvas() * within.to_rect().origin();
    cairo_mask_surface(cairo_, mask.get(), origin.x, origin.y);
}

void Canvas::draw_pixels(const PixmapView& source, const Affine& transform, const PixelRect& within) {
    if (source.area.is_empty()) return;
    const Drawing drawing(*this);
    drawing.limit_to(within);
    drawing.set_source(pixels_pattern(source, drawing.to_canvas() * transform));
    cairo_paint(cairo_);
}

void Canvas::replace_within(const ClipGroup& clip, const Affine& transform, const PixmapView& content) {
    const Drawing drawing(*this);
    drawing.limit_to(content.area);
    drawing.trace_area(clip.shape, transform);
    if (clip.keeps_outside) {
        drawing.trace_rectangle(content.area.inflated(1, 1).to_rect());
        cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_EVEN_ODD);
    }
    drawing.set_source(pixels_pattern(content, drawing.to_canvas()));
    cairo_set_operator(cairo_, CAIRO_OPERATOR_SOURCE);
    cairo_fill(cairo_);
}

void Canvas::blend(const LayerGroup& layer, const PixmapView& content) {
    const Drawing drawing(*this);
    drawing.limit_to(content.area);
    drawing.set_source(pixels_pattern(content, drawing.to_canvas()));
    cairo_set_operator(cairo_, blend_operators[static_cast<std::size_t>(layer.blend)]);
    cairo_paint_with_alpha(cairo_, layer.alpha);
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
