#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstddef>

namespace corvane::three_d_gpu {

/// The camera, the viewport of the current target and the frame-wide switches of the surface shaders.
struct FrameUniform {
    glm::vec4 camera_position{0.0f};
    glm::vec4 camera_right{0.0f};
    glm::vec4 camera_down{0.0f};
    glm::vec4 camera_forward{0.0f};
    /// Focal scale, aspect, near, far.
    glm::vec4 projection{0.0f};
    /// Width and height of the complete raster, then the current target's origin inside it.
    glm::vec4 raster{0.0f};
    /// Target width and height, light count, whether any light is enabled.
    glm::vec4 target_meta{0.0f};
    /// Caster count, ray shadows available, ray bias, contact-shading strength.
    glm::vec4 shadow_meta{0.0f};
    /// Intensity, rotation in radians, soft shadows, authored environment bound.
    glm::vec4 environment{0.0f};
};

/// The settings of one post-process pass.
struct PostProcessUniform {
    glm::vec2 source_texel_size{0.0f};
    glm::vec2 direction{0.0f};
    glm::vec4 settings{0.0f};
    glm::vec4 grading{0.0f};
    glm::vec4 raster{0.0f};
    glm::vec4 depth{0.0f};
    glm::vec4 lens{0.0f};
    glm::vec4 effects{0.0f};
    glm::vec4 camera{0.0f};
    glm::vec4 reflection{0.0f};
    glm::vec4 quality{0.0f};
    glm::vec4 global_illumination{0.0f};
    glm::vec4 camera_position{0.0f};
    glm::vec4 camera_right{0.0f};
    glm::vec4 camera_down{0.0f};
    glm::vec4 camera_forward{0.0f};
    glm::vec4 previous_camera_position{0.0f};
    glm::vec4 previous_camera_right{0.0f};
    glm::vec4 previous_camera_down{0.0f};
    glm::vec4 previous_camera_forward{0.0f};
    glm::vec4 previous_projection{0.0f};
    glm::vec4 volumetric{0.0f};
    glm::vec4 volumetric_limits{0.0f};
};

static_assert(sizeof(FrameUniform) == 144);
static_assert(sizeof(PostProcessUniform) == 352 && offsetof(PostProcessUniform, settings) == 16);

} // namespace corvane::three_d_gpu
