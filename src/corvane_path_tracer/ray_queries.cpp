#include "corvane_path_tracer/ray_queries.hpp"
#include "corvane_base/numeric.hpp"
#include "corvane_path_tracer/srgb.hpp"

#include "corvane_base/invariant.hpp"
#include "corvane_three_d_gpu/ibl_tables.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace corvane::path_tracer {
namespace {

constexpr float t_min = 0.002f;
constexpr float min_length = 1e-8f;
constexpr std::size_t stack_capacity = 128;
constexpr float light_units = 650;
constexpr float pi = 3.1415927f;
constexpr float two_pi = 6.2831855f;
constexpr float min_roughness = 0.045f;
constexpr float min_cosine = 0.0001f;
/// The reflectance at normal incidence of a dielectric of reflectivity 1.
constexpr float dielectric_reflectance = 0.16f;
constexpr int max_shadow_queries = 8;
constexpr float min_visibility = 0.01f;
constexpr float directional_reach = 1'000'000;
/// The studio's share once any light is on: authored lights take over from it.
constexpr float lit_studio_weight = 0.15f;
constexpr float max_throughput = 8;
constexpr float infinity = std::numeric_limits<float>::infinity();

std::optional<glm::vec3> normalized(glm::vec3 v) {
    const float length = glm::length(v);
    if (!(length > min_length) || !std::isfinite(length)) return std::nullopt;
    return v / length;
}

glm::vec3 normalize_or(glm::vec3 v, glm::vec3 fallback) { return normalized(v).value_or(fallback); }

float luminance(glm::vec3 c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

struct Basis {
    glm::vec3 t, b;
};

Basis basis_around(glm::vec3 axis) {
    const glm::vec3 reference = std::abs(axis.z) < 0.999f ? glm::vec3{0, 0, 1} : glm::vec3{1, 0, 0};
    const glm::vec3 t = normalize_or(glm::cross(axis, reference), {1, 0, 0});
    return {t, glm::cross(t, axis)};
}

/// A hit's material as the raster path's surfaces respond to light: roughness no smoother than 0.045, the reflectance
/// at normal incidence of a dielectric or, mixed in by metal, of the base colour, shifted towards the colours of an
/// iridescent film as the view turns, the share glass lets through, which a metal has none of, and the clear layer.
struct Response {
    glm::vec3 base{0.0f};
    glm::vec3 f0{0.0f};
    float metallic = 0;
    float roughness = 1;
    float transmission = 0;
    float n_dot_v = 1;
    float clearcoat = 0;
    float clearcoat_roughness = 1;
};

/// How far a film's reflectance takes over from the surface's own at full iridescence.
constexpr float film_share = 0.65f;
/// The film's phase per nanometre of thickness and unit of (1 - cosine of the view).
constexpr float film_phase = 0.025f;

Response response_of(const PathHit& hit, glm::vec3 normal, glm::vec3 view) {
    Response r;
    r.base = hit.base_color;
    r.metallic = std::clamp(hit.metallic, 0.0f, 1.0f);
    r.roughness = std::clamp(hit.roughness, min_roughness, 1.0f);
    r.transmission = std::clamp(hit.transmission, 0.0f, 1.0f) * (1 - r.metallic);
    r.n_dot_v = std::max(glm::dot(normal, view), min_cosine);
    r.f0 =
        glm::mix(glm::vec3(dielectric_reflectance * hit.reflectivity * hit.reflectivity), hit.base_color, r.metallic);
    if (const float iridescence = std::clamp(hit.iridescence, 0.0f, 1.0f); iridescence > 0) {
        const float phase = hit.iridescence_thickness * film_phase * (1 - r.n_dot_v);
        const glm::vec3 film =
            0.5f + 0.5f * glm::vec3(std::cos(phase), std::cos(phase + 2.094395f), std::cos(phase + 4.188790f));
        r.f0 = glm::mix(r.f0, glm::mix(r.f0, film, film_share), iridescence);
    }
    r.clearcoat = std::clamp(hit.clearcoat, 0.0f, 1.0f);
    r.clearcoat_roughness = std::clamp(hit.clearcoat_roughness, min_roughness, 1.0f);
    return r;
}

/// The reflectance of the clear layer at normal incidence.
constexpr float coat_reflectance = 0.04f;

float ggx_distribution(float n_dot_h, float roughness) {
    const float alpha = roughness * roughness;
    const float a2 = alpha * alpha;
    const float denominator = n_dot_h * n_dot_h * (a2 - 1) + 1;
    return a2 / std::max(pi * denominator * denominator, 0.000001f);
}

float smith_geometry(float n_dot_v, float n_dot_l, float roughness) {
    const float k = (roughness + 1) * (roughness + 1) / 8;
    const auto g1 = [k](float x) { return x / std::max(x * (1 - k) + k, 0.000001f); };
    return g1(std::max(n_dot_v, 0.0f)) * g1(std::max(n_dot_l, 0.0f));
}

glm::vec3 schlick_fresnel(float cosine, glm::vec3 f0) {
    return f0 + (1.0f - f0) * std::pow(1 - std::clamp(cosine, 0.0f, 1.0f), 5.0f);
}

float schlick_fresnel(float cosine, float f0) { return schlick_fresnel(cosine, glm::vec3(f0)).x; }

/// What a surface sends towards the view of a light arriving along `to_light`, per unit of light and cosine: the GGX
/// highlight, tinted by a metal's colour through Fresnel, over Burley's diffuse share of what Fresnel leaves, which a
/// metal has none of and glass lets through, under the clear layer's own highlight. The raster path's surfaces answer
/// every light so.
glm::vec3 light_response(const Response& s, glm::vec3 normal, glm::vec3 view, glm::vec3 to_light, float n_dot_l) {
    const glm::vec3 half = normalize_or(to_light + view, normal);
    const float n_dot_h = std::max(glm::dot(normal, half), 0.0f);
    const glm::vec3 fresnel = schlick_fresnel(std::max(glm::dot(half, view), 0.0f), s.f0);
    const float guard = std::max(4 * s.n_dot_v * n_dot_l, 0.0001f);
    const glm::vec3 specular =
        ggx_distribution(n_dot_h, s.roughness) * smith_geometry(s.n_dot_v, n_dot_l, s.roughness) * fresnel / guard;
    const float l_dot_h = std::max(glm::dot(to_light, half), 0.0f);
    const float fd90 = 0.5f + 2 * s.roughness * l_dot_h * l_dot_h;
    const auto scatter = [fd90](float cosine) {
        return 1 + (fd90 - 1) * std::pow(std::clamp(1 - cosine, 0.0f, 1.0f), 5.0f);
    };
    const glm::vec3 diffuse = (1.0f - fresnel) * (1 - s.metallic) * (1 - s.transmission) * s.base * scatter(n_dot_l) *
                              scatter(s.n_dot_v) / pi;
    if (!(s.clearcoat > 0)) return diffuse + specular;
    const float coat_fresnel = schlick_fresnel(std::max(glm::dot(half, view), 0.0f), coat_reflectance);
    const float coat = ggx_distribution(n_dot_h, s.clearcoat_roughness) *
                       smith_geometry(s.n_dot_v, n_dot_l, s.clearcoat_roughness) * coat_fresnel / guard;
    return (diffuse + specular) * (1 - coat_fresnel * s.clearcoat) + coat * s.clearcoat;
}

/// The entry distance of the ray into a node's box, or none when it misses within [t_min, far].
std::optional<float> slab(const BvhNode& node, const Ray& ray, glm::vec3 inverse, float far) {
    float near = t_min;
    for (int axis = 0; axis < 3; ++axis) {
        float t0 = (node.min[axis] - ray.origin[axis]) * inverse[axis];
        float t1 = (node.max[axis] - ray.origin[axis]) * inverse[axis];
        if (inverse[axis] < 0) std::swap(t0, t1);
        near = std::isnan(t0) ? near : std::max(near, t0);
        far = std::isnan(t1) ? far : std::min(far, t1);
        if (far < near) return std::nullopt;
    }
    return near;
}

/// A ray in the frame of the watertight triangle test: the axis along which the ray runs furthest becomes its depth
/// axis, and the shear that makes the ray run straight along it is kept.
struct ShearedRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0, 0, -1};
    int kx = 0, ky = 1, kz = 2;
    float sx = 0, sy = 0, sz = 1;
};

