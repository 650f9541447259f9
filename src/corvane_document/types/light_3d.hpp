#pragma once

#include "corvane_base/ordered_map.hpp"
#include "corvane_base/result.hpp"
#include "corvane_base/word_table.hpp"
#include "corvane_document/types/error_3d.hpp"
#include "corvane_document/types/values.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvane::document {

inline constexpr std::size_t max_lights_3d = 64;

enum class LightKind3d : std::uint8_t { Ambient, Directional, Point, Spot, Area };
inline constexpr auto light_kind_3d_words = word_table<LightKind3d>({
    {LightKind3d::Ambient, "ambient"},
    {LightKind3d::Directional, "directional"},
    {LightKind3d::Point, "point"},
    {LightKind3d::Spot, "spot"},
    {LightKind3d::Area, "area"},
});

/// A light keeps every field whatever its kind, so that changing the kind loses nothing.
struct Light3d {
    std::string name = "Point light";
    LightKind3d kind = LightKind3d::Point;
    bool enabled = true;
    Color color = opaque_white;
    float intensity = 1000;
    Vector3 position{0, 0, 500};
    Vector3 direction{0, 0, -1}; ///< Need not be of unit length.
    float range = 2000;
    float inner_angle_degrees = 25;
    float outer_angle_degrees = 40;
    float area_width = 300;
    float area_height = 200;
    bool casts_shadows = true;
    std::uint16_t shadow_map_resolution = 1024;
    float shadow_bias = 0.0002f;
    float shadow_normal_bias = 0.75f;
    std::uint8_t shadow_softness = 1; ///< Zero gives hard edges.
    bool operator==(const Light3d&) const = default;
};

using LightMap = OrderedMap<LightID, Light3d>;

inline Light3d default_point_light() { return {}; }

Result<void, Project3dError> validate_light_3d(const Light3d& light);

} // namespace corvane::document
