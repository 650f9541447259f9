// The one bind group of the post-process stages.
#extension GL_EXT_samplerless_texture_functions : require

#include "records.glsl"

struct PostData {
    vec2 source_texel_size;
    vec2 direction;
    vec4 settings;    // exposure stops, bloom threshold, bloom intensity, bloom radius
    vec4 grading;     // ambient occlusion, vignette, saturation, contrast
    vec4 raster;      // output region origin, complete raster size
    vec4 depth;       // near, far, focus distance, focus range
    vec4 lens;        // blur radius, depth of field on, pixel size, 0
    vec4 effects;     // hue, brightness, chromatic aberration, grain
    vec4 camera;      // focal scale, aspect
    vec4 reflection;  // on, intensity, maximum distance, thickness
    vec4 quality;     // temporal on, feedback, history valid, global illumination on
    vec4 global_illumination; // intensity, radius, samples
    vec4 camera_position;
    vec4 camera_right;
    vec4 camera_down;
    vec4 camera_forward;
    vec4 previous_camera_position;
    vec4 previous_camera_right;
    vec4 previous_camera_down;
    vec4 previous_camera_forward;
    vec4 previous_projection;
    vec4 volumetric;        // on, density, intensity, anisotropy
    vec4 volumetric_limits; // maximum distance, lights considered
};

layout(set = 0, binding = 0) uniform texture2D source_texture;
layout(set = 0, binding = 1) uniform texture2D bloom_texture;
layout(set = 0, binding = 2) uniform sampler post_sampler;
layout(std140, set = 0, binding = 3) readonly buffer PostBlock { PostData post; };
layout(set = 0, binding = 4) uniform texture2D depth_texture;
layout(set = 0, binding = 5) uniform texture2D surface_texture;
layout(set = 0, binding = 6) uniform texture2D history_texture;
layout(set = 0, binding = 7) uniform texture2D history_surface_texture;
layout(set = 0, binding = 8) uniform texture2D history_depth_texture;
layout(std430, set = 0, binding = 9) readonly buffer LightBlock { Light lights[]; };
layout(std140, set = 0, binding = 10) readonly buffer FrameBlock { FrameData frame; };

layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 out_color;

float saturate(float x) { return clamp(x, 0.0, 1.0); }

vec4 source_sample(vec2 at) { return texture(sampler2D(source_texture, post_sampler), clamp(at, 0.0, 1.0)); }