ShearedRay sheared(const Ray& ray) {
    const glm::vec3 d = ray.direction;
    const glm::vec3 size = glm::abs(d);
    ShearedRay r;
    r.origin = ray.origin;
    r.direction = d;
    r.kz = size.x > size.y ? (size.x > size.z ? 0 : 2) : (size.y > size.z ? 1 : 2);
    r.kx = (r.kz + 1) % 3;
    r.ky = (r.kx + 1) % 3;
    // Keeps the winding, so that the edge functions of a triangle facing the ray are positive.
    if (d[r.kz] < 0) std::swap(r.kx, r.ky);
    r.sx = d[r.kx] / d[r.kz];
    r.sy = d[r.ky] / d[r.kz];
    r.sz = 1 / d[r.kz];
    return r;
}

/// Twice the signed area that the ray's line and an edge span, seen along the ray; exact in double where the float
/// one rounds to 0, so that a ray through a shared edge or corner counts for one of its triangles.
float edge_function(glm::vec2 p, glm::vec2 q, glm::vec3 p3, glm::vec3 q3, const ShearedRay& ray) {
    const float area = p.x * q.y - p.y * q.x;
    if (area != 0) return area;
    const double px = double{p3[ray.kx]} - double{ray.sx} * p3[ray.kz];
    const double py = double{p3[ray.ky]} - double{ray.sy} * p3[ray.kz];
    const double qx = double{q3[ray.kx]} - double{ray.sx} * q3[ray.kz];
    const double qy = double{q3[ray.ky]} - double{ray.sy} * q3[ray.kz];
    return static_cast<float>(px * qy - py * qx);
}

