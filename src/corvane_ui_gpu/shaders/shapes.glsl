// The signed distances of the solid shapes: negative inside, zero on the edge.

float sd_ellipse(vec2 p, vec2 half_size) {
    vec2 s = max(half_size, vec2(0.0001));
    return (length(p / s) - 1.0) * min(s.x, s.y);
}

// The round ends are on the shorter sides.
float sd_capsule(vec2 p, vec2 half_size) {
    if (half_size.x >= half_size.y) {
        float e = max(half_size.x - half_size.y, 0.0);
        return length(p - vec2(clamp(p.x, -e, e), 0.0)) - half_size.y;
    }
    float e = max(half_size.y - half_size.x, 0.0);
    return length(p - vec2(0.0, clamp(p.y, -e, e))) - half_size.x;
}

// In absolute pixels, between the two ends in `ends`.
float sd_segment(vec2 pixel, vec4 ends, float line_width) {
    vec2 seg = ends.zw - ends.xy;
    vec2 rel = pixel - ends.xy;
    float den = max(dot(seg, seg), 0.0001);
    vec2 nearest = ends.xy + seg * clamp(dot(rel, seg) / den, 0.0, 1.0);
    return length(pixel - nearest) - line_width * 0.5;
}

float shape_distance(uint kind, vec2 point, vec2 pixel, vec2 half_size, vec4 radii, vec4 geometry, float line_width) {
    if (kind == 0u) return sd_box(point, half_size);
    if (kind == 1u) return sd_rounded_box(point, half_size, radii);
    if (kind == 2u) return sd_ellipse(point, half_size);
    if (kind == 3u) return sd_capsule(point, half_size);
    return sd_segment(pixel, geometry, line_width);
}
