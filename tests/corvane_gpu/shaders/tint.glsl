layout(set = 0, binding = 0) uniform Tint {
    vec4 tint;
};
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 color;