/// The hit's material under its triangle's textures, as the raster path shades it: the base colour texture tints the
/// colour and coverage, the metallic-roughness one scales roughness (green) and metallic (blue), the normal map bends
/// the normal in the tangent frame, the emissive one tints the emission and the occlusion one dims the light from
/// around.
void apply_textures(const PathSurface& surface, const PathTriangle& triangle, glm::vec3 weights, glm::vec3 direction,
                    PathHit& hit) {
    if (surface.base_color) {
        const glm::vec4 texel = surface.base_color.at(hit.uv);
        hit.base_color *= srgb_to_linear(glm::vec3(texel));
        hit.alpha *= texel.a;
    }
    if (surface.metallic_roughness) {
        const glm::vec4 texel = surface.metallic_roughness.at(hit.uv);
        hit.roughness *= texel.g;
        hit.metallic *= texel.b;
    }
    if (surface.normal) {
        const auto& [a, b, c] = triangle.corners;
        const glm::vec4 tangent = weights.x * a.tangent + weights.y * b.tangent + weights.z * c.tangent;
        glm::vec3 m = glm::vec3(surface.normal.at(hit.uv)) * 2.0f - 1.0f;
        m.x *= surface.normal_scale;
        m.y *= surface.normal_scale;
        const auto t = normalized(glm::vec3(tangent));
        const auto bitangent = t ? normalized(glm::cross(hit.normal, *t)) : std::nullopt;
        const auto bent =
            bitangent ? normalized(*t * m.x + *bitangent * tangent.w * m.y + hit.normal * m.z) : std::nullopt;
        // A normal bent past the horizon would turn the surface's side; the interpolated one then stays.
        if (bent && (glm::dot(*bent, direction) <= 0) == (glm::dot(hit.normal, direction) <= 0)) hit.normal = *bent;
    }
    // An unlit surface shows its emissive colour as it stands: the raster path tints only lit emission by the map.
    if (surface.emissive && hit.lit) hit.emission *= srgb_to_linear(glm::vec3(surface.emissive.at(hit.uv)));
    if (surface.occlusion) {
        const float occluded = surface.occlusion.at(hit.uv).r;
        hit.occlusion = std::clamp(1 + (occluded - 1) * surface.occlusion_strength, 0.0f, 1.0f);
    }
}

/// The watertight ray-triangle test of Woop, Benthin and Wald: every edge's function is reckoned from its two corners
/// alone, the same way for the two triangles that share it, so that no ray passes between them (Möller–Trumbore
/// reckons an edge from the corner opposite it, and rays along a quad's diagonal fell through). On acceptance the hit
/// is interpolated and `closest` moves in.
bool test_triangle(const PathTriangle& triangle, const ShearedRay& ray, Sides sides, float& closest,
                   std::optional<PathHit>& hit, glm::vec3& weights) {
    const auto& [a, b, c] = triangle.corners;
    const glm::vec3 a3 = a.position - ray.origin, b3 = b.position - ray.origin, c3 = c.position - ray.origin;
    const auto flat = [&](glm::vec3 p) {
        return glm::vec2{p[ray.kx] - ray.sx * p[ray.kz], p[ray.ky] - ray.sy * p[ray.kz]};
    };
    const glm::vec2 a2 = flat(a3), b2 = flat(b3), c2 = flat(c3);
    // The weights of a, b and c: each the function of the edge facing it.
    const float u = edge_function(c2, b2, c3, b3, ray);
    const float v = edge_function(a2, c2, a3, c3, ray);
    const float w = edge_function(b2, a2, b3, a3, ray);
    if ((u < 0 || v < 0 || w < 0) && (u > 0 || v > 0 || w > 0)) return false;
    const float det = u + v + w;
    if (!(det != 0) || !std::isfinite(det)) return false;
    const float depth = u * (ray.sz * a3[ray.kz]) + v * (ray.sz * b3[ray.kz]) + w * (ray.sz * c3[ray.kz]);
    const float t = depth / det;
    if (!(t >= t_min && t <= closest)) return false;
    const glm::vec3 e1 = b.position - a.position, e2 = c.position - a.position;
    // The raster's front faces are wound so that this cross product points away from the camera.
    if (sides == Sides::Shown && !triangle.double_sided && !(glm::dot(glm::cross(e1, e2), ray.direction) > 0)) {
        return false;
    }

    const float wa = u / det, wb = v / det, wc = w / det;
    auto normal = normalized(wa * a.normal + wb * b.normal + wc * c.normal);
    if (!normal) normal = normalized(glm::cross(e1, e2));
    if (!normal) return false;
    const auto mix = [&](auto member) { return wa * (a.*member) + wb * (b.*member) + wc * (c.*member); };
    PathHit h;
    h.t = t;
    h.normal = *normal;
    const glm::vec4 color = mix(&three_d::PathTracedVertex::color);
    const glm::vec4 emissive = mix(&three_d::PathTracedVertex::emissive);
    h.base_color = srgb_to_linear(glm::vec3(color));
    h.alpha = color.a;
    h.metallic = mix(&three_d::PathTracedVertex::metallic);
    h.roughness = mix(&three_d::PathTracedVertex::roughness);
    h.emission = srgb_to_linear(glm::vec3(emissive));
    h.emission_strength = emissive.w;
    h.reflectivity = mix(&three_d::PathTracedVertex::reflectivity);
    h.transmission = mix(&three_d::PathTracedVertex::transmission);
    h.index_of_refraction = mix(&three_d::PathTracedVertex::index_of_refraction);
    h.cast_opacity = mix(&three_d::PathTracedVertex::cast_opacity);
    h.lit = a.lit;
    h.uv = mix(&three_d::PathTracedVertex::uv);
    h.clearcoat = mix(&three_d::PathTracedVertex::clearcoat);
    h.clearcoat_roughness = mix(&three_d::PathTracedVertex::clearcoat_roughness);
    h.iridescence = mix(&three_d::PathTracedVertex::iridescence);
    h.iridescence_thickness = mix(&three_d::PathTracedVertex::iridescence_thickness);
    const glm::vec4 rim = mix(&three_d::PathTracedVertex::rim);
    h.rim_color = srgb_to_linear(glm::vec3(rim));
    h.rim_strength = rim.w;
    h.caster = a.caster;
    hit = h;
    weights = {wa, wb, wc};
    closest = t;
    return true;
}

