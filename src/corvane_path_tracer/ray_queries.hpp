#pragma once

#include "corvane_path_tracer/path_scene.hpp"

#include <cstdint>
#include <optional>

// Rays through the scene, the light that reaches a surface, and one camera path through up to sixteen bounces.

namespace corvane::path_tracer {

struct Ray {
    glm::vec3 origin{0.0f};
    /// Unit length.
    glm::vec3 direction{0, 0, -1};
};

/// The closest surface along a ray, with its material interpolated, its textures sampled and its colours in linear
/// light.
struct PathHit {
    float t = 0;
    glm::vec3 normal{0, 0, 1};
    glm::vec3 base_color{0.0f};
    float alpha = 1;
    float metallic = 0;
    float roughness = 0;
    glm::vec3 emission{0.0f};
    float emission_strength = 0;
    float reflectivity = 0;
    float transmission = 0;
    float index_of_refraction = 1;
    /// What the surface holds back of a light: its alpha, less the share that glass lets through.
    float cast_opacity = 1;
    /// How much of the light from around reaches the surface, as its occlusion map says: 0 to 1.
    float occlusion = 1;
    float clearcoat = 0;
    float clearcoat_roughness = 0;
    float iridescence = 0;
    float iridescence_thickness = 0;
    /// Linear.
    glm::vec3 rim_color{0.0f};
    float rim_strength = 0;
    /// The shadow caster the surface belongs to, which does not shade itself; negative for none.
    float caster = -1;
    bool lit = true;
    /// Where the material's textures were sampled.
    glm::vec2 uv{0.0f};
};

/// xorshift64*; the state is never 0. A multiple of 2^-24 in [0, 1).
float next_random(std::uint64_t& state);

/// Which faces a ray meets. `Shown`: a single-sided triangle only from its front, as the raster shows it to the
/// camera; `Both`: every face, as shadows are cast and as a ray that travels inside a closed surface meets it.
enum class Sides { Shown, Both };

/// Hits closer than 0.002 are ignored, so that a ray leaving a surface does not find it again.
std::optional<PathHit> closest_hit(const PathScene& scene, const Ray& ray, float t_max, Sides sides = Sides::Both);
/// The same by testing every triangle, for checking the hierarchy.
std::optional<PathHit> closest_hit_without_hierarchy(const PathScene& scene, const Ray& ray, float t_max,
                                                     Sides sides = Sides::Both);

/// How much a light matters at a point, for choosing among lights; 0 when it cannot light it.
float light_weight(glm::vec3 point, glm::vec3 normal, const PathLight& light);

/// The light that reaches `point` from `light` and leaves towards `view`, through semi-transparent occluders.
glm::vec3 direct_light(const PathScene& scene, glm::vec3 point, glm::vec3 normal, glm::vec3 view,
                       const PathHit& surface, const PathLight& light, std::uint64_t& random);

struct PathSample {
    glm::vec3 radiance{0.0f};
    std::optional<PathHit> primary;
};

PathSample trace_path(const PathScene& scene, const Ray& camera_ray, int max_bounces, std::uint64_t& random);

} // namespace corvane::path_tracer
