// Colour arithmetic. Results are premultiplied; inputs say whether they are.

vec4 over(vec4 front, vec4 back) {
    return front + back * (1.0 - front.a);
}

vec4 premultiplied(vec4 color) {
    return vec4(color.rgb * color.a, color.a);
}

float srgb_channel_to_linear(float c) {
    return c <= 0.04045 ? c / 12.92 : pow((c + 0.055) / 1.055, 2.4);
}

vec3 srgb_to_linear(vec3 c) {
    return vec3(srgb_channel_to_linear(c.r), srgb_channel_to_linear(c.g), srgb_channel_to_linear(c.b));
}

vec3 hsv_to_srgb(float hue, float s, float v) {
    vec3 phase = fract(vec3(hue) + vec3(0.0, 2.0 / 3.0, 1.0 / 3.0));
    vec3 tri = clamp(abs(phase * 6.0 - 3.0) - 1.0, 0.0, 1.0);
    return v * mix(vec3(1.0), tri, s);
}

// Six-pixel cells on the UI pixel grid, so that swatches side by side continue one pattern.
vec4 checkerboard(vec2 pixel) {
    ivec2 cell = ivec2(floor(pixel / 6.0));
    float grey = ((cell.x + cell.y) & 1) == 0 ? 0.125 : 0.055;
    return vec4(vec3(grey), 1.0);
}
