// One shadow-map layer, chosen by the instance index; the caster's alpha is the opacity it casts.
layout(std430, set = 0, binding = 0) readonly buffer MatrixBlock { mat4 shadow_matrices[]; };

layout(location = 0) in vec3 position;
layout(location = 2) in vec4 color;

layout(location = 0) out float opacity;

void main() {
    gl_Position = shadow_matrices[gl_InstanceIndex] * vec4(position, 1.0);
    opacity = clamp(color.a, 0.0, 1.0);
}
