#include "corvane_editor_core/animation/property_animation.hpp"

#include "corvane_document/project/project.hpp"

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

} // namespace

bool target_supports_property(const Project& project, HierarchyNode target, PropertyAnimationKind property) {
    if (const auto group = target.group()) return project.groups.contains(*group) && is_transform_property(property);
    const EntityID id = *target.entity();
    const Entity* entity = project.entities.find(id);
    return entity && entity_supports_property(*entity, project.entities_3d.find(id), property);
}

} // namespace corvane::editor_core
