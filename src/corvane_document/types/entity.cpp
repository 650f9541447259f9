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
