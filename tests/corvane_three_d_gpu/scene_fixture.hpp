#pragma once

#include "corvane_three_d/surface_attributes.hpp"
#include "corvane_three_d/three_d_frame.hpp"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include <array>

namespace corvane::three_d_gpu::test {

struct QuadLook {
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    float roughness = 0.5f;
    bool lit = true;
    float transmission = 0;
    float thickness = 10;
    glm::vec4 emissive{0.0f};
    /// Its index in the frame's shadow casters; none when negative.
    float caster = -1;
    /// Wound and turned to show its face to −z, away from the camera.
    bool faces_away = false;
    bool double_sided = true;
};

/// Frames filled by hand: quads facing a camera that looks along −z from z = 400, over a 200 × 100 canvas.
struct SceneBuilder {
    three_d::ThreeDFrame frame;

    SceneBuilder() {
        frame.camera = {.position = {0, 0, 400}, .target = {0, 0, 0}, .near = 1, .far = 5000, .enabled = true};
        frame.frame_size = {200, 100};
        frame.generation = 1;
        frame.render_settings.bloom_enabled = false;
        frame.render_settings.ambient_occlusion = 0;
    }

    /// A square of half-side `half` around (x, y) at depth z, wound counter-clockwise as the camera sees it.
    void quad(glm::vec3 centre, float half_width, float half_height, const QuadLook& look) {
        const auto first = static_cast<std::uint32_t>(frame.vertices.size());
        const auto first_index = static_cast<std::uint32_t>(frame.indices.size());
        const std::array<glm::vec2, 4> corners{glm::vec2{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2 corner : corners) {
            three_d::VertexInput vertex;
            vertex.position = centre + glm::vec3(corner.x * half_width, corner.y * half_height, 0);
            vertex.normal = {0, 0, look.faces_away ? -1.0f : 1.0f};
            vertex.color = look.color;
            vertex.material = {0, look.roughness, look.lit ? 1.0f : 0.0f, 0};
            vertex.emissive = look.emissive;
            vertex.uv = corner * 0.5f + 0.5f;
            vertex.shadow = {look.caster, 0, 0, 0};
            vertex.optical = {0.5f, look.transmission, 1.5f, look.thickness};
            vertex.absorption = {1, 1, 1, 1};
            frame.vertices.push_back(vertex);
        }
        const std::array<std::uint32_t, 6> towards{0, 3, 2, 0, 2, 1};
        const std::array<std::uint32_t, 6> away{0, 2, 3, 0, 1, 2};
        for (const std::uint32_t i : look.faces_away ? away : towards) frame.indices.push_back(first + i);
        frame.draw_batches.push_back({.first_index = first_index,
                                      .index_count = 6,
                                      .transmission = look.transmission,
                                      .double_sided = look.double_sided});
    }

    /// Registers the last quad's two triangles as a ray-traced shadow caster.
    void cast_last_quad() {
        const auto first = static_cast<std::uint32_t>(frame.shadow_triangles.size());
        const std::size_t base = frame.vertices.size() - 4;
        const auto corner = [&](std::size_t i) {
            const three_d::VertexInput& v = frame.vertices[base + i];
            return glm::vec4(v.position, three_d::cast_opacity(v));
        };
        frame.shadow_triangles.push_back({corner(0), corner(3), corner(2)});
        frame.shadow_triangles.push_back({corner(0), corner(2), corner(1)});
        const glm::vec3 centre = (frame.vertices[base].position + frame.vertices[base + 2].position) * 0.5f;
        const float radius = glm::length(frame.vertices[base].position - centre) * 1.01f;
        frame.shadow_casters.push_back({glm::vec4(centre, radius), glm::uvec4(first, 2, 0, 0)});
    }

    /// A white directional light travelling along `direction`, with its shadow mapped onto layer 0, traced, or none.
    void directional_light(glm::vec3 direction, float shadow) {
        three_d::Light light;
        light.kind_enabled_intensity_range = {3, 1, 1300, 1000};
        light.color = {1, 1, 1, 0};
        light.direction_angles = glm::vec4(direction, 0);
        light.shadow = {shadow, 1024, 0.002f, 0.5f};
        frame.lights.push_back(light);
        if (shadow < 0) return;
        const glm::vec3 centre(0, 0, 50);
        const glm::vec3 eye = centre - glm::normalize(direction) * 500.0f;
        const glm::mat4 view = glm::lookAtRH(eye, centre, glm::vec3(0, 1, 0));
        frame.shadow_matrices.push_back({glm::orthoRH_ZO(-250.0f, 250.0f, -250.0f, 250.0f, 1.0f, 1000.0f) * view});
        frame.shadow_layer_resolutions.push_back(1024);
    }
};

} // namespace corvane::three_d_gpu::test
