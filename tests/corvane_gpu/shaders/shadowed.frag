layout(set = 0, binding = 0) uniform sampler2DArrayShadow shadow_maps;
layout(set = 0, binding = 1) readonly buffer Depths {
    float depths[];
};
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 color;

float lit(int layer, int depth) {
    return texture(shadow_maps, vec4(uv, layer, depths[depth]));
}

void main() {
    color = vec4(lit(1, 0), lit(1, 1), lit(0, 0), 1.0);
}
