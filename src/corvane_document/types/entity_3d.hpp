#pragma once

#include "corvane_base/ordered_map.hpp"
#include "corvane_base/result.hpp"
#include "corvane_document/types/entity.hpp"
#include "corvane_document/types/material_3d.hpp"

#include <cstdint>
#include <optional>
#include <variant>

namespace corvane::document {

inline constexpr float max_depth_3d = 100000;

/// The entity's outline, or a text's glyph outlines, extruded along z.
struct ExtrudedGeometry3d {
    bool operator==(const ExtrudedGeometry3d&) const = default;
};

struct PlaneGeometry3d {
    bool operator==(const PlaneGeometry3d&) const = default;
};

struct SphereGeometry3d {
    bool operator==(const SphereGeometry3d&) const = default;
};

/// One primitive of one of the project's meshes.
struct MeshGeometry3d {
    ContentID asset = 0;
    std::uint32_t primitive = 0;
    bool operator==(const MeshGeometry3d&) const = default;
};

using EntityGeometry3d = std::variant<ExtrudedGeometry3d, PlaneGeometry3d, SphereGeometry3d, MeshGeometry3d>;

/// Puts a shape or a text into the 3D scene. Its x, y and rotation about z come from the entity's transform.
struct Entity3d {
    EntityGeometry3d geometry;
    float position_z = 0;
    float rotation_x = 0; ///< Degrees.
    float rotation_y = 0; ///< Degrees.
    float extrusion_depth = 0;
    float bevel_width = 0;
    std::uint8_t bevel_segments = 3;
    std::uint8_t subdivision_level = 0;
    bool smooth_normals = true;
    Material3d material;
    bool operator==(const Entity3d&) const = default;
};

using Entity3dMap = OrderedMap<EntityID, Entity3d>;

/// Checks the values and the material; it knows neither the entity nor the project.
Result<void, Project3dError> validate_entity_3d(const Entity3d& state);
/// Any entity may go without a state; images take none, and texts only a valid extruded one.
bool entity_accepts_3d_state(const EntityKind& kind, const std::optional<Entity3d>& state);

} // namespace corvane::document
