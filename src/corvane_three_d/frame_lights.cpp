#include "corvane_three_d/frame_lights.hpp"
#include "corvane_base/numeric.hpp"

#include "corvane_three_d/light_view.hpp"
#include "corvane_three_d/surface_attributes.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace corvane::three_d {
namespace {

using document::LightKind3d;

constexpr std::size_t max_emissive_lights = 8;
constexpr float emissive_range_factor = 4;
constexpr float text_light_range_factor = 3;
constexpr float text_light_lift = 2;
constexpr float scene_radius_margin = 1.15f;
// One perspective map cannot see a cone of 180 degrees; wider spots are mapped as this wide.
constexpr float max_spot_shadow_half_angle_degrees = 89;
constexpr float min_projection_denominator = 1e-5f;
constexpr float min_projection_distance = 0.001f;
constexpr float decal_lift = 0.05f;

float shader_kind(LightKind3d kind) {
    switch (kind) {
    case LightKind3d::Ambient: return float(LightKind::Ambient);
    case LightKind3d::Directional: return float(LightKind::Directional);
    case LightKind3d::Point: return float(LightKind::Point);
    case LightKind3d::Spot: return float(LightKind::Spot);
    case LightKind3d::Area: return float(LightKind::Area);
    }
    return float(LightKind::Ambient);
}

std::size_t layers_needed(LightKind3d kind) {
    switch (kind) {
    case LightKind3d::Ambient: return 0;
    case LightKind3d::Point: return 6;
    case LightKind3d::Directional:
    case LightKind3d::Spot:
    case LightKind3d::Area: return 1;
    }
    return 0;
}

bool is_kind(const Light& light, LightKind kind) {
    return std::abs(light.kind_enabled_intensity_range.x - float(kind)) < 0.5f;
}

Light emissive_light(glm::vec3 position, float intensity, float range, const document::Material3d& material) {
    Light light;
    light.kind_enabled_intensity_range = {float(LightKind::Emissive), 1, intensity, range};
    light.color = {material.emissive.r, material.emissive.g, material.emissive.b, 1};
    light.position = {position, 0};
    light.direction_angles = glm::vec4{0.0f};
    light.shadow = {traced_shadow, 0, 0, 0};
    light.area = glm::vec4{0.0f};
    return light;
}

/// Rows of a 4 × 4 matrix, as one writes it on paper.
glm::mat4 from_rows(const glm::vec4& r0, const glm::vec4& r1, const glm::vec4& r2, const glm::vec4& r3) {
    glm::mat4 m;
    for (int column = 0; column < 4; ++column) m[column] = {r0[column], r1[column], r2[column], r3[column]};
    return m;
}

struct DepthRange {
    float a = 1, b = 0;
};

DepthRange depth_range(float light_range) {
    const float far = std::max(light_range, 1.0f);
    const float near = std::clamp(far * 0.001f, 0.01f, 1.0f);
    return {far / (far - near), -far * near / (far - near)};
}

void add_point_light_matrices(ThreeDFrame& frame, const Light& light) {
    const glm::vec3 eye = light.position;
    const DepthRange z = depth_range(light.kind_enabled_intensity_range.w);
    const glm::vec3 faces[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& d : faces) {
        const glm::vec3 h = std::abs(d.y) > 0.99f ? glm::vec3{1, 0, 0} : glm::vec3{0, 1, 0};
        const glm::vec3 r = normalize_or(glm::cross(d, h), {1, 0, 0});
        const glm::vec3 u = normalize_or(glm::cross(r, d), {0, 1, 0});
        frame.shadow_matrices.push_back({from_rows({r, -glm::dot(r, eye)}, {-u, glm::dot(u, eye)},
                                                   {z.a * d, -z.a * glm::dot(d, eye) + z.b}, {d, -glm::dot(d, eye)})});
    }
}

void add_spot_light_matrix(ThreeDFrame& frame, const Light& light) {
    const DepthRange z = depth_range(light.kind_enabled_intensity_range.w);
    const float half_angle = to_radians(std::min(light.position.w, max_spot_shadow_half_angle_degrees));
    const float s = 1 / std::tan(half_angle);
    const glm::mat4 projection = from_rows({s, 0, 0, 0}, {0, -s, 0, 0}, {0, 0, z.a, z.b}, {0, 0, 1, 0});
    frame.shadow_matrices.push_back({multiply_mat4(projection, look_at_view(light.position, light.direction_angles))});
}

void add_orthographic_light_matrix(ThreeDFrame& frame, const Light& light, glm::vec3 center, float radius) {
    const glm::vec3 d = normalize_or(light.direction_angles, {0, 0, -1});
    const glm::mat4 view = look_at_view(center - 2 * radius * d, d);
    const glm::mat4 projection =
        from_rows({1 / radius, 0, 0, 0}, {0, -1 / radius, 0, 0}, {0, 0, 1 / (4 * radius), 0}, {0, 0, 0, 1});
    frame.shadow_matrices.push_back({multiply_mat4(projection, view)});
}

/// A corner of a decal: where it lies on the receiver plane and where it reads the text surface.
struct DecalPoint {
    float a = 0, b = 0;
    glm::vec2 uv{0.0f};
};

/// Keeps the part of `polygon` where coordinate `axis` (0 for a, 1 for b) is on the kept side of `limit`.
std::vector<DecalPoint> clip_decal(const std::vector<DecalPoint>& polygon, int axis, float limit, bool keep_above) {
    std::vector<DecalPoint> kept;
    const auto coordinate = [&](const DecalPoint& p) { return axis == 0 ? p.a : p.b; };
    const auto inside = [&](const DecalPoint& p) {
        return keep_above ? coordinate(p) >= limit : coordinate(p) <= limit;
    };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const DecalPoint& current = polygon[i];
        const DecalPoint& next = polygon[(i + 1) % polygon.size()];
        if (inside(current)) kept.push_back(current);
        if (inside(current) == inside(next)) continue;
        const float span = coordinate(next) - coordinate(current);
        if (std::abs(span) <= degenerate_length) continue;
        const float t = (limit - coordinate(current)) / span;
        kept.push_back({current.a + (next.a - current.a) * t, current.b + (next.b - current.b) * t,
                        current.uv + (next.uv - current.uv) * t});
    }
    return kept;
}

