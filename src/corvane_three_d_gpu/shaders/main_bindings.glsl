// Group 0: the frame; group 1: the textures of one draw batch; group 2: the opaque scene behind glass.
#extension GL_EXT_samplerless_texture_functions : require

#include "records.glsl"

layout(std140, set = 0, binding = 0) readonly buffer FrameBlock { FrameData frame; };
layout(std430, set = 0, binding = 1) readonly buffer LightBlock { Light lights[]; };
layout(std430, set = 0, binding = 2) readonly buffer CasterBlock { ShadowCaster shadow_casters[]; };
layout(std430, set = 0, binding = 3) readonly buffer TriangleBlock { ShadowTriangle shadow_triangles[]; };
layout(std430, set = 0, binding = 4) readonly buffer MatrixBlock { mat4 shadow_matrices[]; };
layout(set = 0, binding = 5) uniform texture2DArray shadow_maps;
layout(set = 0, binding = 6) uniform samplerShadow shadow_sampler;
layout(set = 0, binding = 7) uniform texture2DArray shadow_opacity_maps;
// The casters binned by where they reach: (first, count) of each cell, x fastest, then the casters they name.
layout(std430, set = 0, binding = 8) readonly buffer ContactBlock {
    vec4 contact_origin;
    vec4 contact_cell_size;
    uvec4 contact_cells;
    uint contact_data[];
};

layout(set = 1, binding = 0) uniform texture2D surface_texture;
layout(set = 1, binding = 1) uniform sampler surface_sampler;
layout(set = 1, binding = 2) uniform texture2D base_color_texture;
layout(set = 1, binding = 3) uniform texture2D metallic_roughness_texture;
layout(set = 1, binding = 4) uniform texture2D normal_texture;
layout(set = 1, binding = 5) uniform texture2D emissive_texture;
layout(set = 1, binding = 6) uniform texture2D occlusion_texture;
layout(set = 1, binding = 7) uniform texture2D environment_texture;
layout(set = 1, binding = 8) uniform texture2D environment_irradiance_texture;
layout(set = 1, binding = 9) uniform texture2D integrated_brdf_texture;
layout(set = 1, binding = 10) uniform texture2D matcap_texture;
// Each material texture's sampler, wrapped as its material asks.
layout(set = 1, binding = 11) uniform sampler base_color_sampler;
layout(set = 1, binding = 12) uniform sampler metallic_roughness_sampler;
layout(set = 1, binding = 13) uniform sampler normal_sampler;
layout(set = 1, binding = 14) uniform sampler emissive_sampler;
layout(set = 1, binding = 15) uniform sampler occlusion_sampler;

layout(set = 2, binding = 0) uniform texture2D scene_color_texture;
layout(set = 2, binding = 1) uniform sampler scene_color_sampler;
layout(set = 2, binding = 2) uniform texture2D scene_depth_texture;
