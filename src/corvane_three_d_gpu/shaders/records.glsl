// The records that the frame builder and the pass chain hand to the 3D shaders, 16-byte vectors throughout.

struct FrameData {
    vec4 camera_position;
    vec4 camera_right;
    vec4 camera_down;
    vec4 camera_forward;
    vec4 projection;  // focal scale, aspect, near, far
    vec4 raster;      // raster width and height, target origin x and y
    vec4 target_meta; // target width and height, light count, any light enabled
    vec4 shadow_meta; // caster count, ray shadows available, ray bias, contact strength
    vec4 environment; // intensity, rotation, soft shadows, authored environment bound
};

struct Light {
    vec4 kind_enabled_intensity_range;
    vec4 color;
    vec4 position;
    vec4 direction_angles;
    vec4 shadow;
    vec4 area;
};

struct ShadowCaster {
    vec4 center_radius;
    uvec4 triangle_range;
};

struct ShadowTriangle {
    vec4 a;
    vec4 b;
    vec4 c;
};

const float kind_ambient = 0.0;
const float kind_point = 1.0;
const float kind_spot = 2.0;
const float kind_directional = 3.0;
const float kind_area = 5.0;

bool is_kind(float value, float kind) { return value > kind - 0.5 && value < kind + 0.5; }
bool is_set(float flag) { return flag > 0.5; }
