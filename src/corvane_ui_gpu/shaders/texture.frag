#include "ui_frame.glsl"
#include "rounded_box.glsl"

layout(set = 1, binding = 0) uniform texture2D source_texture;
layout(set = 1, binding = 1) uniform sampler source_sampler;

layout(location = 0) in vec2 pixel;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec2 local;
layout(location = 3) flat in vec4 quad_rect;
layout(location = 4) flat in vec4 quad_clip;
layout(location = 5) flat in vec4 quad_tint;
layout(location = 6) flat in vec4 quad_radii;
layout(location = 7) flat in vec4 quad_params;
layout(location = 0) out vec4 color;

void main() {
    vec4 source = texture(sampler2D(source_texture, source_sampler), uv);
    if (outside_clip(pixel, quad_clip)) discard;
    // A hard edge: the texture is cut to its rounded rectangle without antialiasing.
    vec2 half_size = (quad_rect.zw - quad_rect.xy) * 0.5;
    if (sd_rounded_box((local - 0.5) * half_size * 2.0, half_size, quad_radii) > 0.0) discard;
    float alpha = source.a * quad_tint.a * clamp(quad_params.x, 0.0, 1.0);
    color = vec4(source.rgb * quad_tint.rgb * alpha, alpha);
}
