#pragma once

#include "corvane_vector/image.hpp"
#include "corvane_vector/paint.hpp"
#include "corvane_vector/shape.hpp"

#include <functional>

namespace corvane::vector {

struct SceneItem;

/// Names pixels that are supplied only when the scene is rasterised.
using PlaceholderId = std::size_t;

/// An immutable list of drawing commands, shared by its copies and safe to read from several threads.
class Scene {
public:
    bool empty() const { return !items_; }
    /// Everything that the scene draws lies inside; an empty rectangle for an empty scene.
    const Rect& bounds() const { return bounds_; }
    std::span<const SceneItem> items() const;

    /// Reports each placeholder that shows inside `area`, with the part of it that is read there.
    void visit_placeholders(const Rect& area, const std::function<void(PlaceholderId, const Rect&)>& visit) const;

private:
    friend class SceneBuilder;

    std::shared_ptr<const std::vector<SceneItem>> items_;
    Rect bounds_;
    bool has_placeholders_ = false;
};

/// Records a `Scene`, back to front. A command with a singular or non-finite transform draws nothing.
class SceneBuilder {
public:
    SceneBuilder();
    SceneBuilder(SceneBuilder&&) noexcept;
    ~SceneBuilder();

    void fill(const Shape& shape, const Affine& transform, Paint paint);
    void stroke(const Shape& shape, const Affine& transform, StrokeStyle style, Color color);
    /// The image covers its own area under `transform`.
    void draw_image(const Image& image, const Affine& transform, float alpha, ImageQuality quality);
    /// A rounded rectangle under a Gaussian blur of standard deviation `deviation`, cut off 2.5 deviations out.
    void draw_blurred_rectangle(const Rect& rect, double corner_radius, double deviation, const Affine& transform,
                                Color color);
    /// Leaves room for pixels that cover at most `bounds`.
    void draw_placeholder(PlaceholderId id, const Rect& bounds);
    /// By reference: costs the same whatever the scene holds.
    void append(const Scene& scene, const Affine& transform = {});

    /// Until `pop`, drawing shows only inside (or outside) the shape. It still blends with what lies below.
    void push_clip(const Shape& shape, const Affine& transform);
    void push_clip_outside(const Shape& shape, const Affine& transform);
    /// Until `pop`, drawing goes to a transparent layer, which is then blended as one with what lies below.
    void push_layer(float alpha, BlendMode blend = BlendMode::Normal);
    /// What is drawn until `pop` is not shown: its luminance times `alpha` multiplies all that the enclosing layer
    /// holds so far.
    void push_luminance_mask(float alpha);
    void pop();

    /// Every push must have been popped. Leaves the builder empty.
    Scene finish();

private:
    struct OpenGroup {
        std::size_t index;
        Rect outer_bounds;
    };

    void add(SceneItem item);
    void push(SceneItem item);

    std::vector<SceneItem> items_;
    std::vector<OpenGroup> open_groups_;
    /// Of what the innermost open group holds so far.
    Rect bounds_;
    bool has_placeholders_ = false;
};

} // namespace corvane::vector
