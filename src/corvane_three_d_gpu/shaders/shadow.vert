// One shadow-map layer, chosen by the instance index. What the caster holds back of the light is its alpha, less
// the share that glass lets through.
layout(std430, set = 0, binding = 0) readonly buffer MatrixBlock { mat4 shadow_matrices[]; };

layout(location = 0) in vec3 position;
layout(location = 2) in vec4 color;
layout(location = 3) in vec4 material;
layout(location = 7) in vec4 optical;
layout(location = 11) in vec4 stylized;

layout(location = 0) out float opacity;

void main() {
    gl_Position = shadow_matrices[gl_InstanceIndex] * vec4(position, 1.0);
    // Lambert, Phong and toon surfaces are never metallic.
    float metallic = int(round(stylized.w)) == 0 ? clamp(material.x, 0.0, 1.0) : 0.0;
    float transmission = clamp(optical.y, 0.0, 1.0) * (1.0 - metallic);
    opacity = clamp(color.a, 0.0, 1.0) * (1.0 - transmission);
}
