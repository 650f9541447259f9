// The signed distance of a box and of a rounded box around the origin, for UI pixels.

float sd_box(vec2 p, vec2 half_size) {
    vec2 q = abs(p) - half_size;
    return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0);
}

// Radii run top-left, top-right, bottom-right, bottom-left. Without branches, as every distance here: a software
// device leaves values that pass through a branch undefined in the pixels that only serve derivatives.
float corner_radius(vec2 p, vec4 radii) {
    float right = step(0.0, p.x);
    return mix(mix(radii.x, radii.y, right), mix(radii.w, radii.z, right), step(0.0, p.y));
}

float sd_rounded_box(vec2 p, vec2 half_size, vec4 radii) {
    float r = clamp(corner_radius(p, radii), 0.0, min(half_size.x, half_size.y));
    return sd_box(p, half_size - r) - r;
}
