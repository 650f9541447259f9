#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/types/render_settings_3d.hpp"
#include "corvane_path_tracer/surface_textures.hpp"
#include "corvane_renderer/render_error.hpp"
#include "corvane_three_d/frame_fit.hpp"
#include "corvane_three_d/path_traced_triangles.hpp"
#include "corvane_three_d/three_d_frame.hpp"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

// The path tracer's own copy of a frame's 3D content: triangles with their materials, lights, a pinhole camera and
// a bounding-volume hierarchy over the triangles.

namespace corvane::path_tracer {

struct PathTriangle {
    std::array<three_d::PathTracedVertex, 3> corners;
    /// What it samples at a hit: an index into the scene's `surfaces`, 0 for nothing.
    std::uint32_t surface = 0;
    /// False: a ray that meets its back passes it by, as the raster culls the faces that turn away.
    bool double_sided = true;
};

enum class PathLightKind : std::uint8_t { Ambient = 0, Point = 1, Spot = 2, Directional = 3, Area = 5 };

struct PathLight {
    float intensity = 0;
    float range = 0;
    /// Linear light, decoded from the frame's sRGB colour.
    glm::vec3 color{0.0f};
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f};
    float inner_angle_degrees = 0;
    float outer_angle_degrees = 0;
    float area_width = 0;
    float area_height = 0;
    /// The shader's kind code; codes other than those of `PathLightKind` are lit as point lights.
    std::uint8_t kind = 1;
    bool enabled = false;
    /// An enabled light that the author placed, which turns the studio down as in the raster path.
    bool dims_studio = false;
};

struct PathCamera {
    glm::vec3 eye{0.0f};
    glm::vec3 right{1, 0, 0};
    /// Towards increasing image rows.
    glm::vec3 down{0, 1, 0};
    glm::vec3 forward{0, 0, -1};
    /// 1 / tan(vertical field of view / 2).
    float inverse_tangent = 1;
    /// Width / height of the project frame.
    float aspect = 1;
    three_d::FrameFit fit;
};

struct BvhNode {
    glm::vec3 min{std::numeric_limits<float>::infinity()};
    glm::vec3 max{-std::numeric_limits<float>::infinity()};
    std::uint64_t first = 0;
    /// 0 for an inner node.
    std::uint64_t count = 0;
    std::uint64_t left = 0;
    std::uint64_t right = 0;
    bool is_leaf() const { return count > 0; }
};

struct PathScene {
    document::RenderSettings3d settings;
    std::vector<PathTriangle> triangles;
    /// A permutation of the triangles in which every leaf covers one run.
    std::vector<std::uint64_t> order;
    std::vector<BvhNode> nodes;
    std::vector<PathLight> lights;
    PathCamera camera;
    /// The textures of the triangles; surface 0, and a scene without surfaces, samples none.
    std::vector<PathSurface> surfaces;
    /// The bounding spheres (centre, radius) of the frame's shadow casters, by index, which darken the light from
    /// around the surfaces near them as the raster's contact shading does.
    std::vector<glm::vec4> casters;
};

/// Builds the node over order[first, end), appending it and then its children; returns its index.
std::uint64_t build_bvh_node(const std::vector<PathTriangle>& triangles, std::vector<std::uint64_t>& order,
                             std::vector<BvhNode>& nodes, std::uint64_t first, std::uint64_t end);

PathLight path_light(const three_d::Light& light);
/// Fails with "3D camera basis is degenerate" when no basis can be made.
Result<PathCamera, renderer::RenderError> path_camera(const three_d::FrameCamera& camera, glm::vec2 frame_size,
                                                      three_d::FrameFit fit);

/// The traceable scene of a frame, with its hierarchy built; none when the frame has no triangle to trace.
Result<std::optional<PathScene>, renderer::RenderError> assemble_path_scene(const three_d::ThreeDFrame& frame,
                                                                            three_d::FrameFit fit);

} // namespace corvane::path_tracer
