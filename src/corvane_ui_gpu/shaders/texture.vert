#include "ui_frame.glsl"
#include "texture_instances.glsl"

layout(location = 0) out vec2 pixel;
layout(location = 1) out vec2 uv;
layout(location = 2) out vec2 local;
// The instance as flat values, so that the fragment stage reads nothing from the storage buffer.
layout(location = 3) flat out vec4 quad_rect;
layout(location = 4) flat out vec4 quad_clip;
layout(location = 5) flat out vec4 quad_tint;
layout(location = 6) flat out vec4 quad_radii;
layout(location = 7) flat out vec4 quad_params;

void main() {
    TextureInstance item = instances[gl_InstanceIndex];
    local = QUAD[gl_VertexIndex];
    pixel = mix(item.rect.xy, item.rect.zw, local);
    uv = mix(item.uv.xy, item.uv.zw, local);
    quad_rect = item.rect;
    quad_clip = item.clip;
    quad_tint = item.tint;
    quad_radii = item.radii;
    quad_params = item.params;
    gl_Position = clip_position(pixel);
}
