#include "corvane_editor_core/animation/property_animation.hpp"

#include "corvane_document/project/project.hpp"

#include <algorithm>
#include <numbers>

namespace corvane::editor_core {
namespace {

using namespace document;

template <class Geometry>
bool has_geometry(const Shape* shape) {
    return shape && std::holds_alternative<Geometry>(shape->geometry);
}

bool is_transform_property(PropertyAnimationKind property) {
    using enum PropertyAnimationKind;
    return property == PositionX || property == PositionY || property == Scale || property == Rotation ||
           property == Opacity;
}

bool entity_supports_property(const Entity& entity, const Entity3d* solid, PropertyAnimationKind property) {
    using enum PropertyAnimationKind;
    const Shape* shape = entity.shape();
    switch (property) {
    case PositionX:
    case PositionY:
    case Scale:
    case Rotation:
    case Opacity: return true;
    case PositionZ:
    case RotationX:
    case RotationY:
    case MaterialMetallic:
    case MaterialRoughness:
    case MaterialEmissive:
    case MaterialFresnelColor:
    case MaterialFresnelStrength:
    case MaterialMatcapStrength:
    case MaterialMatcapRotation: return solid != nullptr;
    case ExtrusionDepth: return solid && std::holds_alternative<ExtrudedGeometry3d>(solid->geometry) && !entity.image();
    case Width:
    case Height: return !shape || has_geometry<RectangleGeometry>(shape) || has_geometry<EllipseGeometry>(shape);
    case LetterSpacing:
    case LineHeight: return entity.text() != nullptr;
    case FillColor: return shape && shape->fill;
    case StrokeColor:
    case StrokeWidth: return shape && shape->stroke;
    case StrokeReveal: return has_geometry<PathGeometry>(shape) && shape->stroke;
    case CornerRadius: return has_geometry<RectangleGeometry>(shape);
    }
    return false;
}

constexpr std::string_view labels[] = {
    "Move X",     "Move Y",        "Move Z",           "Scale",           "Rotate",
    "Rotate X",   "Rotate Y",      "Extrusion",        "Metallic",        "Roughness",
    "Emissive",   "Fresnel Color", "Fresnel Strength", "Matcap Strength", "Matcap Rotation",
    "Opacity",    "Width",         "Height",           "Letter Spacing",  "Line Height",
    "Fill Color", "Stroke Color",  "Stroke Width",     "Trace Path",      "Corner Radius",
};
static_assert(std::size(labels) == property_animation_kind_words.size());

constexpr float travel = 100;
constexpr float quarter_turn_radians = static_cast<float>(std::numbers::pi / 2);
constexpr float quarter_turn_degrees = 90;
constexpr float extrusion_growth = 50;
constexpr float growth_factor = 1.2f;
constexpr float letter_spacing_growth = 8;
constexpr float stroke_width_growth = 4;
constexpr float corner_radius_growth = 20;
constexpr float full_turn_degrees = 360;

Color inverted(const Color& color) { return {1 - color.r, 1 - color.g, 1 - color.b, color.a}; }
/// Towards whichever end of 0..1 is further.
float flipped(float value, float low, float high) { return value > 0.5f ? low : high; }

PropertySeed scalar(float current, PropertyKind property, float end) { return {current, property, end}; }
PropertySeed colour(const Color& current, PropertyKind property) { return {current, property, inverted(current)}; }

const Transform* node_transform(const Project& project, HierarchyNode target) {
    if (const auto group = target.group()) {
        const Group* record = project.groups.find(*group);
        return record ? &record->transform : nullptr;
    }
    const Entity* entity = project.entities.find(*target.entity());
    return entity ? &entity->transform : nullptr;
}

std::optional<Size> entity_size(const Entity& entity) {
    if (const ImageEntity* image = entity.image()) return image->display_size;
    if (const TextEntity* text = entity.text()) return text->display_size;
    const Shape* shape = entity.shape();
    if (const auto* rectangle = shape ? std::get_if<RectangleGeometry>(&shape->geometry) : nullptr)
        return rectangle->size;
    if (const auto* ellipse = shape ? std::get_if<EllipseGeometry>(&shape->geometry) : nullptr) return ellipse->size;
    return std::nullopt;
}

std::optional<PropertySeed> transform_seed(const Transform& transform, PropertyAnimationKind property) {
    using enum PropertyAnimationKind;
    switch (property) {
    case PositionX: return scalar(transform.position.x, PropertyKind::PositionX, transform.position.x + travel);
    case PositionY: return scalar(transform.position.y, PropertyKind::PositionY, transform.position.y + travel);
    case Scale: return scalar(1, PropertyKind::ScaleX, growth_factor);
    case Rotation: return scalar(transform.rotation, PropertyKind::Rotation, transform.rotation + quarter_turn_radians);
    case Opacity: return scalar(transform.opacity, PropertyKind::Opacity, flipped(transform.opacity, 0, 1));
    default: return std::nullopt;
    }
}

std::optional<PropertySeed> solid_seed(const Entity3d& solid, PropertyAnimationKind property) {
    using enum PropertyAnimationKind;
    const Material3d& material = solid.material;
    switch (property) {
    case PositionZ: return scalar(solid.position_z, PropertyKind::PositionZ, solid.position_z + travel);
    case RotationX: return scalar(solid.rotation_x, PropertyKind::RotationX, solid.rotation_x + quarter_turn_degrees);
    case RotationY: return scalar(solid.rotation_y, PropertyKind::RotationY, solid.rotation_y + quarter_turn_degrees);
    case ExtrusionDepth:
        return scalar(solid.extrusion_depth, PropertyKind::ExtrusionDepth, solid.extrusion_depth + extrusion_growth);
    case MaterialMetallic:
        return scalar(material.metallic, PropertyKind::MaterialMetallic, flipped(material.metallic, 0, 1));
    case MaterialRoughness:
        return scalar(material.roughness, PropertyKind::MaterialRoughness, flipped(material.roughness, 0.1f, 0.9f));
    case MaterialEmissive: return colour(material.emissive, PropertyKind::MaterialEmissive);
    case MaterialFresnelColor: return colour(material.fresnel_color, PropertyKind::MaterialFresnelColor);
    case MaterialFresnelStrength:
        return scalar(material.fresnel_strength, PropertyKind::MaterialFresnelStrength,
                      flipped(material.fresnel_strength, 0, 1));
    case MaterialMatcapStrength:
        return scalar(material.matcap_strength, PropertyKind::MaterialMatcapStrength,
                      flipped(material.matcap_strength, 0, 1));
    case MaterialMatcapRotation:
        return scalar(material.matcap_rotation_degrees, PropertyKind::MaterialMatcapRotation,
                      std::min(material.matcap_rotation_degrees + quarter_turn_degrees, full_turn_degrees));
    default: return std::nullopt;
    }
}

std::optional<PropertySeed> content_seed(const Entity& entity, PropertyAnimationKind property) {
    using enum PropertyAnimationKind;
    const Shape* shape = entity.shape();
    const TextEntity* text = entity.text();
    switch (property) {
    case Width:
    case Height: {
        const auto size = entity_size(entity);
        if (!size) return std::nullopt;
        const float extent = property == Width ? size->width : size->height;
        return scalar(extent, property == Width ? PropertyKind::Width : PropertyKind::Height, extent * growth_factor);
    }
    case LetterSpacing:
        if (!text) return std::nullopt;
        return scalar(text->style.letter_spacing, PropertyKind::LetterSpacing,
                      text->style.letter_spacing + letter_spacing_growth);
    case LineHeight:
        if (!text) return std::nullopt;
        return scalar(text->style.line_height, PropertyKind::LineHeight, text->style.line_height * growth_factor);
    case FillColor:
        if (!shape || !shape->fill) return std::nullopt;
        return colour(shape->fill->color, PropertyKind::FillColor);
    case StrokeColor:
        if (!shape || !shape->stroke) return std::nullopt;
        return colour(shape->stroke->color, PropertyKind::StrokeColor);
    case StrokeWidth:
        if (!shape || !shape->stroke) return std::nullopt;
        return scalar(shape->stroke->width, PropertyKind::StrokeWidth, shape->stroke->width + stroke_width_growth);
    case StrokeReveal: return scalar(0, PropertyKind::StrokeReveal, 1);
    case CornerRadius: {
        const auto* rectangle = shape ? std::get_if<RectangleGeometry>(&shape->geometry) : nullptr;
        if (!rectangle) return std::nullopt;
        return scalar(rectangle->corner_radius, PropertyKind::CornerRadius,
                      rectangle->corner_radius + corner_radius_growth);
    }
    default: return std::nullopt;
    }
}

} // namespace

std::string_view property_animation_label(PropertyAnimationKind property) {
    return labels[static_cast<std::size_t>(property)];
}

std::optional<PropertySeed> property_animation_seed(const Project& project, HierarchyNode target,
                                                    PropertyAnimationKind property) {
    if (!target_supports_property(project, target, property)) return std::nullopt;
    if (is_transform_property(property)) return transform_seed(*node_transform(project, target), property);
    const EntityID id = *target.entity();
    if (const Entity3d* solid = project.entities_3d.find(id)) {
        if (auto seed = solid_seed(*solid, property)) return seed;
    }
    return content_seed(project.entities.at(id), property);
}

bool target_supports_property(const Project& project, HierarchyNode target, PropertyAnimationKind property) {
    if (const auto group = target.group()) return project.groups.contains(*group) && is_transform_property(property);
    const EntityID id = *target.entity();
    const Entity* entity = project.entities.find(id);
    return entity && entity_supports_property(*entity, project.entities_3d.find(id), property);
}

} // namespace corvane::editor_core
