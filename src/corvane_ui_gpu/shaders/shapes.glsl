// The signed distances of the solid shapes: negative inside, zero on the edge.

float sd_ellipse(vec2 p, vec2 half_size) {
    vec2 s = max(half_size, vec2(0.0001));
    return (length(p / s) - 1.0) * min(s.x, s.y);
}

// The round ends are on the shorter sides.
float sd_capsule(vec2 p, vec2 half_size) {
    float ex = max(half_size.x - half_size.y, 0.0);
    float ey = max(half_size.y - half_size.x, 0.0);
    float horizontal = length(p - vec2(clamp(p.x, -ex, ex), 0.0)) - half_size.y;
    float vertical = length(p - vec2(0.0, clamp(p.y, -ey, ey))) - half_size.x;
    return mix(vertical, horizontal, step(half_size.y, half_size.x));
}

// In absolute pixels, between the two ends in `ends`.
float sd_segment(vec2 pixel, vec4 ends, float line_width) {
    vec2 seg = ends.zw - ends.xy;
    vec2 rel = pixel - ends.xy;
    float den = max(dot(seg, seg), 0.0001);
    vec2 nearest = ends.xy + seg * clamp(dot(rel, seg) / den, 0.0, 1.0);
    return length(pixel - nearest) - line_width * 0.5;
}

// Every kind is evaluated and one is picked, so that no branch comes between the distance and its derivative.
float shape_distance(uint kind, vec2 point, vec2 pixel, vec2 half_size, vec4 radii, vec4 geometry, float line_width) {
    float distances[5] = float[5](sd_box(point, half_size), sd_rounded_box(point, half_size, radii),
                                  sd_ellipse(point, half_size), sd_capsule(point, half_size),
                                  sd_segment(pixel, geometry, line_width));
    return distances[min(kind, 4u)];
}
