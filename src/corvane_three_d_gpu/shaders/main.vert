// The surface vertex: world position to the pixels of the current target; everything else passes through.
#include "main_bindings.glsl"
#include "tile_mapping.glsl"

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
layout(location = 3) in vec4 material;
layout(location = 4) in vec4 emissive;
layout(location = 5) in vec2 uv;
layout(location = 6) in vec4 shadow;
layout(location = 7) in vec4 optical;
layout(location = 8) in vec4 tangent;
layout(location = 9) in vec4 texture_flags;
layout(location = 10) in vec4 fresnel_color;
layout(location = 11) in vec4 stylized;
layout(location = 12) in vec4 advanced;
layout(location = 13) in vec4 absorption;
layout(location = 14) in vec4 subsurface_color;

layout(location = 0) out vec3 out_world_position;
layout(location = 1) out vec3 out_normal;
layout(location = 2) out vec4 out_color;
layout(location = 3) flat out vec4 out_material;
layout(location = 4) flat out vec4 out_emissive;
layout(location = 5) out vec2 out_uv;
layout(location = 6) flat out vec4 out_shadow;
layout(location = 7) flat out vec4 out_optical;
layout(location = 8) out vec4 out_tangent;
layout(location = 9) flat out vec4 out_texture_flags;
layout(location = 10) flat out vec4 out_fresnel_color;
layout(location = 11) flat out vec4 out_stylized;
layout(location = 12) flat out vec4 out_advanced;
layout(location = 13) flat out vec4 out_absorption;
layout(location = 14) flat out vec4 out_subsurface_color;

void main() {
    gl_Position = project_to_target(position, frame);
    out_world_position = position;
    out_normal = normal;
    out_color = color;
    out_material = material;
    out_emissive = emissive;
    out_uv = uv;
    out_shadow = shadow;
    out_optical = optical;
    out_tangent = tangent;
    out_texture_flags = texture_flags;
    out_fresnel_color = fresnel_color;
    out_stylized = stylized;
    out_advanced = advanced;
    out_absorption = absorption;
    out_subsurface_color = subsurface_color;
}