glm::vec3 inverse_of(glm::vec3 d) { return {1 / d.x, 1 / d.y, 1 / d.z}; }

float spot_factor(glm::vec3 to_light, const PathLight& light) {
    const glm::vec3 axis = normalize_or(light.direction, -to_light);
    const float outer = std::cos(to_radians(light.outer_angle_degrees));
    const float inner = std::cos(to_radians(light.inner_angle_degrees));
    return std::clamp((glm::dot(-to_light, axis) - outer) / std::max(inner - outer, 1e-4f), 0.0f, 1.0f);
}

float area_factor(glm::vec3 to_light, const PathLight& light) {
    const auto axis = normalized(light.direction);
    return axis ? std::max(glm::dot(-to_light, *axis), 0.0f) : 1.0f;
}

/// Distance falloff and cone of a light at `distance` along `to_light`; 0 beyond its range.
float falloff(float distance, glm::vec3 to_light, const PathLight& light) {
    const float range = std::max(light.range, 1.0f);
    if (distance <= t_min || distance > range) return 0;
    const float fade = std::max(1 - (distance / range) * (distance / range), 0.0f);
    float f = fade * fade;
    if (light.kind == std::uint8_t(PathLightKind::Spot)) f *= spot_factor(to_light, light);
    if (light.kind == std::uint8_t(PathLightKind::Area)) f *= area_factor(to_light, light);
    return f;
}

float visibility(const PathScene& scene, glm::vec3 origin, glm::vec3 direction, float distance) {
    float seen = 1;
    Ray ray{origin, direction};
    for (int query = 0; query < max_shadow_queries && distance > 0; ++query) {
        const auto hit = closest_hit(scene, ray, distance, Sides::Both);
        if (!hit) return seen;
        seen *= 1 - std::clamp(hit->cast_opacity, 0.0f, 1.0f);
        if (seen <= min_visibility) return 0;
        const float advance = hit->t + t_min;
        ray.origin += direction * advance;
        distance -= advance;
    }
    return seen;
}

/// The closest hit among the triangles `visit` offers, with its textures sampled once it is found.
template <class Triangles>
std::optional<PathHit> search(const PathScene& scene, const Ray& ray, float t_max, Sides sides, Triangles&& visit) {
    float closest = t_max;
    std::optional<PathHit> hit;
    const PathTriangle* hit_triangle = nullptr;
    glm::vec3 weights{0.0f};
    const ShearedRay along = sheared(ray);
    visit(
        [&](const PathTriangle& triangle) {
            if (test_triangle(triangle, along, sides, closest, hit, weights)) hit_triangle = &triangle;
        },
        closest);
    if (hit && hit_triangle->surface != 0 && hit_triangle->surface < scene.surfaces.size())
        apply_textures(scene.surfaces[hit_triangle->surface], *hit_triangle, weights, ray.direction, *hit);
    return hit;
}

} // namespace

float next_random(std::uint64_t& state) {
    std::uint64_t x = state;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    state = x;
    return static_cast<float>((x * 0x2545F4914F6CDD1DULL) >> 40) * 0x1p-24f;
}

