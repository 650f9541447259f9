// Hue, saturation, contrast, vignette, brightness and grain on the tone-mapped colour.
vec3 rotate_hue(vec3 c, float angle) {
    const vec3 k = vec3(0.57735026919);
    vec3 turned = c * cos(angle) + cross(k, c) * sin(angle) + k * dot(k, c) * (1.0 - cos(angle));
    return max(turned, 0.0);
}

// The colour arrives premultiplied by the 3D layer's coverage, so the terms that add light are weighted by it too:
// where nothing 3D covers the 2D image they add nothing, and a fully covered pixel is graded as it is.
vec3 grade(vec3 color, float coverage, vec2 output_pixel, vec2 global_pixel) {
    color = rotate_hue(color, post.effects.x);
    color = mix(vec3(luminance(color)), color, post.grading.z);
    color = (color - 0.5 * coverage) * post.grading.w + 0.5 * coverage;
    vec2 g = (post.raster.xy + output_pixel + 0.5) / max(post.raster.zw, vec2(1.0));
    vec2 c = g * (1.0 - g);
    color *= mix(1.0, pow(max(16.0 * c.x * c.y, 0.0), 0.22), post.grading.y);
    color += post.effects.y * coverage;
    color += hash(global_pixel + 0.5) * post.effects.w * coverage;
    return color;
}
