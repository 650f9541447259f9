#pragma once

#include "corvane_base/word_table.hpp"
#include "corvane_document/types/camera_3d.hpp"
#include "corvane_document/types/entity_3d.hpp"
#include "corvane_document/types/light_3d.hpp"
#include "corvane_document/types/render_settings_3d.hpp"
#include "corvane_intent/intent_type.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace corvane::intent {

enum class Primitive3d : std::uint8_t { Cube, Plane, Sphere, Rectangle, Ellipse, Star, Text };
inline constexpr auto primitive_3d_words = word_table<Primitive3d>({
    {Primitive3d::Cube, "cube"},
    {Primitive3d::Plane, "plane"},
    {Primitive3d::Sphere, "sphere"},
    {Primitive3d::Rectangle, "rectangle"},
    {Primitive3d::Ellipse, "ellipse"},
    {Primitive3d::Star, "star"},
    {Primitive3d::Text, "text"},
});

struct Add3dPrimitive {
    static constexpr IntentType type{"add_3d_primitive", ModeGate::Edit};
    Primitive3d primitive{};
    std::optional<Reference> project;
    /// The new layer's name, as the interface's language has it; the program's own when none is given.
    std::optional<std::string> name;
};

/// The panel does not edit the geometry, the texture slots, `normal_scale` or `occlusion_strength`:
/// `properties` holds defaults there, and the entity's own values must be kept.
struct SetEntity3dProperties {
    static constexpr IntentType type{"set_entity_3d_properties", ModeGate::Edit};
    Reference project;
    Reference entity;
    bool enabled = false;
    document::Entity3d properties{};
};

struct ImportMaterialTexture3d {
    static constexpr IntentType type{"import_material_texture_3d", ModeGate::Edit};
    Reference project;
    Reference entity;
    std::string slot;
};

struct ClearMaterialTexture3d {
    static constexpr IntentType type{"clear_material_texture_3d", ModeGate::Edit};
    Reference project;
    Reference entity;
    std::string slot;
};

struct ImportEnvironment3d {
    static constexpr IntentType type{"import_environment_3d", ModeGate::Edit};
    Reference project;
};

struct ClearEnvironment3d {
    static constexpr IntentType type{"clear_environment_3d", ModeGate::Edit};
    Reference project;
};

struct AddLight3d {
    static constexpr IntentType type{"add_light_3d", ModeGate::Edit};
    Reference project;
    document::LightKind3d kind{};
    /// The new light's name, as the interface's language has it; the program's own when none is given.
    std::optional<std::string> name;
};

struct RemoveLight3d {
    static constexpr IntentType type{"remove_light_3d", ModeGate::Edit};
    Reference project;
    Reference light;
};

/// `light` names the light; `properties` carries no id.
struct SetLight3dProperties {
    static constexpr IntentType type{"set_light_3d_properties", ModeGate::Edit};
    Reference project;
    Reference light;
    document::Light3d properties{};
};

struct SetCamera3dProperties {
    static constexpr IntentType type{"set_camera_3d_properties", ModeGate::Edit};
    Reference project;
    document::Camera3d camera{};
};

/// `settings` carries no environment texture; the project's own must be kept.
struct SetRenderSettings3d {
    static constexpr IntentType type{"set_render_settings_3d", ModeGate::Edit};
    Reference project;
    document::RenderSettings3d settings{};
};

/// Intents on the 3D side of a project: solids, materials, lights, the camera and the render settings.
using ThreeDIntent = std::variant<Add3dPrimitive, SetEntity3dProperties, ImportMaterialTexture3d,
                                  ClearMaterialTexture3d, ImportEnvironment3d, ClearEnvironment3d, AddLight3d,
                                  RemoveLight3d, SetLight3dProperties, SetCamera3dProperties, SetRenderSettings3d>;

} // namespace corvane::intent
