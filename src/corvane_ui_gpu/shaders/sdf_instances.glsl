// The instances of the signed-distance shader, one quad each.

struct Instance {
    vec4 rect;
    vec4 clip;
    vec4 fill;
    vec4 border_color;
    vec4 radii_or_uv;
    vec4 shadow_color;
    vec4 shadow;
    vec4 geometry;
    vec4 params;
};

layout(std430, set = 0, binding = 1) readonly buffer Instances {
    Instance instances[];
};

const uint KIND_LINE_SEGMENT = 4u;
const uint KIND_GLYPH = 5u;
const uint KIND_SATURATION_VALUE = 6u;
const uint KIND_HUE = 7u;
const uint KIND_ALPHA_RAMP = 8u;
const uint KIND_NESTED_CHECKER = 9u;
const uint KIND_GRADIENT_RAMP = 10u;

uint kind_of(Instance item) {
    return uint(item.params.x + 0.5);
}
