// The instances of the texture shader, one quad each.

struct TextureInstance {
    vec4 rect;
    vec4 clip;
    vec4 uv;
    vec4 tint;
    vec4 radii;
    vec4 params;
};

layout(std430, set = 0, binding = 1) readonly buffer Instances {
    TextureInstance instances[];
};
