// What both UI shaders share: the frame's size, the quad, and the clip.

layout(set = 0, binding = 0) uniform Frame {
    vec2 viewport;
    // Physical pixels per logical pixel of the target.
    float device_pixels;
    float padding;
} frame;

// Two triangles that cover the unit square.
const vec2 QUAD[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(0.0, 1.0), vec2(0.0, 1.0), vec2(1.0, 0.0),
                             vec2(1.0, 1.0));

// UI pixels have y downwards; clip space has it upwards.
vec4 clip_position(vec2 pixel) {
    return vec4(pixel.x / frame.viewport.x * 2.0 - 1.0, 1.0 - pixel.y / frame.viewport.y * 2.0, 0.0, 1.0);
}

// An inverted clip hides everything.
bool outside_clip(vec2 pixel, vec4 clip) {
    return pixel.x < clip.x || pixel.y < clip.y || pixel.x > clip.z || pixel.y > clip.w;
}
