#include "ui_frame.glsl"
#include "texture_instances.glsl"
#include "rounded_box.glsl"

layout(set = 1, binding = 0) uniform texture2D source_texture;
layout(set = 1, binding = 1) uniform sampler source_sampler;

layout(location = 0) in vec2 pixel;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec2 local;
layout(location = 3) flat in uint instance_index;
layout(location = 0) out vec4 color;

void main() {
    TextureInstance item = instances[instance_index];
    vec4 source = texture(sampler2D(source_texture, source_sampler), uv);
    if (outside_clip(pixel, item.clip)) discard;
    // A hard edge: the texture is cut to its rounded rectangle without antialiasing.
    vec2 half_size = (item.rect.zw - item.rect.xy) * 0.5;
    if (sd_rounded_box((local - 0.5) * half_size * 2.0, half_size, item.radii) > 0.0) discard;
    float alpha = source.a * item.tint.a * clamp(item.params.x, 0.0, 1.0);
    color = vec4(source.rgb * item.tint.rgb * alpha, alpha);
}
