#include "corvane_document/types/error_3d.hpp"

#include <fmt/format.h>
#include <utility>

namespace corvane::document {

std::string describe(const Project3dError& error) {
    switch (error.kind) {
        using enum Project3dError::Kind;
    case NonFiniteValue: return "3D values must be finite";
    case MaterialOutOfRange: return "3D material value is outside zero to one";
    case DepthOutOfRange: return "3D depth exceeds the supported range";
    case InvalidFieldOfView: return "camera field of view must be between 1 and 179 degrees";
    case InvalidClipPlanes: return "camera clip planes are invalid";
    case DegenerateCamera: return "camera position and target must differ";
    case LightIntensityOutOfRange: return "light intensity is outside the supported range";
    case LightRangeOutOfRange: return "light range is outside the supported range";
    case ZeroLightDirection: return "light direction must be non-zero";
    case InvalidSpotCone: return "spot light cone angles are invalid";
    case PostProcessingOutOfRange: return "3D post-processing settings are outside the supported range";
    case ShadowMapOutOfRange: return "light shadow-map settings are outside the supported range";
    case AreaLightSizeOutOfRange: return "area light dimensions are outside the supported range";
    case TooManyLights: return "project exceeds the supported light count";
    case MissingEntity: return fmt::format("3D state references missing entity {}", error.entity.to_string());
    case MissingLight: return fmt::format("missing light {}", error.light.to_string());
    case MissingTexture: return fmt::format("missing 3D texture {:016x}", error.asset);
    case MissingMesh: return fmt::format("missing 3D mesh {:016x}", error.asset);
    case MissingMeshPrimitive: return fmt::format("3D mesh {:016x} has no primitive {}", error.asset, error.primitive);
    case UnsupportedLighting: return fmt::format("entity {} does not support 3D lighting", error.entity.to_string());
    case UnsupportedGeometry:
        return fmt::format("entity {} does not support the requested 3D geometry", error.entity.to_string());
    }
    std::unreachable();
}

} // namespace corvane::document