std::optional<PathHit> closest_hit(const PathScene& scene, const Ray& ray, float t_max, Sides sides) {
    if (scene.nodes.empty()) return std::nullopt;
    const glm::vec3 inverse = inverse_of(ray.direction);
    return search(scene, ray, t_max, sides, [&](auto test, float& closest) {
        std::array<std::uint64_t, stack_capacity> stack;
        std::size_t size = 0;
        stack[size++] = 0;
        while (size > 0) {
            const BvhNode& node = scene.nodes[stack[--size]];
            if (!slab(node, ray, inverse, closest)) continue;
            if (node.is_leaf()) {
                for (std::uint64_t i = node.first; i < node.first + node.count; ++i)
                    test(scene.triangles[scene.order[i]]);
                continue;
            }
            const auto left = slab(scene.nodes[node.left], ray, inverse, closest);
            const auto right = slab(scene.nodes[node.right], ray, inverse, closest);
            const auto push = [&](std::uint64_t child) {
                invariant(size < stack_capacity, "the traversal stack holds the hierarchy's depth");
                stack[size++] = child;
            };
            if (left && right) {
                // The nearer child goes last, to be visited next; the left one on a tie.
                if (*right < *left) {
                    push(node.left);
                    push(node.right);
                } else {
                    push(node.right);
                    push(node.left);
                }
            } else if (left) {
                push(node.left);
            } else if (right) {
                push(node.right);
            }
        }
    });
}

std::optional<PathHit> closest_hit_without_hierarchy(const PathScene& scene, const Ray& ray, float t_max, Sides sides) {
    return search(scene, ray, t_max, sides, [&](auto test, float&) {
        for (const std::uint64_t index : scene.order) test(scene.triangles[index]);
    });
}

float light_weight(glm::vec3 point, glm::vec3 normal, const PathLight& light) {
    if (!light.enabled || !(light.intensity > 0) || light.kind == std::uint8_t(PathLightKind::Ambient)) return 0;
    float f = light.intensity / light_units;
    glm::vec3 to_light;
    if (light.kind == std::uint8_t(PathLightKind::Directional)) {
        to_light = -normalize_or(light.direction, {0, 0, -1});
    } else {
        const glm::vec3 d = light.position - point;
        const float distance = glm::length(d);
        if (distance <= t_min || distance > std::max(light.range, 1.0f)) return 0;
        to_light = d / distance;
        f *= falloff(distance, to_light, light);
    }
    return f * std::max(glm::dot(normal, to_light), 0.0f) * std::max(luminance(light.color), 0.001f);
}

glm::vec3 direct_light(const PathScene& scene, glm::vec3 point, glm::vec3 normal, glm::vec3 view,
                       const PathHit& surface, const PathLight& light, std::uint64_t& random) {
    glm::vec3 to_light;
    float f = 0;
    float distance = directional_reach;
    const bool directional = light.kind == std::uint8_t(PathLightKind::Directional);
    if (directional) {
        to_light = -normalize_or(light.direction, {0, 0, -1});
        f = light.intensity / light_units;
    } else {
        glm::vec3 target = light.position;
        if (light.kind == std::uint8_t(PathLightKind::Area)) {
            const glm::vec3 axis = normalize_or(light.direction, {0, 0, 1});
            const glm::vec3 reference = std::abs(axis.y) > 0.92f ? glm::vec3{1, 0, 0} : glm::vec3{0, 1, 0};
            const glm::vec3 tangent = normalize_or(glm::cross(axis, reference), {1, 0, 0});
            const glm::vec3 bitangent = normalize_or(glm::cross(tangent, axis), {0, 1, 0});
            const float u1 = next_random(random);
            const float u2 = next_random(random);
            target += tangent * light.area_width * (u1 - 0.5f) + bitangent * light.area_height * (u2 - 0.5f);
        }
        const glm::vec3 d = target - point;
        distance = glm::length(d);
        if (distance <= t_min || distance > std::max(light.range, 1.0f)) return glm::vec3{0.0f};
        to_light = d / distance;
        f = falloff(distance, to_light, light) * light.intensity / light_units;
    }
    const float cosine = std::max(glm::dot(normal, to_light), 0.0f);
    if (cosine <= 0 || f <= 0) return glm::vec3{0.0f};
    const float reach = directional ? directional_reach : distance - t_min;
    const float seen = visibility(scene, point + normal * t_min, to_light, reach);
    if (seen <= 0) return glm::vec3{0.0f};

    const glm::vec3 response = light_response(response_of(surface, normal, view), normal, view, to_light, cosine);
    return light.color * response * cosine * f * seen;
}

