// The fragment stage of the signed-distance instances, built five times over: for plain shapes (no defines), for
// shapes with shadows (SDF_SHADOWS), for glyphs (SDF_GLYPH), for pickers and ramps (SDF_FIELD) and for the nested
// checker (SDF_CHECKER). A software device runs every branch of a shader for every pixel, so what most pixels never
// need is left out of their variant.

#include "ui_frame.glsl"
#include "sdf_instances.glsl"
#include "colors.glsl"
#include "rounded_box.glsl"
#include "shapes.glsl"

layout(set = 0, binding = 2) uniform texture2D glyph_atlas;
layout(set = 0, binding = 3) uniform sampler glyph_sampler;

layout(location = 0) in vec2 pixel;
layout(location = 1) in vec2 local;
layout(location = 2) flat in vec4 shape_rect;
layout(location = 3) flat in vec4 shape_radii_or_uv;
layout(location = 4) flat in vec4 shape_geometry;
layout(location = 5) flat in vec4 shape_params;
layout(location = 6) flat in vec4 shape_fill;
layout(location = 7) flat in vec4 shape_border_color;
layout(location = 8) flat in vec4 shape_clip;
layout(location = 9) flat in vec4 shape_shadow_color;
layout(location = 10) flat in vec4 shape_shadow;
layout(location = 0) out vec4 color;

#if defined(SDF_GLYPH)
// The distance field has its edge at 0.5; its top colour is `fill` and its bottom colour `border_color`. The field
// is sampled at four points of the pixel, so that strokes thinner than a pixel fade instead of breaking up.
vec4 glyph(vec2 uv, vec2 uv_dx, vec2 uv_dy, float smoothing) {
    const vec2 spots[4] = vec2[4](vec2(-0.125, -0.375), vec2(0.375, -0.125), vec2(0.125, 0.375), vec2(-0.375, 0.125));
    float alpha = 0.0;
    for (int spot = 0; spot < 4; ++spot) {
        vec2 at = uv + uv_dx * spots[spot].x + uv_dy * spots[spot].y;
        float distance = textureLod(sampler2D(glyph_atlas, glyph_sampler), at, 0.0).r;
        alpha += smoothstep(0.5 - smoothing, 0.5 + smoothing, distance);
    }
    return premultiplied(mix(shape_fill, shape_border_color, local.y)) * (alpha * 0.25);
}

#elif defined(SDF_CHECKER)
// A checker of two colours whose cells hold a finer checker, 12 by 12, that steps along from row to row. It is
// shaded at the centre of the pixel itself, not at a point interpolated over the quad, so that a checker cut into
// pieces draws every pixel as the whole one does, even where a cell's edge meets a pixel's centre.
vec2 pixel_centre() { return gl_FragCoord.xy / max(frame.device_pixels, 0.0001); }

vec4 nested_checker(vec2 at) {
    float size = max(shape_geometry.z, 0.0001);
    vec2 p = (at - shape_geometry.xy) / size;
    bool row_odd = fract(floor(p.y) * 0.5) >= 0.5;
    vec2 cell = floor(p);
    bool primary_even = fract((cell.x + cell.y) * 0.5) < 0.5;
    vec2 child = floor(fract(p) * 12.0);
    bool child_even = fract((child.x + child.y) * 0.5) < 0.5;
    bool child_on_top = row_odd ? child_even : !child_even;
    float primary_wave = primary_even ? 1.0 : -1.0;
    float child_wave = child_on_top ? -1.0 : 1.0;
    float t = clamp(0.5 + primary_wave * 0.32 + primary_wave * child_wave * 0.18, 0.0, 1.0);
    return premultiplied(mix(shape_fill, shape_radii_or_uv, t));
}

