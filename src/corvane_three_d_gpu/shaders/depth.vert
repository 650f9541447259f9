// The opaque scene's single-sample depth, for the screen-space effects and the glass pass.
#include "main_bindings.glsl"
#include "tile_mapping.glsl"

layout(location = 0) in vec3 position;

void main() { gl_Position = project_to_target(position, frame); }
