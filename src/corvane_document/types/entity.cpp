#include "corvane_document/types/entity.hpp"

#include "corvane_document/types/find_by_id.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::document {
namespace {

/// In the order of the kinds of `ShapeGeometry`.
constexpr const char* shape_names[] = {"Rectangle", "Ellipse", "Arc", "Star", "Line", "Polygon", "Path"};
static_assert(std::size(shape_names) == std::variant_size_v<ShapeGeometry>);

} // namespace

WireEffectInstance* Entity::find_effect(EffectID id) { return find_by_id(effects, id); }
const WireEffectInstance* Entity::find_effect(EffectID id) const { return find_by_id(effects, id); }

Entity new_shape_entity(Shape shape) { return {.name = shape_names[shape.geometry.index()], .kind = std::move(shape)}; }
Entity new_image_entity(ImageEntity image) { return {.name = "Image", .kind = std::move(image)}; }
Entity new_text_entity(TextEntity text) { return {.name = "Text", .kind = std::move(text)}; }

namespace {

/// A side that rounding alone keeps off the box's side is the box's side.
constexpr float same_side = 1e-6f;

float snapped_to(float side, float box) { return std::abs(side - box) <= box * same_side ? box : side; }

} // namespace

void show_picture_in_box(Entity& entity, SharedBytes bytes, ImageFormat format, Size intrinsic) {
    ImageEntity* image = entity.image();
    if (!image) return;
    const Size box = image->display_size;
    image->bytes = std::move(bytes);
    image->format = format;
    image->intrinsic_size = intrinsic;
    if (!is_valid_size(box) || !is_valid_size(intrinsic)) return;
    const bool width_bound = box.width / intrinsic.width <= box.height / intrinsic.height;
    const Size shown = width_bound
                           ? Size{box.width, snapped_to(intrinsic.height * box.width / intrinsic.width, box.height)}
                           : Size{snapped_to(intrinsic.width * box.height / intrinsic.height, box.width), box.height};
    image->display_size = shown;
    // The box is laid out from the position through the entity's turn and scale, and so is the inset that centres.
    const Transform inset{.position = {(box.width - shown.width) / 2, (box.height - shown.height) / 2}};
    entity.transform.position = compose_transforms(entity.transform, inset).position;
}

bool validate_effects(const std::vector<WireEffectInstance>& effects) {
    return std::ranges::all_of(effects,
                               [](const auto& instance) { return validate_effect(instance.effect).has_value(); });
}

bool validate_entity_paint_and_effects(const Entity& entity) {
    const Shape* shape = entity.shape();
    if (shape && shape->fill && !validate_wire_fill(*shape->fill)) return false;
    return validate_effects(entity.effects);
}

bool validate_entity_kind_content(const Entity& entity) {
    if (const Shape* shape = entity.shape()) return !shape->stroke || validate_stroke(*shape->stroke);
    if (const TextEntity* text = entity.text()) return validate_text_entity(*text).has_value();
    return true;
}

bool validate_entity_geometry(const Entity& entity) {
    if (!is_finite(entity.transform)) return false;
    if (const Shape* shape = entity.shape())
        return validate_shape_values(shape->geometry) && std::isfinite(shape->stroke_reveal);
    if (const ImageEntity* image = entity.image())
        return is_finite(image->intrinsic_size) && is_finite(image->display_size) && std::isfinite(image->opacity);
    return true;
}

} // namespace corvane::document
