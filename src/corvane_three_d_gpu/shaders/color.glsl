// Transfer functions and luminance.

float srgb_to_linear(float value) {
    return value <= 0.04045 ? value / 12.92 : pow((value + 0.055) / 1.055, 2.4);
}

vec3 srgb_to_linear(vec3 color) {
    return vec3(srgb_to_linear(color.r), srgb_to_linear(color.g), srgb_to_linear(color.b));
}

// Light colours may carry negative values; they count as black.
vec3 decode_light_color(vec3 color) { return srgb_to_linear(max(color, vec3(0.0))); }

float linear_to_srgb(float value) {
    float v = clamp(value, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * pow(v, 1.0 / 2.4) - 0.055;
}

vec3 display_encode(vec3 color) {
    return vec3(linear_to_srgb(color.r), linear_to_srgb(color.g), linear_to_srgb(color.b));
}

const vec3 luminance_weights = vec3(0.2126, 0.7152, 0.0722);

float luminance(vec3 color) { return dot(color, luminance_weights); }

// Compressed, so that bright outliers do not dominate comparisons.
float comparison_luma(vec3 color) {
    float l = luminance(color);
    return l / (1.0 + l);
}
