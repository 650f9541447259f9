// What the frame's lights add: reflected light, and the ambient lights' sum for the image lighting.

struct DirectLight {
    vec3 ambient;
    vec3 reflected;
};

float spot_cone(Light light, vec3 to_light) {
    float cosine = dot(normalize(light.direction_angles.xyz), -to_light);
    float inner = cos(radians(light.direction_angles.w));
    float outer = cos(radians(light.position.w));
    return saturate((cosine - outer) / max(inner - outer, 0.0001));
}

vec3 light_response(Surface s, vec3 l, float n_dot_l) {
    vec3 h = normalize(l + s.v);
    float n_dot_h = max(dot(s.n, h), 0.0);
    float v_dot_h = max(dot(h, s.v), 0.0);
    vec3 fresnel = schlick_fresnel(v_dot_h, s.f0);
    float guard = max(4.0 * s.n_dot_v * n_dot_l, 0.0001);
    vec3 specular = ggx_distribution(n_dot_h, s.roughness) * smith_geometry(s.n_dot_v, n_dot_l, s.roughness) *
                    fresnel / guard * s.specular_weight;
    vec3 diffuse = (1.0 - fresnel) * (1.0 - s.metallic) * (1.0 - s.transmission) *
                   mix(s.base, s.tint, s.subsurface * 0.75) *
                   burley_scatter(n_dot_l, s.n_dot_v, max(dot(l, h), 0.0), s.roughness) / pi;
    // Without a clearcoat its terms would multiply by zero; they are left out.
    if (!clearcoat_surfaces || s.clearcoat <= 0.0) return diffuse + specular;
    float coat_fresnel = schlick_fresnel(v_dot_h, 0.04);
    float coat = ggx_distribution(n_dot_h, s.clearcoat_roughness) *
                 smith_geometry(s.n_dot_v, n_dot_l, s.clearcoat_roughness) * coat_fresnel / guard;
    float base_attenuation = 1.0 - coat_fresnel * s.clearcoat;
    return (diffuse + specular) * base_attenuation + coat * s.clearcoat;
}

// What one enabled light other than an ambient one reflects towards the camera.
vec3 reflected_light(Surface s, vec3 world, Light light) {
    float kind = light.kind_enabled_intensity_range.x;
    float intensity = light.kind_enabled_intensity_range.z;
    float range = max(light.kind_enabled_intensity_range.w, 1.0);
    float attenuation = intensity / 650.0;
    // Kinds that none of the frame's lights have are compiled out; a frame with only directional lights, say,
    // never takes the positional branch.
    bool directional = directional_lights && (is_kind(kind, kind_directional) ||
                                              !(point_lights || spot_lights || area_lights));
    bool area = area_lights && is_kind(kind, kind_area);
    vec3 l;
    vec3 shadow_end;
    if (directional) {
        l = normalize(-light.direction_angles.xyz);
        shadow_end = world + l * frame.projection.w;
    } else {
        vec3 p = light.position.xyz;
        float facing = 1.0;
        if (area) {
            vec3 n = normalize(light.direction_angles.xyz);
            vec3 reference = abs(n.y) > 0.92 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0);
            vec3 axis_x = normalize(cross(n, reference));
            vec3 axis_y = normalize(cross(axis_x, n));
            vec3 offset = world - light.position.xyz;
            p += axis_x * clamp(dot(offset, axis_x), -light.area.x / 2.0, light.area.x / 2.0) +
                 axis_y * clamp(dot(offset, axis_y), -light.area.y / 2.0, light.area.y / 2.0);
        }
        float d = length(p - world);
        if (d > range || d <= 0.0001) return vec3(0.0);
        l = (p - world) / d;
        if (area) facing = max(dot(normalize(light.direction_angles.xyz), -l), 0.0);
        float falloff = max(1.0 - (d / range) * (d / range), 0.0);
        attenuation *= falloff * falloff * facing;
        if (spot_lights && is_kind(kind, kind_spot)) attenuation *= spot_cone(light, l);
        shadow_end = p;
    }
    float g = dot(s.n, l);
    float n_dot_l = mix(max(g, 0.0), saturate((g + 0.5) / 1.5), s.subsurface);
    // A light that reaches nothing here, outside its cone or facing away, adds nothing: its shadow is not looked up.
    if (n_dot_l <= 0.0 || attenuation == 0.0) return vec3(0.0);

    float visibility = 1.0;
    bool shadowed_kind = is_kind(kind, kind_point) || is_kind(kind, kind_spot) || is_kind(kind, kind_directional) ||
                         is_kind(kind, kind_area);
    if (shadowed_kind) {
        if (light.shadow.x >= 0.0) {
            if (mapped_shadows) visibility = mapped_shadow(light, world, s.n);
        } else if (traced_shadows && light.shadow.x > -1.5) {
            visibility = traced_shadow(light, world, s.n, shadow_end);
        }
    }
    return light_response(s, l, n_dot_l) * srgb_to_linear(light.color.rgb) * attenuation * visibility * n_dot_l;
}

bool reflects(Light light) {
    return is_set(light.kind_enabled_intensity_range.y) && !is_kind(light.kind_enabled_intensity_range.x, kind_ambient);
}

// The first light from `first` on that reflects, or `count`.
int next_reflecting(int first, int count) {
    int i = first;
    while (i < count && !reflects(lights[i])) ++i;
    return i;
}

DirectLight direct_light(Surface s, vec3 world) {
    DirectLight result = DirectLight(vec3(0.0), vec3(0.0));
    int count = int(frame.target_meta.z);
    for (int i = 0; i < count; ++i) {
        Light light = lights[i];
        if (is_set(light.kind_enabled_intensity_range.y) && is_kind(light.kind_enabled_intensity_range.x, kind_ambient)) {
            result.ambient += srgb_to_linear(light.color.rgb) * light.kind_enabled_intensity_range.z;
        }
    }
    if (!(point_lights || spot_lights || directional_lights || area_lights)) return result;
    // The costly loop visits only the lights that reflect, and tests for its end after each: a device that runs
    // every branch for a group of pixels runs a loop's body once more after a test at its top, and once for each
    // light that it would skip inside.
    int i = next_reflecting(0, count);
    if (i >= count) return result;
    for (;;) {
        result.reflected += reflected_light(s, world, lights[i]);
        i = next_reflecting(i + 1, count);
        if (i >= count) break;
    }
    return result;
}
