#include "corvane_base/invariant.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_vector/scene_item.hpp"

#include <utility>

namespace corvane::vector {
namespace {

/// Far beyond any picture, yet small enough that arithmetic on it cannot overflow.
constexpr Rect everywhere{-1e100, -1e100, 1e100, 1e100};

Rect union_of(const Rect& first, const Rect& second) {
    if (first.is_empty()) return second;
    return second.is_empty() ? first : first.united(second);
}

void fade(Color& color, float alpha) { color.a = unit_clamp(color.a) * alpha; }

void fade(Paint& paint, float alpha) {
    match(
        paint, [&](Color& color) { fade(color, alpha); },
        [&](auto& gradient) {
            for (GradientStop& stop : gradient.stops) fade(stop.color, alpha);
        });
}

/// An item that covers each pixel once needs no layer to be made translucent.
bool try_to_fade(SceneItem& item, float alpha) {
    if (auto* fill = std::get_if<FillItem>(&item.content)) {
        fade(fill->paint, alpha);
    } else if (auto* stroke = std::get_if<StrokeItem>(&item.content)) {
        fade(stroke->color, alpha);
    } else if (auto* image = std::get_if<ImageItem>(&item.content)) {
        image->alpha *= alpha;
    } else {
        return false;
    }
    return true;
}

/// Where a group with members inside `content` changes the picture.
Rect group_bounds(const SceneItem& group, const Rect& content) {
    return match(
        group.content,
        [&](const ClipGroup& clip) {
            if (!group.transform.is_invertible()) return clip.keeps_outside ? content : Rect{};
            const Rect outline = group.transform.map_bounds(clip.shape.bounds());
            if (!everywhere.contains(outline)) return Rect{};
            return clip.keeps_outside ? content : content.intersected(outline);
        },
        [&](const LayerGroup& layer) { return layer.alpha > 0 ? content : Rect{}; },
        [&](const auto&) { return everywhere; });
}

/// Whether the members look the same without their group, after changing them where that helps.
bool try_to_dissolve(const SceneItem& group, std::span<SceneItem> members, const Rect& content) {
    return match(
        group.content,
        [&](const ClipGroup& clip) {
            const auto inverse = group.transform.inverse();
            if (clip.keeps_outside) return !inverse;
            return clip.shape.is_rectangle() && clip.shape.bounds().contains(inverse->map_bounds(content));
        },
        [&](const LayerGroup& layer) {
            return layer.blend == BlendMode::Normal && members.size() == 1 && try_to_fade(members[0], layer.alpha);
        },
        [&](const auto&) { return false; });
}

} // namespace

SceneBuilder::SceneBuilder() = default;
SceneBuilder::SceneBuilder(SceneBuilder&&) noexcept = default;
SceneBuilder::~SceneBuilder() = default;

void SceneBuilder::fill(const Shape& shape, const Affine& transform, Paint paint) {
    add({FillItem{shape, std::move(paint)}, transform, transform.map_bounds(shape.bounds())});
}

void SceneBuilder::stroke(const Shape& shape, const Affine& transform, StrokeStyle style, Color color) {
    if (shape.empty() || !(style.width > 0)) return;
    const Rect bounds = transform.map_bounds(shape.bounds().inflated(style.reach()));
    add({StrokeItem{shape, std::move(style), color}, transform, bounds});
}

void SceneBuilder::draw_image(const Image& image, const Affine& transform, float alpha, ImageQuality quality) {
    add({ImageItem{image, unit_clamp(alpha), quality}, transform, transform.map_bounds(image.area().to_rect())});
}

void SceneBuilder::draw_blurred_rectangle(const Rect& rect, double corner_radius, double deviation,
                                          const Affine& transform, Color color) {
    if (rect.is_empty() || !(deviation > 0)) return;
    const double radius = std::fmin(std::fmax(corner_radius, 0.0), std::min(rect.width(), rect.height()) / 2);
    const Rect covered = rect.inflated(deviation * BlurredRectangleItem::reach_in_deviations);
    add({BlurredRectangleItem{rect, radius, deviation, color}, transform, transform.map_bounds(covered)});
}

void SceneBuilder::draw_placeholder(PlaceholderId id, const Rect& bounds) {
    has_placeholders_ = true;
    add({PlaceholderItem{id}, {}, bounds.rounded_out()});
}

void SceneBuilder::append(const Scene& scene, const Affine& transform) {
    if (scene.empty()) return;
    has_placeholders_ |= scene.has_placeholders_;
    // A lone item is as quick to copy as to refer to, and a layer around it can then dissolve.
    if (scene.items().size() == 1 && transform == Affine{}) return add(scene.items().front());
    add({NestedItem{scene}, transform, transform.map_bounds(scene.bounds())});
}

void SceneBuilder::push_clip(const Shape& shape, const Affine& transform) {
    push({ClipGroup{shape, false}, transform});
}

void SceneBuilder::push_clip_outside(const Shape& shape, const Affine& transform) {
    push({ClipGroup{shape, true}, transform});
}

void SceneBuilder::push_layer(float alpha, BlendMode blend) { push({LayerGroup{unit_clamp(alpha), blend}}); }

void SceneBuilder::push_luminance_mask(float alpha) {
    invariant(!open_groups_.empty() && std::holds_alternative<LayerGroup>(items_[open_groups_.back().index].content),
              "a luminance mask lies directly inside a layer");
    push({MaskGroup{unit_clamp(alpha)}});
}

void SceneBuilder::pop() {
    invariant(!open_groups_.empty(), "a popped layer was pushed");
    const OpenGroup open = open_groups_.back();
    open_groups_.pop_back();
    const Rect content = std::exchange(bounds_, open.outer_bounds);
    const auto group = items_.begin() + static_cast<std::ptrdiff_t>(open.index);
    const std::span members(group + 1, items_.end());

    group->member_count = members.size();
    group->bounds = group_bounds(*group, content);
    if (group->bounds.is_empty()) {
        items_.erase(group, items_.end());
    } else if (!std::holds_alternative<MaskGroup>(group->content)) {
        bounds_ = union_of(bounds_, group->bounds);
        if (try_to_dissolve(*group, members, content)) items_.erase(group);
    }
}

Scene SceneBuilder::finish() {
    invariant(open_groups_.empty(), "every pushed layer was popped");
    Scene scene;
    if (!items_.empty()) scene.items_ = std::make_shared<const std::vector<SceneItem>>(std::exchange(items_, {}));
    scene.bounds_ = std::exchange(bounds_, {});
    scene.has_placeholders_ = std::exchange(has_placeholders_, false);
    return scene;
}

void SceneBuilder::add(SceneItem item) {
    if (item.bounds.is_empty() || !everywhere.contains(item.bounds) || !item.transform.is_invertible()) return;
    bounds_ = union_of(bounds_, item.bounds);
    items_.push_back(std::move(item));
}

void SceneBuilder::push(SceneItem item) {
    open_groups_.push_back({items_.size(), std::exchange(bounds_, {})});
    items_.push_back(std::move(item));
}

} // namespace corvane::vector