void emit_decal(ThreeDFrame& frame, const std::vector<DecalPoint>& polygon, glm::vec3 origin, glm::vec3 e1,
                glm::vec3 e2, glm::vec3 normal, document::EntityID caster) {
    const SurfaceAttributes attributes = projected_shadow_attributes();
    std::vector<glm::vec3> positions;
    for (const DecalPoint& p : polygon) positions.push_back(origin + p.a * e1 + p.b * e2 + decal_lift * normal);
    // Wound like every other surface: counter-clockwise as seen from the side its normal faces.
    glm::vec3 area{0.0f};
    for (std::size_t k = 1; k + 1 < positions.size(); ++k)
        area += glm::cross(positions[k] - positions[0], positions[k + 1] - positions[0]);
    const bool reverse = glm::dot(area, normal) > 0;
    const auto first = static_cast<std::uint32_t>(frame.vertices.size());
    const auto first_index = static_cast<std::uint32_t>(frame.indices.size());
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        VertexInput v = make_vertex(attributes, positions[i], normal);
        v.uv = polygon[i].uv;
        frame.vertices.push_back(v);
    }
    for (std::uint32_t k = 1; k + 1 < polygon.size(); ++k) {
        if (reverse) {
            frame.indices.insert(frame.indices.end(), {first, first + k + 1, first + k});
        } else {
            frame.indices.insert(frame.indices.end(), {first, first + k, first + k + 1});
        }
    }
    DrawBatch batch;
    batch.first_index = first_index;
    batch.index_count = static_cast<std::uint32_t>(frame.indices.size()) - first_index;
    batch.uses_text_surface = true;
    batch.surface_entity = caster;
    frame.draw_batches.push_back(batch);
}

