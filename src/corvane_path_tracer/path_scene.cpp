#include "corvane_path_tracer/path_scene.hpp"
#include "corvane_base/numeric.hpp"
#include "corvane_path_tracer/srgb.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <bit>
#include <cmath>

namespace corvane::path_tracer {
namespace {

constexpr std::uint64_t max_leaf_triangles = 6;
constexpr std::uint64_t insertion_sort_limit = 20;
constexpr float min_length = 1e-8f;

/// Minimum and maximum that pass over a NaN operand.
float lower(float a, float b) { return std::isnan(b) || a <= b ? a : b; }
float upper(float a, float b) { return std::isnan(b) || a >= b ? a : b; }
glm::vec3 lower(glm::vec3 a, glm::vec3 b) { return {lower(a.x, b.x), lower(a.y, b.y), lower(a.z, b.z)}; }
glm::vec3 upper(glm::vec3 a, glm::vec3 b) { return {upper(a.x, b.x), upper(a.y, b.y), upper(a.z, b.z)}; }

glm::vec3 centroid(const PathTriangle& t) {
    return (t.corners[0].position + t.corners[1].position + t.corners[2].position) / 3.0f;
}

/// IEEE total order of 32-bit floats.
std::int32_t total_order_key(float value) {
    const auto bits = std::bit_cast<std::int32_t>(value);
    return bits < 0 ? bits ^ 0x7fffffff : bits;
}

bool usable(glm::vec3 v) {
    const float length = glm::length(v);
    return length > min_length && std::isfinite(length);
}

std::uint8_t kind_code(float kind) {
    const float rounded = std::round(kind);
    if (!(rounded > 0)) return 0;
    return rounded >= 255 ? 255 : static_cast<std::uint8_t>(rounded);
}

} // namespace

std::uint64_t build_bvh_node(const std::vector<PathTriangle>& triangles, std::vector<std::uint64_t>& order,
                             std::vector<BvhNode>& nodes, std::uint64_t first, std::uint64_t end) {
    const std::uint64_t index = nodes.size();
    nodes.emplace_back();
    BvhNode node;
    glm::vec3 centre_min{std::numeric_limits<float>::infinity()}, centre_max{-std::numeric_limits<float>::infinity()};
    for (std::uint64_t i = first; i < end; ++i) {
        const PathTriangle& t = triangles[order[i]];
        for (const auto& corner : t.corners) {
            node.min = lower(node.min, corner.position);
            node.max = upper(node.max, corner.position);
        }
        centre_min = lower(centre_min, centroid(t));
        centre_max = upper(centre_max, centroid(t));
    }
    const std::uint64_t count = end - first;
    if (count <= max_leaf_triangles) {
        node.first = first;
        node.count = count;
        nodes[index] = node;
        return index;
    }
    const glm::vec3 extent = centre_max - centre_min;
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y < extent.z ? 2 : 1);
    const auto key = [&](std::uint64_t t) { return total_order_key(centroid(triangles[t])[axis]); };
    const auto range_begin = order.begin() + static_cast<std::ptrdiff_t>(first);
    const auto range_end = order.begin() + static_cast<std::ptrdiff_t>(end);
    if (count <= insertion_sort_limit) {
        for (auto i = range_begin + 1; i < range_end; ++i) {
            const std::uint64_t moving = *i;
            auto j = i;
            while (j > range_begin && key(*(j - 1)) > key(moving)) {
                *j = *(j - 1);
                --j;
            }
            *j = moving;
        }
    } else {
        std::sort(range_begin, range_end, [&](std::uint64_t a, std::uint64_t b) { return key(a) < key(b); });
    }
    const std::uint64_t middle = first + count / 2;
    node.left = build_bvh_node(triangles, order, nodes, first, middle);
    node.right = build_bvh_node(triangles, order, nodes, middle, end);
    nodes[index] = node;
    return index;
}

PathLight path_light(const three_d::Light& light) {
    PathLight p;
    p.intensity = light.kind_enabled_intensity_range.z;
    p.range = light.kind_enabled_intensity_range.w;
    // Negative channels count as black, as the raster path decodes them.
    p.color = srgb_to_linear(glm::max(glm::vec3(light.color), 0.0f));
    p.position = glm::vec3(light.position);
    p.direction = glm::vec3(light.direction_angles);
    p.inner_angle_degrees = light.direction_angles.w;
    p.outer_angle_degrees = light.position.w;
    p.area_width = light.area.x;
    p.area_height = light.area.y;
    p.kind = kind_code(light.kind_enabled_intensity_range.x);
    p.enabled = light.kind_enabled_intensity_range.y > 0.5f;
    p.dims_studio = three_d::dims_studio(light);
    return p;
}

Result<PathCamera, renderer::RenderError> path_camera(const three_d::FrameCamera& camera, glm::vec2 frame_size,
                                                      three_d::FrameFit fit) {
    const auto degenerate = [] { return fail(renderer::render_errors::Rendering{"3D camera basis is degenerate"}); };
    PathCamera result;
    result.eye = camera.position;
    const glm::vec3 towards = camera.target - camera.position;
    if (!usable(towards)) return degenerate();
    const glm::vec3 forward = glm::normalize(towards);
    glm::vec3 right{-forward.z, 0, forward.x};
    if (!usable(right)) right = {0, forward.z, -forward.y};
    if (!usable(right)) return degenerate();
    right = glm::normalize(right);
    const glm::vec3 down = glm::cross(right, forward);
    if (!usable(down)) return degenerate();
    result.forward = forward;
    result.right = right;
    result.down = glm::normalize(down);
    result.inverse_tangent = 1 / std::tan(to_radians(camera.field_of_view_degrees) * 0.5f);
    const float height = std::isnan(frame_size.y) ? 1.0f : std::max(frame_size.y, 1.0f);
    result.aspect = frame_size.x / height;
    result.fit = fit;
    return result;
}

Result<std::optional<PathScene>, renderer::RenderError> assemble_path_scene(const three_d::ThreeDFrame& frame,
                                                                            three_d::FrameFit fit) {
    PathScene scene;
    scene.settings = frame.render_settings;
    three_d::PathTracedTriangles triangles(frame);
    PathSurfaceTable surfaces(frame.textures);
    while (auto triangle = triangles.next()) {
        const std::uint32_t surface = CORVANE_TRY(surfaces.surface_of(triangle->textures));
        scene.triangles.push_back({triangle->corners, surface, triangle->double_sided});
    }
    scene.surfaces = surfaces.take();
    for (const three_d::Light& light : frame.lights) scene.lights.push_back(path_light(light));
    if (scene.triangles.empty()) return std::optional<PathScene>{};
    for (std::size_t i = 0; i < std::min(frame.shadow_casters.size(), three_d::max_shadow_casters); ++i)
        scene.casters.push_back(frame.shadow_casters[i].center_radius);
    scene.camera = CORVANE_TRY(path_camera(frame.camera, frame.frame_size, fit));
    scene.order.resize(scene.triangles.size());
    for (std::uint64_t i = 0; i < scene.order.size(); ++i) scene.order[i] = i;
    scene.nodes.reserve(2 * scene.triangles.size() / max_leaf_triangles + 1);
    build_bvh_node(scene.triangles, scene.order, scene.nodes, 0, scene.order.size());
    return std::optional<PathScene>{std::move(scene)};
}

} // namespace corvane::path_tracer