namespace {

/// The raster path's split-sum table: the scale and bias of the reflectance, by the view cosine and roughness,
/// read bilinearly from its texels as the surface shader reads them.
glm::vec2 integrated_brdf(float n_dot_v, float roughness) {
    static const std::vector<glm::vec2> table = [] {
        const auto bytes = three_d_gpu::build_integrated_brdf_lut();
        std::vector<glm::vec2> texels(bytes.size() / 4);
        for (std::size_t i = 0; i < texels.size(); ++i) {
            std::array<std::uint16_t, 2> halves;
            std::memcpy(halves.data(), bytes.data() + 4 * i, sizeof halves);
            texels[i] = {static_cast<float>(std::bit_cast<_Float16>(halves[0])),
                         static_cast<float>(std::bit_cast<_Float16>(halves[1]))};
        }
        return texels;
    }();
    constexpr auto size = static_cast<int>(three_d_gpu::brdf_table_size);
    const glm::vec2 position = glm::clamp(glm::vec2(n_dot_v, roughness), 0.0f, 1.0f) * float(size - 1);
    const glm::ivec2 low(glm::floor(position));
    const glm::ivec2 high = glm::min(low + 1, size - 1);
    const glm::vec2 f = position - glm::vec2(low);
    const auto at = [&](int column, int row) { return table[static_cast<std::size_t>(row * size + column)]; };
    const glm::vec2 top = glm::mix(at(low.x, low.y), at(high.x, low.y), f.x);
    const glm::vec2 bottom = glm::mix(at(low.x, high.y), at(high.x, high.y), f.x);
    return glm::mix(top, bottom, f.y);
}

/// What lights every surface from around: the ambient lights, and the studio at the settings' intensity and turn,
/// which gives way to the authored lights once any of them is on.
struct Surroundings {
    glm::vec3 ambient{0.0f};
    float intensity = 0;
    float turn_cos = 1;
    float turn_sin = 0;
    float studio_weight = 1;
};

Surroundings surroundings_of(const PathScene& scene) {
    Surroundings around;
    around.intensity = std::max(scene.settings.environment_intensity, 0.0f);
    const float turn = to_radians(scene.settings.environment_rotation_degrees);
    around.turn_cos = std::cos(turn);
    around.turn_sin = std::sin(turn);
    for (const PathLight& light : scene.lights) {
        if (!light.enabled) continue;
        if (light.dims_studio) around.studio_weight = lit_studio_weight;
        if (light.kind == std::uint8_t(PathLightKind::Ambient)) around.ambient += light.color * light.intensity;
    }
    return around;
}

/// The raster path's studio, which lights a scene that has no environment image: a sky over a dark floor with a
/// bright band at the horizon, a warm key card and a cool rim card, all broader on rougher surfaces.
glm::vec3 studio(glm::vec3 direction, float roughness, const Surroundings& around) {
    const glm::vec3 d = normalize_or({direction.x * around.turn_cos + direction.z * around.turn_sin, direction.y,
                                      -direction.x * around.turn_sin + direction.z * around.turn_cos},
                                     direction);
    const float up = std::clamp(-d.y * 0.5f + 0.5f, 0.0f, 1.0f);
    glm::vec3 color = glm::mix(glm::vec3{0.025f, 0.021f, 0.019f}, glm::vec3{0.48f, 0.58f, 0.72f}, std::pow(up, 0.72f)) +
                      glm::vec3{0.22f, 0.24f, 0.27f} * std::exp(-std::abs(d.y) * 7);
    const float power = glm::mix(42.0f, 2.5f, roughness);
    const float key = std::pow(std::max(glm::dot(d, glm::normalize(glm::vec3{-0.72f, -0.18f, 0.67f})), 0.0f), power);
    const float rim =
        std::pow(std::max(glm::dot(d, glm::normalize(glm::vec3{0.78f, 0.05f, -0.62f})), 0.0f), 0.7f * power);
    color += glm::vec3{1.0f, 0.92f, 0.82f} * key * glm::mix(2.2f, 0.45f, roughness) +
             glm::vec3{0.45f, 0.65f, 1.0f} * rim * glm::mix(1.5f, 0.3f, roughness);
    return color * around.intensity;
}

/// The light a surface takes from around, as the raster path's image lighting gives it: the ambient lights and the
/// studio, through the diffuse share that Fresnel leaves and the split-sum specular share with its
/// multiple-scattering compensation, both under what the clear layer reflects. It reaches every surface unshadowed, as
/// in the raster path, where the paths' bounces add the light of the surfaces around.
glm::vec3 image_light(const PathHit& hit, glm::vec3 normal, glm::vec3 view, const Surroundings& around) {
    const auto [base, f0, metallic, roughness, transmission, n_dot_v, clearcoat, clearcoat_roughness] =
        response_of(hit, normal, view);
    const float grazing = std::pow(1 - std::min(n_dot_v, 1.0f), 5.0f);
    const glm::vec3 fresnel = f0 + (glm::max(glm::vec3(1 - roughness), f0) - f0) * grazing;
    const glm::vec3 diffuse = (1.0f - fresnel) * (1 - metallic) * (1 - transmission) * base;

    const glm::vec2 ab = integrated_brdf(n_dot_v, roughness);
    const glm::vec3 single = fresnel * ab.x + ab.y;
    const float missing = 1 - std::clamp(ab.x + ab.y, 0.0f, 1.0f);
    const glm::vec3 average = f0 + (1.0f - f0) / 21.0f;
    const glm::vec3 multiple = single * average / glm::max(1.0f - average * missing, glm::vec3(0.001f));
    const glm::vec3 specular = single + multiple * missing;

    const glm::vec3 mirrored = 2 * glm::dot(view, normal) * normal - view;
    const glm::vec3 from_diffuse = studio(normal, 1, around) * around.studio_weight;
    const glm::vec3 from_specular = studio(mirrored, roughness, around) * around.studio_weight;
    // The clear layer's reflection, which the raster path takes from the surface's own lobe of the studio.
    const float coat_fresnel =
        coat_reflectance + (std::max(1 - clearcoat_roughness, coat_reflectance) - coat_reflectance) * grazing;
    const float coat = coat_fresnel * glm::mix(1.0f, 0.28f, clearcoat_roughness) * clearcoat;
    const float under_coat = 1 - coat_fresnel * clearcoat;
    return (diffuse * under_coat * (around.ambient + from_diffuse) +
            (specular * under_coat + coat) * (around.ambient + from_specular)) *
           hit.occlusion;
}

/// How far from its sphere a caster darkens a surface, and how much it can take away of the light from around.
constexpr float contact_reach = three_d::contact_shading_reach;
constexpr float deepest_contact_shade = 0.72f;

/// The raster path's contact shading: the share of the light from around that reaches a surface past the shadow
/// casters' spheres near it, each weighing by how squarely it faces the surface, how near it is and how large it
/// looks. A surface's own caster does not shade it.
float contact_light(const PathScene& scene, glm::vec3 point, glm::vec3 normal, float own) {
    const float strength = std::clamp(scene.settings.ambient_occlusion, 0.0f, 1.0f);
    if (!(strength > 0) || scene.casters.empty()) return 1;
    float occlusion = 0;
    for (std::size_t i = 0; i < scene.casters.size(); ++i) {
        if (own >= 0 && std::abs(static_cast<float>(i) - own) <= 0.25f) continue;
        const glm::vec4 sphere = scene.casters[i];
        const glm::vec3 offset = glm::vec3(sphere) - point;
        const float distance = glm::length(offset);
        if (distance <= 0.001f) continue;
        const float gap = std::max(distance - sphere.w, 0.0f);
        if (gap >= contact_reach) continue;
        const float falloff = 1 - gap / contact_reach;
        occlusion += std::max(glm::dot(normal, offset / distance), 0.0f) * falloff * falloff *
                     std::clamp(sphere.w / std::max(distance, sphere.w), 0.0f, 1.0f);
    }
    return 1 - std::clamp(occlusion, 0.0f, 1.0f) * strength * deepest_contact_shade;
}

/// The Fresnel rim that the raster path adds to every surface it draws, lit or not: its colour, strongest where the
/// surface turns away from the view.
glm::vec3 rim_light(const PathHit& hit, glm::vec3 normal, glm::vec3 view) {
    if (!(hit.rim_strength > 0)) return glm::vec3{0.0f};
    const float edge = std::pow(1 - std::clamp(glm::dot(normal, view), 0.0f, 1.0f), 5.0f);
    return hit.rim_color * edge * hit.rim_strength;
}

glm::vec3 lights_at(const PathScene& scene, glm::vec3 point, glm::vec3 normal, glm::vec3 view, const PathHit& hit,
                    std::uint64_t& random) {
    glm::vec3 sum{0.0f};
    if (scene.lights.empty()) return sum;
    thread_local std::vector<float> weights;
    weights.assign(scene.lights.size(), 0);
    float total = 0;
    std::size_t positive = 0;
    for (std::size_t i = 0; i < scene.lights.size(); ++i) {
        const PathLight& light = scene.lights[i];
        // Ambient lights come with the light from around.
        if (light.kind == std::uint8_t(PathLightKind::Ambient)) continue;
        weights[i] = light_weight(point, normal, light);
        if (weights[i] > 0) {
            total += weights[i];
            ++positive;
        }
    }
    if (positive <= 2) {
        for (std::size_t i = 0; i < scene.lights.size(); ++i) {
            if (weights[i] > 0) sum += direct_light(scene, point, normal, view, hit, scene.lights[i], random);
        }
        return sum;
    }
    for (int pick = 0; pick < 2; ++pick) {
        float x = next_random(random) * total;
        std::size_t chosen = 0;
        for (std::size_t i = 0; i < scene.lights.size(); ++i) {
            if (weights[i] <= 0) continue;
            chosen = i;
            if (weights[i] > x) break;
            x -= weights[i];
        }
        sum +=
            direct_light(scene, point, normal, view, hit, scene.lights[chosen], random) * total / (2 * weights[chosen]);
    }
    return sum;
}

} // namespace

