// The authored equirectangular environment with its prefiltered levels, and the studio used when there is none.

vec3 rotate_environment(vec3 d) {
    float angle = frame.environment.y;
    float c = cos(angle);
    float s = sin(angle);
    return normalize(vec3(d.x * c + d.z * s, d.y, -d.x * s + d.z * c));
}

vec2 environment_uv(vec3 direction) {
    vec3 d = rotate_environment(direction);
    return vec2(atan(d.z, d.x) / (2.0 * pi) + 0.5, acos(clamp(-d.y, -1.0, 1.0)) / pi);
}

// Bilinear from texel loads: wraps around the horizon, clamps at the poles.
vec3 equirect_bilinear(texture2D map, vec2 uv, int level) {
    ivec2 size = textureSize(map, level);
    vec2 position = uv * vec2(size) - 0.5;
    vec2 base = floor(position);
    vec2 f = position - base;
    int x0 = int(mod(base.x, float(size.x)));
    int x1 = (x0 + 1) % size.x;
    int y0 = clamp(int(base.y), 0, size.y - 1);
    int y1 = clamp(int(base.y) + 1, 0, size.y - 1);
    vec3 top = mix(texelFetch(map, ivec2(x0, y0), level).rgb, texelFetch(map, ivec2(x1, y0), level).rgb, f.x);
    vec3 bottom = mix(texelFetch(map, ivec2(x0, y1), level).rgb, texelFetch(map, ivec2(x1, y1), level).rgb, f.x);
    return mix(top, bottom, f.y);
}

vec3 authored_environment(vec3 direction, float roughness) {
    vec2 uv = environment_uv(direction);
    int last = textureQueryLevels(environment_texture) - 1;
    float level = roughness * roughness * float(last);
    int lower = int(floor(level));
    int upper = min(lower + 1, last);
    vec3 prefiltered = mix(equirect_bilinear(environment_texture, uv, lower),
                           equirect_bilinear(environment_texture, uv, upper), level - float(lower));
    return prefiltered * frame.environment.x;
}

vec3 authored_irradiance(vec3 direction) {
    return equirect_bilinear(environment_irradiance_texture, environment_uv(direction), 0) * frame.environment.x;
}

vec3 studio_environment(vec3 direction, float roughness) {
    vec3 d = rotate_environment(direction);
    float up = saturate(-d.y * 0.5 + 0.5);
    vec3 color = mix(vec3(0.025, 0.021, 0.019), vec3(0.48, 0.58, 0.72), pow(up, 0.72)) +
                 vec3(0.22, 0.24, 0.27) * exp(-abs(d.y) * 7.0);
    float power = mix(42.0, 2.5, roughness);
    float key = pow(max(dot(d, normalize(vec3(-0.72, -0.18, 0.67))), 0.0), power);
    float rim = pow(max(dot(d, normalize(vec3(0.78, 0.05, -0.62))), 0.0), 0.7 * power);
    color += vec3(1.0, 0.92, 0.82) * key * mix(2.2, 0.45, roughness) +
             vec3(0.45, 0.65, 1.0) * rim * mix(1.5, 0.3, roughness);
    return color * frame.environment.x;
}

bool has_authored_environment() {
    return authored_environment_lighting && (!studio_lighting || is_set(frame.environment.w));
}

// The split-sum table at (cosine of the view angle, roughness), bilinear from texel loads.
vec2 integrated_brdf(float n_dot_v, float roughness) {
    ivec2 size = textureSize(integrated_brdf_texture, 0);
    vec2 position = clamp(vec2(n_dot_v, roughness), 0.0, 1.0) * vec2(size - 1);
    ivec2 base = ivec2(floor(position));
    ivec2 next = min(base + 1, size - 1);
    vec2 f = position - vec2(base);
    vec2 top = mix(texelFetch(integrated_brdf_texture, base, 0).rg,
                   texelFetch(integrated_brdf_texture, ivec2(next.x, base.y), 0).rg, f.x);
    vec2 bottom = mix(texelFetch(integrated_brdf_texture, ivec2(base.x, next.y), 0).rg,
                      texelFetch(integrated_brdf_texture, next, 0).rg, f.x);
    return mix(top, bottom, f.y);
}
