#pragma once

#include "corvane_three_d/three_d_frame.hpp"

#include <array>
#include <cstddef>
#include <optional>

namespace corvane::three_d {

/// What the path tracer reads of one frame vertex.
struct PathTracedVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 0.0f, 1.0f};
    glm::vec4 color{1.0f};
    float metallic = 0;
    float roughness = 0;
    bool lit = true;
    /// rgb and strength.
    glm::vec4 emissive{0.0f};
    float reflectivity = 0;
    float transmission = 0;
    float index_of_refraction = 1;
    /// What the surface holds back of a light, as the raster shadows take it (`cast_opacity`).
    float cast_opacity = 1;
};

struct PathTracedTriangle {
    std::array<PathTracedVertex, 3> corners;
};

/// Walks the frame's index list in triples, leaving out triples that name no vertex and the surfaces textured by a
/// text surface or drawn as glow.
class PathTracedTriangles {
public:
    explicit PathTracedTriangles(const ThreeDFrame& frame) : frame_(frame) {}
    std::optional<PathTracedTriangle> next();

private:
    const ThreeDFrame& frame_;
    std::size_t cursor_ = 0;
};

} // namespace corvane::three_d