PathSample trace_path(const PathScene& scene, const Ray& camera_ray, int max_bounces, std::uint64_t& random) {
    PathSample sample;
    glm::vec3 throughput{1.0f};
    Ray ray = camera_ray;
    // The camera sees what the raster shows it, and so does what the surfaces it sees reflect; a path that has passed
    // through glass may run inside a closed surface, whose inner faces turn away from it, and meets both sides.
    Sides sides = Sides::Shown;
    std::optional<PathHit> hit = closest_hit(scene, ray, infinity, sides);
    if (!hit) return sample;
    sample.primary = hit;
    const Surroundings around = surroundings_of(scene);
    // Whether the camera still looks along the path through nothing but glass: what such a path finds beyond the
    // scene is the studio that the glass shows. Once a surface has scattered it, that surface has taken its light from
    // around already, and the path brings back only the light of the surfaces it meets.
    bool through_glass = true;
    for (int k = 0;; ++k) {
        const bool entering = glm::dot(ray.direction, hit->normal) <= 0;
        const glm::vec3 n = entering ? hit->normal : -hit->normal;
        const glm::vec3 view = -ray.direction;
        // The rim rings a surface seen from outside; glass seen from within shows none.
        sample.radiance += throughput * (hit->emission * std::max(hit->emission_strength / 1000, 1.0f) +
                                         (entering ? rim_light(*hit, n, view) : glm::vec3{0.0f}));
        if (!hit->lit) {
            sample.radiance += throughput * hit->base_color;
            break;
        }
        const glm::vec3 point = ray.origin + ray.direction * hit->t;
        const glm::vec3 direct = lights_at(scene, point, n, view, *hit, random);

        const float u0 = next_random(random);
        const float roughness = std::clamp(hit->roughness, min_roughness, 1.0f);
        const float p_t = (1 - hit->metallic) * std::clamp(hit->transmission, 0.0f, 1.0f);
        const float p_s =
            std::clamp(0.72f * hit->metallic + 0.08f + (1 - hit->roughness) * 0.16f, 0.05f, 0.9f) * (1 - p_t);
        glm::vec3 direction;
        glm::vec3 factor;
        bool refracts = false;
        const glm::vec3 mirror = ray.direction - 2 * glm::dot(ray.direction, n) * n;
        if (u0 < p_t) {
            const float index = std::clamp(hit->index_of_refraction, 1.0f, 2.5f);
            const float eta = entering ? 1 / index : index;
            const float cos_i = std::min(-glm::dot(ray.direction, n), 1.0f);
            const glm::vec3 perpendicular = eta * (ray.direction + n * cos_i);
            const float k_prime = 1 - glm::dot(perpendicular, perpendicular);
            std::optional<glm::vec3> refracted;
            if (k_prime >= 0) refracted = normalized(perpendicular - n * std::sqrt(k_prime));
            direction = refracted.value_or(mirror);
            factor = (0.65f + 0.35f * hit->base_color) / std::max(p_t, 0.05f);
            refracts = true;
        } else {
            const float u1 = next_random(random);
            const float u2 = next_random(random);
            const float sin_theta = std::sqrt(u1), cos_theta = std::sqrt(1 - u1), phi = two_pi * u2;
            const auto lobe_around = [&](glm::vec3 axis) {
                const Basis basis = basis_around(axis);
                return normalize_or(
                    cos_theta * axis + sin_theta * std::cos(phi) * basis.t + sin_theta * std::sin(phi) * basis.b, axis);
            };
            if (u0 < p_t + p_s) {
                const glm::vec3 lobe = lobe_around(mirror);
                direction = normalize_or(mirror + hit->roughness * hit->roughness * lobe, mirror);
                factor = response_of(*hit, n, view).f0 / std::max(p_s, 0.05f);
            } else {
                direction = lobe_around(n);
                factor = hit->base_color * (1 - hit->metallic) / std::max(1 - p_t - p_s, 0.05f);
            }
        }
        sample.radiance +=
            throughput * (direct + image_light(*hit, n, view, around) * contact_light(scene, point, n, hit->caster));
        throughput = glm::clamp(throughput * factor, 0.0f, max_throughput);
        if (k >= 2) {
            const float p = std::clamp(std::max({throughput.x, throughput.y, throughput.z}), 0.08f, 0.95f);
            if (next_random(random) > p) break;
            throughput /= p;
        }
        ray = {point + direction * t_min, direction};
        if (refracts) sides = Sides::Both;
        through_glass = through_glass && refracts;
        hit = closest_hit(scene, ray, infinity, sides);
        if (!hit) {
            // The raster path's glass shows the studio at its full weight.
            if (through_glass) sample.radiance += throughput * studio(direction, roughness, around);
            break;
        }
        if (k + 1 == max_bounces) break;
    }
    return sample;
}

} // namespace corvane::path_tracer
