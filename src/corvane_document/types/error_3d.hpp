#pragma once

#include "corvane_document/types/ids.hpp"

#include <cstdint>
#include <string>

namespace corvane::document {

/// The first broken rule of any 3D check. Only the members that its kind names are set.
struct Project3dError {
    enum class Kind : std::uint8_t {
        NonFiniteValue,
        MaterialOutOfRange,
        DepthOutOfRange,
        InvalidFieldOfView,
        InvalidClipPlanes,
        DegenerateCamera,
        LightIntensityOutOfRange,
        LightRangeOutOfRange,
        ZeroLightDirection,
        InvalidSpotCone,
        PostProcessingOutOfRange,
        ShadowMapOutOfRange,
        AreaLightSizeOutOfRange,
        TooManyLights,
        MissingEntity,
        MissingLight,
        MissingTexture,
        MissingMesh,
        MissingMeshPrimitive,
        UnsupportedLighting,
        UnsupportedGeometry,
    };
    Kind kind = Kind::NonFiniteValue;
    EntityID entity;
    LightID light;
    ContentID asset = 0; ///< A texture or a mesh.
    std::uint32_t primitive = 0;
    bool operator==(const Project3dError&) const = default;
};
std::string describe(const Project3dError& error);

} // namespace corvane::document
