// The material of one shaded point, after textures, shading model and specular anti-aliasing.
struct Surface {
    vec3 n;
    vec3 v;
    vec3 base;
    vec3 f0;
    vec3 tint;
    float n_dot_v;
    float metallic;
    float roughness;
    float specular_weight;
    float clearcoat;
    float clearcoat_roughness;
    float transmission;
    float subsurface;
};

const int model_physical = 0;
const int model_lambert = 1;
const int model_phong = 2;
const int model_toon = 3;
