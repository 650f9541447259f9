#pragma once

#include "corvane_base/word_table.hpp"
#include "corvane_document/types/animated_property.hpp"
#include "corvane_document/types/hierarchy_node.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane::document {
struct Project;
}

namespace corvane::editor_core {

/// The properties that the user can animate directly, in the order in which the panels offer them.
enum class PropertyAnimationKind : std::uint8_t {
    PositionX,
    PositionY,
    PositionZ,
    Scale,
    Rotation,
    RotationX,
    RotationY,
    ExtrusionDepth,
    MaterialMetallic,
    MaterialRoughness,
    MaterialEmissive,
    MaterialFresnelColor,
    MaterialFresnelStrength,
    MaterialMatcapStrength,
    MaterialMatcapRotation,
    Opacity,
    Width,
    Height,
    LetterSpacing,
    LineHeight,
    FillColor,
    StrokeColor,
    StrokeWidth,
    StrokeReveal,
    CornerRadius,
};
inline constexpr auto property_animation_kind_words = word_table<PropertyAnimationKind>({
    {PropertyAnimationKind::PositionX, "position_x"},
    {PropertyAnimationKind::PositionY, "position_y"},
    {PropertyAnimationKind::PositionZ, "position_z"},
    {PropertyAnimationKind::Scale, "scale"},
    {PropertyAnimationKind::Rotation, "rotation"},
    {PropertyAnimationKind::RotationX, "rotation_x"},
    {PropertyAnimationKind::RotationY, "rotation_y"},
    {PropertyAnimationKind::ExtrusionDepth, "extrusion_depth"},
    {PropertyAnimationKind::MaterialMetallic, "material_metallic"},
    {PropertyAnimationKind::MaterialRoughness, "material_roughness"},
    {PropertyAnimationKind::MaterialEmissive, "material_emissive"},
    {PropertyAnimationKind::MaterialFresnelColor, "material_fresnel_color"},
    {PropertyAnimationKind::MaterialFresnelStrength, "material_fresnel_strength"},
    {PropertyAnimationKind::MaterialMatcapStrength, "material_matcap_strength"},
    {PropertyAnimationKind::MaterialMatcapRotation, "material_matcap_rotation"},
    {PropertyAnimationKind::Opacity, "opacity"},
    {PropertyAnimationKind::Width, "width"},
    {PropertyAnimationKind::Height, "height"},
    {PropertyAnimationKind::LetterSpacing, "letter_spacing"},
    {PropertyAnimationKind::LineHeight, "line_height"},
    {PropertyAnimationKind::FillColor, "fill_color"},
    {PropertyAnimationKind::StrokeColor, "stroke_color"},
    {PropertyAnimationKind::StrokeWidth, "stroke_width"},
    {PropertyAnimationKind::StrokeReveal, "stroke_reveal"},
    {PropertyAnimationKind::CornerRadius, "corner_radius"},
});

/// The node exists and has the property. Whether it is locked plays no part.
bool target_supports_property(const document::Project& project, document::HierarchyNode target,
                              PropertyAnimationKind property);

/// What a clip of the property is called after "Animate ": "Opacity", "Move X", "Trace Path".
std::string_view property_animation_label(PropertyAnimationKind property);

/// Where an animation of a property starts from: the target's value now, the document property that a track of it
/// animates, and where a new clip takes it. A uniform scale is animated through `scale_x` (a new clip of it adds the
/// matching `scale_y`) and always starts from 1, whatever the layer's scale.
struct PropertySeed {
    document::KeyframeValue current;
    document::AnimatedProperty property;
    document::KeyframeValue end;
};

/// None when the target cannot carry the property or has no such value now (a shape whose fill is off).
std::optional<PropertySeed> property_animation_seed(const document::Project& project, document::HierarchyNode target,
                                                    PropertyAnimationKind property);

} // namespace corvane::editor_core