void project_text_shadow(ThreeDFrame& frame, const ShadowCastingText& caster, const ShadowReceiver& receiver,
                         const Light& light) {
    const glm::vec3 r0 = receiver.corners[0];
    const glm::vec3 e1 = receiver.corners[1] - r0;
    const glm::vec3 e2 = receiver.corners[3] - r0;
    glm::vec3 n = glm::cross(e1, e2);
    const float e1_squared = glm::dot(e1, e1), e2_squared = glm::dot(e2, e2);
    if (glm::length(n) <= degenerate_length || e1_squared <= degenerate_length || e2_squared <= degenerate_length)
        return;
    n = glm::normalize(n);
    if (glm::dot(frame.camera.position - r0, n) < 0) n = -n;

    constexpr glm::vec2 corner_uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const bool directional = is_kind(light, LightKind::Directional);
    std::vector<DecalPoint> polygon;
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::vec3 c = caster.corners[i];
        const glm::vec3 direction = directional ? glm::vec3(light.direction_angles) : c - glm::vec3(light.position);
        const float denom = glm::dot(direction, n);
        if (std::abs(denom) <= min_projection_denominator) return;
        const float t = glm::dot(r0 - c, n) / denom;
        if (t <= min_projection_distance) return;
        const glm::vec3 hit = c + t * direction;
        polygon.push_back({glm::dot(hit - r0, e1) / e1_squared, glm::dot(hit - r0, e2) / e2_squared, corner_uv[i]});
    }
    polygon = clip_decal(polygon, 0, 0, true);
    polygon = clip_decal(polygon, 0, 1, false);
    polygon = clip_decal(polygon, 1, 0, true);
    polygon = clip_decal(polygon, 1, 1, false);
    if (polygon.size() < 3) return;
    emit_decal(frame, polygon, r0, e1, e2, n, caster.entity);
}

} // namespace

std::size_t emissive_light_budget(std::size_t authored_count) {
    if (authored_count > max_lights) return 0;
    return std::min(max_lights - authored_count, max_emissive_lights);
}

void add_emissive_object_light(ThreeDFrame& frame, std::size_t first, std::size_t end,
                               const document::Material3d& material, std::size_t budget) {
    if (first >= end || !(material.emissive_strength > 0) || frame.lights.size() >= budget) return;
    glm::vec3 min{std::numeric_limits<float>::infinity()}, max{-std::numeric_limits<float>::infinity()};
    for (std::size_t i = first; i < end; ++i) {
        min = glm::min(min, frame.vertices[i].position);
        max = glm::max(max, frame.vertices[i].position);
    }
    const glm::vec3 extent = max - min;
    const float range = emissive_range_factor * std::max({extent.x, extent.y, extent.z, 1.0f});
    frame.lights.push_back(emissive_light((min + max) * 0.5f, material.emissive_strength, range, material));
}

void add_emissive_text_lights(ThreeDFrame& frame, std::span<const GlyphLightPoint> points, const FrontRectangle& front,
                              glm::vec2 box_size, float opacity, const document::Material3d& material,
                              std::size_t budget) {
    if (points.empty() || !(material.emissive_strength > 0) || frame.lights.size() >= budget) return;
    const std::size_t room = budget - frame.lights.size();
    std::vector<GlyphLightPoint> merged;
    if (points.size() > room) {
        const std::size_t n = points.size();
        for (std::size_t run = 0; run < room; ++run) {
            GlyphLightPoint sum;
            for (std::size_t i = run * n / room; i < (run + 1) * n / room; ++i) {
                sum.x += points[i].x * points[i].weight;
                sum.y += points[i].y * points[i].weight;
                sum.weight += points[i].weight;
            }
            if (sum.weight <= degenerate_length) continue;
            merged.push_back({sum.x / sum.weight, sum.y / sum.weight, sum.weight});
        }
    } else {
        merged.assign(points.begin(), points.end());
    }
    const glm::vec3 n = normalize_or(glm::cross(front.along_x, front.along_y), {0, 0, 1});
    const float range =
        std::max(text_light_range_factor * std::max(glm::length(front.along_x), glm::length(front.along_y)), 1.0f);
    const float o = std::clamp(opacity, 0.0f, 1.0f);
    for (const GlyphLightPoint& point : merged) {
        const glm::vec3 position = front.corner + front.along_x * std::clamp(point.x / box_size.x, 0.0f, 1.0f) +
                                   front.along_y * std::clamp(point.y / box_size.y, 0.0f, 1.0f) + text_light_lift * n;
        frame.lights.push_back(
            emissive_light(position, o * material.emissive_strength * point.weight, range, material));
    }
}

