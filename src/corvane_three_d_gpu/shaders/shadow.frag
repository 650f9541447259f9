layout(location = 0) in float opacity;
layout(location = 0) out vec4 stored_opacity;

void main() { stored_opacity = vec4(opacity, 0.0, 0.0, 0.0); }
