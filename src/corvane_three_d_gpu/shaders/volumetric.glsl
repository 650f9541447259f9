// Single scattering in a uniform medium, twelve steps along the view ray, without shadowing.
vec3 add_volumetric_light(vec3 color, vec2 at) {
    if (!volumetric_on || !is_set(post.volumetric.x) || post.volumetric.y <= 0.0 || post.volumetric.z <= 0.0 ||
        post.volumetric_limits.y < 0.5) {
        return color;
    }
    float near = post.depth.x;
    float far = post.depth.y;
    float limit = min(min(linear_depth(at), post.volumetric_limits.x), far);
    if (limit <= near) return color;
    vec3 v = normalize(view_position(global_uv(at), limit));
    vec3 ray = normalize(post.camera_right.xyz * v.x + post.camera_down.xyz * v.y + post.camera_forward.xyz * v.z);
    float step_length = limit / 12.0;
    float g = clamp(post.volumetric.w, -0.9, 0.9);
    int light_count = int(min(round(post.volumetric_limits.y), 8.0));
    float extinction = exp(-post.volumetric.y * step_length);
    vec3 scattering = vec3(0.0);
    float transmittance = 1.0;
    for (int j = 0; j < 12; ++j) {
        vec3 p = post.camera_position.xyz + ray * ((float(j) + 0.5) * step_length);
        vec3 incident = vec3(0.0);
        for (int i = 0; i < light_count; ++i) {
            Light light = lights[i];
            float kind = light.kind_enabled_intensity_range.x;
            if (!is_set(light.kind_enabled_intensity_range.y) || is_kind(kind, kind_ambient)) continue;
            float attenuation = light.kind_enabled_intensity_range.z / 650.0;
            vec3 l;
            if (is_kind(kind, kind_directional)) {
                l = normalize(-light.direction_angles.xyz);
            } else {
                vec3 to_light = light.position.xyz - p;
                float d = length(to_light);
                float range = max(light.kind_enabled_intensity_range.w, 1.0);
                if (d <= 0.001 || d >= range) continue;
                l = to_light / d;
                float falloff = max(1.0 - (d / range) * (d / range), 0.0);
                attenuation *= falloff * falloff;
                if (is_kind(kind, kind_spot)) {
                    float cosine = dot(normalize(light.direction_angles.xyz), -l);
                    float inner = cos(radians(light.direction_angles.w));
                    float outer = cos(radians(light.position.w));
                    attenuation *= saturate((cosine - outer) / max(inner - outer, 0.0001));
                }
                if (is_kind(kind, kind_area)) attenuation *= max(dot(normalize(light.direction_angles.xyz), -l), 0.0);
            }
            float cosine = clamp(dot(l, ray), -1.0, 1.0);
            float phase = (1.0 - g * g) / (12.5663706144 * pow(max(1.0 + g * g - 2.0 * g * cosine, 0.001), 1.5));
            incident += decode_light_color(light.color.rgb) * attenuation * phase;
        }
        scattering += incident * transmittance * (1.0 - extinction) * post.volumetric.z;
        transmittance *= extinction;
    }
    return color * transmittance + scattering;
}
