// One bounce of nearby light, gathered on a golden-angle spiral in screen space.
vec4 add_global_illumination(vec4 color, vec2 at) {
    if (!global_illumination_on || !is_set(post.quality.w) || post.global_illumination.x <= 0.0) return color;
    float depth = linear_depth(at);
    if (is_background(depth)) return color;
    vec3 n = surface_normal(at);
    vec2 global = global_uv(at);
    vec3 origin = view_position(global, depth);
    int count = int(clamp(round(post.global_illumination.z), 8.0, 32.0));
    float radius = post.global_illumination.y;
    float rotation = hash(global * post.raster.zw) * 6.28318530718;
    vec3 bounce = vec3(0.0);
    float total = 0.0;
    for (int i = 0; i < count; ++i) {
        float angle = float(i) * 2.39996322973 + rotation;
        float factor = sqrt((float(i) + 0.5) / float(count));
        vec2 sample_uv = at + vec2(cos(angle), sin(angle)) * factor * radius / source_size();
        if (any(lessThanEqual(sample_uv, vec2(0.0))) || any(greaterThanEqual(sample_uv, vec2(1.0)))) continue;
        float sample_depth = linear_depth(sample_uv);
        if (is_background(sample_depth)) continue;
        vec3 to_sample = view_position(global_uv(sample_uv), sample_depth) - origin;
        float dist = length(to_sample);
        if (dist < 0.001) continue;
        vec3 dir = to_sample / dist;
        float weight = max(dot(n, dir), 0.0) * mix(0.25, 1.0, max(dot(surface_normal(sample_uv), -dir), 0.0)) /
                       (1.0 + dist * dist * 0.0004);
        bounce += min(raw_exposed(sample_uv).rgb, vec3(32.0)) * weight;
        total += weight;
    }
    if (total > 0.0001) color.rgb += bounce / total * post.global_illumination.x * 0.18;
    return color;
}
