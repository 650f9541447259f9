// The opacity of the nearest occluder. A surface that holds back nothing, such as clear glass or a faded-out shape,
// leaves no mark, so that what lies behind it still casts its shadow.
layout(location = 0) in float opacity;
layout(location = 0) out vec4 stored_opacity;

void main() {
    if (opacity <= 0.0) discard;
    stored_opacity = vec4(opacity, 0.0, 0.0, 0.0);
}
