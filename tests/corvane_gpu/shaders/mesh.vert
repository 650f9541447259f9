layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texture_position;
layout(location = 0) out vec2 uv;

void main() {
    uv = texture_position;
    gl_Position = vec4(position, 1.0);
}
