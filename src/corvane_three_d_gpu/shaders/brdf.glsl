// GGX distribution, Smith-Schlick geometry, Schlick Fresnel and Burley diffuse. Denominators have floors.
const float pi = 3.14159265358979;

float saturate(float x) { return clamp(x, 0.0, 1.0); }

float ggx_distribution(float n_dot_h, float roughness) {
    float alpha = roughness * roughness;
    float a2 = alpha * alpha;
    float denominator = n_dot_h * n_dot_h * (a2 - 1.0) + 1.0;
    return a2 / max(pi * denominator * denominator, 0.000001);
}

float smith_g1(float x, float k) { return x / max(x * (1.0 - k) + k, 0.000001); }

float smith_geometry(float n_dot_v, float n_dot_l, float roughness) {
    float k = (roughness + 1.0) * (roughness + 1.0) / 8.0;
    return smith_g1(max(n_dot_v, 0.0), k) * smith_g1(max(n_dot_l, 0.0), k);
}

vec3 schlick_fresnel(float cosine, vec3 f0) { return f0 + (1.0 - f0) * pow(1.0 - saturate(cosine), 5.0); }
float schlick_fresnel(float cosine, float f0) { return f0 + (1.0 - f0) * pow(1.0 - saturate(cosine), 5.0); }

// Burley's retro-reflection factors for the light and view sides. A cosine rounded a hair above 1, as where the view
// runs along the normal, would raise a negative number to a power: that is undefined and gives NaN, so it is clamped.
float burley_scatter(float n_dot_l, float n_dot_v, float l_dot_h, float roughness) {
    float fd90 = 0.5 + 2.0 * roughness * l_dot_h * l_dot_h;
    float light_scatter = 1.0 + (fd90 - 1.0) * pow(saturate(1.0 - n_dot_l), 5.0);
    float view_scatter = 1.0 + (fd90 - 1.0) * pow(saturate(1.0 - n_dot_v), 5.0);
    return light_scatter * view_scatter;
}
