// What the surface vertex hands on, interpolated.
layout(location = 0) in vec3 world_position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
layout(location = 3) flat in vec4 material;
layout(location = 4) flat in vec4 emissive;
layout(location = 5) in vec2 uv;
layout(location = 6) flat in vec4 shadow;
layout(location = 7) flat in vec4 optical;
layout(location = 8) in vec4 tangent;
layout(location = 9) flat in vec4 texture_flags;
layout(location = 10) flat in vec4 fresnel_color;
layout(location = 11) flat in vec4 stylized;
layout(location = 12) flat in vec4 advanced;
layout(location = 13) flat in vec4 absorption;
layout(location = 14) flat in vec4 subsurface_color;
