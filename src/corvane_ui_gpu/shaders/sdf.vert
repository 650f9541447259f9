#include "ui_frame.glsl"
#include "sdf_instances.glsl"

layout(location = 0) out vec2 pixel;
layout(location = 1) out vec2 local;
// The whole instance as flat values, so that no pixel reads storage: a software device spends more time on that
// read than on the rest of the shading, and reads nothing into the pixels that only serve derivatives.
layout(location = 2) flat out vec4 shape_rect;
layout(location = 3) flat out vec4 shape_radii_or_uv;
layout(location = 4) flat out vec4 shape_geometry;
layout(location = 5) flat out vec4 shape_params;
layout(location = 6) flat out vec4 shape_fill;
layout(location = 7) flat out vec4 shape_border_color;
layout(location = 8) flat out vec4 shape_clip;
layout(location = 9) flat out vec4 shape_shadow_color;
layout(location = 10) flat out vec4 shape_shadow;

// How far a segment's soft edge reaches past its stroke: the width over which coverage fades, one pixel or
// somewhat more along a diagonal.
const float SEGMENT_EDGE_REACH = 1.5;

void main() {
    Instance item = instances[gl_InstanceIndex];
    vec2 draw_min = item.rect.xy;
    vec2 draw_max = item.rect.zw;
    // Only shapes cast shadows, and the quad must reach as far as the shadow does.
    if (kind_of(item) < KIND_GLYPH && item.shadow_color.a > 0.0) {
        float extent = max(item.shadow.z + item.shadow.w, 0.0) * 2.0;
        draw_min += min(item.shadow.xy, vec2(0.0)) - extent;
        draw_max += max(item.shadow.xy, vec2(0.0)) + extent;
    }
    // A segment's soft edge fades out a pixel past its stroke, beyond the rectangle around the stroke: cut off
    // there, the sides of a nearly level or upright segment would be hard, and a curve of such segments stepped.
    if (kind_of(item) == KIND_LINE_SEGMENT) {
        draw_min -= vec2(SEGMENT_EDGE_REACH);
        draw_max += vec2(SEGMENT_EDGE_REACH);
    }
    local = QUAD[gl_VertexIndex];
    pixel = mix(draw_min, draw_max, local);
    shape_rect = item.rect;
    shape_radii_or_uv = item.radii_or_uv;
    shape_geometry = item.geometry;
    shape_params = item.params;
    shape_fill = item.fill;
    shape_border_color = item.border_color;
    shape_clip = item.clip;
    shape_shadow_color = item.shadow_color;
    shape_shadow = item.shadow;
    gl_Position = clip_position(pixel);
}
