// The signed distance of a box and of a rounded box around the origin, for UI pixels.

float sd_box(vec2 p, vec2 half_size) {
    vec2 q = abs(p) - half_size;
    return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0);
}

// Radii run top-left, top-right, bottom-right, bottom-left.
float corner_radius(vec2 p, vec4 radii) {
    if (p.y < 0.0) return p.x >= 0.0 ? radii.y : radii.x;
    return p.x >= 0.0 ? radii.z : radii.w;
}

float sd_rounded_box(vec2 p, vec2 half_size, vec4 radii) {
    float r = clamp(corner_radius(p, radii), 0.0, min(half_size.x, half_size.y));
    return sd_box(p, half_size - r) - r;
}