#elif !defined(SDF_FIELD)
// A box, rounded box, ellipse, capsule or segment at distance `d`, with its shadow below and its border inside the
// edge.
vec4 shape(uint kind, float d, float aa) {
    float coverage = 1.0 - smoothstep(-aa, aa, d);
    vec4 result = vec4(0.0);
#ifdef SDF_SHADOWS
    if (shape_shadow_color.a > 0.0) {
        vec2 center = (shape_rect.xy + shape_rect.zw) * 0.5;
        vec2 half_size = max((shape_rect.zw - shape_rect.xy) * 0.5, vec2(0.0001));
        vec2 shifted = pixel - shape_shadow.xy;
        float sd = shape_distance(kind, shifted - center, shifted, half_size + shape_shadow.w, shape_radii_or_uv,
                                  shape_geometry, shape_params.w);
        float blur = max(shape_shadow.z, 0.75);
        float sa = (1.0 - smoothstep(-blur, blur, sd)) * shape_shadow_color.a;
        // As on the web, nothing of the shadow shows through a shape without a fill: there it is a glow around it.
        if (shape_fill.a <= 0.0) sa *= 1.0 - coverage;
        result = vec4(shape_shadow_color.rgb * sa, sa);
    }
#endif
    result = over(premultiplied(vec4(shape_fill.rgb, shape_fill.a * coverage)), result);
    float border_width = shape_params.y;
    if (border_width > 0.0) {
        float band = (1.0 - smoothstep(border_width - aa, border_width + aa, abs(d))) * coverage;
        result = over(premultiplied(vec4(shape_border_color.rgb, shape_border_color.a * band)), result);
    }
    return result;
}

#endif

#ifdef SDF_FIELD
// The colour pickers and ramps.
vec4 field_kind(uint kind) {
    vec4 result = vec4(0.0);
    if (kind == KIND_SATURATION_VALUE) {
        result = vec4(srgb_to_linear(hsv_to_srgb(shape_geometry.x, local.x, 1.0 - local.y)), 1.0);
    } else if (kind == KIND_HUE) {
        result = vec4(srgb_to_linear(hsv_to_srgb(local.x, 1.0, 1.0)), 1.0);
    } else if (kind == KIND_ALPHA_RAMP) {
        result = over(vec4(shape_geometry.rgb * local.x, local.x), checkerboard(pixel));
    } else if (kind == KIND_GRADIENT_RAMP) {
        result = over(premultiplied(mix(shape_fill, shape_geometry, local.x)), checkerboard(pixel));
    }
    return result;
}

#endif

void main() {
    uint kind = uint(shape_params.x + 0.5);
    vec2 clip_point = pixel;

    // Derivatives first, while every pixel of the quad still runs the same code.
#if defined(SDF_GLYPH)
    vec2 uv = mix(shape_radii_or_uv.xy, shape_radii_or_uv.zw, local);
    vec2 uv_dx = dFdx(uv);
    vec2 uv_dy = dFdy(uv);
    // How much the field changes across half a pixel: it falls by 1/16 per texel of the atlas.
    vec2 texels = vec2(length(uv_dx), length(uv_dy)) * float(textureSize(sampler2D(glyph_atlas, glyph_sampler), 0).x);
    float smoothing = max((texels.x + texels.y) / 64.0, 1.0 / 255.0);
    vec4 result = glyph(uv, uv_dx, uv_dy, smoothing);
#elif defined(SDF_FIELD)
    vec4 result = field_kind(kind);
#elif defined(SDF_CHECKER)
    clip_point = pixel_centre();
    vec4 result = nested_checker(clip_point);
#else
    vec2 center = (shape_rect.xy + shape_rect.zw) * 0.5;
    vec2 half_size = max((shape_rect.zw - shape_rect.xy) * 0.5, vec2(0.0001));
    float d = shape_distance(kind, pixel - center, pixel, half_size, shape_radii_or_uv, shape_geometry,
                             shape_params.w);
    float d_width = fwidth(d);
    vec2 pixel_size = fwidth(pixel);
    float aa = kind == KIND_LINE_SEGMENT ? segment_edge_width(pixel, shape_geometry, shape_radii_or_uv, pixel_size) : d_width;
    vec4 result = shape(kind, d, max(aa, 0.0001));
#endif
    if (outside_clip(clip_point, shape_clip)) discard;
    color = result * shape_params.z;
}
