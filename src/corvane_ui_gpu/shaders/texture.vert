#include "ui_frame.glsl"
#include "texture_instances.glsl"

layout(location = 0) out vec2 pixel;
layout(location = 1) out vec2 uv;
layout(location = 2) out vec2 local;
layout(location = 3) flat out uint instance_index;

void main() {
    TextureInstance item = instances[gl_InstanceIndex];
    local = QUAD[gl_VertexIndex];
    pixel = mix(item.rect.xy, item.rect.zw, local);
    uv = mix(item.uv.xy, item.uv.zw, local);
    instance_index = gl_InstanceIndex;
    gl_Position = clip_position(pixel);
}