bool ShadowLayers::casts(const document::Light3d& light) {
    return light.enabled && light.kind != LightKind3d::Ambient && light.casts_shadows;
}

std::optional<std::size_t> ShadowLayers::take(const document::Light3d& light) {
    const std::size_t need = layers_needed(light.kind);
    if (!casts(light) || used_ + need > shadow_map_layers) return std::nullopt;
    const std::size_t first = used_;
    used_ += need;
    return first;
}

std::size_t add_authored_lights(ThreeDFrame& frame, const document::LightMap& lights) {
    ShadowLayers layers;
    std::size_t appended = 0;
    for (const auto& [id, authored] : lights) {
        if (frame.lights.size() >= max_lights) break;
        float first_layer = ShadowLayers::casts(authored) ? traced_shadow : no_shadow;
        if (const auto first = layers.take(authored)) {
            first_layer = static_cast<float>(*first);
            frame.shadow_layer_resolutions.insert(frame.shadow_layer_resolutions.end(), layers_needed(authored.kind),
                                                  authored.shadow_map_resolution);
        }
        Light light;
        light.kind_enabled_intensity_range = {shader_kind(authored.kind), authored.enabled ? 1.0f : 0.0f,
                                              authored.intensity, authored.range};
        light.color = {authored.color.r, authored.color.g, authored.color.b, float(authored.shadow_softness)};
        light.position = {authored.position.x, authored.position.y, authored.position.z, authored.outer_angle_degrees};
        light.direction_angles = {authored.direction.x, authored.direction.y, authored.direction.z,
                                  authored.inner_angle_degrees};
        light.shadow = {first_layer, float(authored.shadow_map_resolution), authored.shadow_bias,
                        authored.shadow_normal_bias};
        light.area = {authored.area_width, authored.area_height, 0, 0};
        frame.lights.push_back(light);
        ++appended;
    }
    return appended;
}

void build_shadow_matrices(ThreeDFrame& frame) {
    if (frame.shadow_layer_resolutions.empty()) return;
    glm::vec3 center{0.0f};
    float radius = 1;
    if (!frame.vertices.empty()) {
        glm::vec3 min{std::numeric_limits<float>::infinity()}, max{-std::numeric_limits<float>::infinity()};
        for (const VertexInput& v : frame.vertices) {
            min = glm::min(min, v.position);
            max = glm::max(max, v.position);
        }
        center = (min + max) * 0.5f;
        radius = 0;
        for (const VertexInput& v : frame.vertices) radius = std::max(radius, glm::distance(v.position, center));
    }
    const float scene_radius = scene_radius_margin * std::max(radius, 1.0f);
    for (const Light& light : frame.lights) {
        if (light.shadow.x < 0) continue;
        if (is_kind(light, LightKind::Point)) {
            add_point_light_matrices(frame, light);
        } else if (is_kind(light, LightKind::Spot)) {
            add_spot_light_matrix(frame, light);
        } else {
            add_orthographic_light_matrix(frame, light, center, scene_radius);
        }
    }
}

void build_projected_text_shadows(ThreeDFrame& frame, std::span<const ShadowCastingText> casters,
                                  std::span<const ShadowReceiver> receivers, std::size_t authored_count) {
    if (casters.empty() || receivers.empty() || authored_count == 0) return;
    // Decals are appended to the same list, so the lights are copied first.
    const std::vector<Light> authored(frame.lights.end() - static_cast<std::ptrdiff_t>(authored_count),
                                      frame.lights.end());
    for (const ShadowCastingText& caster : casters) {
        for (const ShadowReceiver& receiver : receivers) {
            for (const Light& light : authored) {
                if (light.kind_enabled_intensity_range.y < 0.5f || is_kind(light, LightKind::Ambient)) continue;
                project_text_shadow(frame, caster, receiver, light);
            }
        }
    }
}

} // namespace corvane::three_d
