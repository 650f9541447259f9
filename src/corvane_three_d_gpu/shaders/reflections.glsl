// Screen-space reflections: a march along the reflected ray, refined by bisection.
vec4 add_reflections(vec4 color, vec2 at) {
    if (!reflections_on || !is_set(post.reflection.x)) return color;
    vec4 surface = texture(sampler2D(surface_texture, post_sampler), at);
    float reflectivity = saturate(surface.a * post.reflection.y);
    if (reflectivity <= 0.001) return color;
    float depth = linear_depth(at);
    if (is_background(depth)) return color;
    vec3 origin = view_position(global_uv(at), depth);
    vec3 n = decode_octahedral(surface.xy);
    vec3 dir = normalize(reflect(normalize(origin), n));
    if (dir.z <= -0.98) return color;

    float reach = post.reflection.z;
    float step = max(reach / 64.0, 1.0);
    float near = post.depth.x;
    float far = post.depth.y;
    float previous = 0.0;
    float distance = 0.0;
    bool hit = false;
    for (int i = 0; i < 64; ++i) {
        distance = step * (1.5 + float(i));
        vec3 p = origin + dir * distance;
        if (p.z <= near || p.z >= far) break;
        vec2 global = project_view(p);
        vec2 sample_uv = source_uv_of(global);
        if (!inside_open_square(global) || !inside_open_square(sample_uv)) break;
        float delta = p.z - linear_depth(sample_uv);
        float thickness = post.reflection.w * (1.0 + distance / reach * 3.0);
        if (delta >= 0.0 && delta <= thickness) {
            hit = true;
            break;
        }
        previous = distance;
    }
    if (!hit) return color;
    float low = previous;
    float high = distance;
    for (int i = 0; i < 5; ++i) {
        float middle = (low + high) * 0.5;
        vec3 p = origin + dir * middle;
        if (p.z - linear_depth(source_uv_of(project_view(p))) >= 0.0) {
            high = middle;
        } else {
            low = middle;
        }
    }
    vec2 hit_global = project_view(origin + dir * high);
    vec2 hit_uv = source_uv_of(hit_global);
    float roughness = surface.z;
    vec2 spread = vec2(roughness * roughness * 6.0) / source_size();
    vec3 hit_color = 0.4 * raw_exposed(hit_uv).rgb +
                     0.15 * (raw_exposed(hit_uv + vec2(spread.x, 0.0)).rgb + raw_exposed(hit_uv - vec2(spread.x, 0.0)).rgb +
                             raw_exposed(hit_uv + vec2(0.0, spread.y)).rgb + raw_exposed(hit_uv - vec2(0.0, spread.y)).rgb);
    vec2 edge = min(hit_global, 1.0 - hit_global);
    float weight = smoothstep(0.0, 0.08, min(edge.x, edge.y)) * (1.0 - smoothstep(0.7 * reach, reach, high));
    float grazing = pow(1.0 - saturate(dot(-normalize(origin), n)), 5.0);
    float strength = saturate(reflectivity * (1.0 - roughness) * mix(0.25, 1.0, grazing) * weight * 2.0);
    color.rgb = mix(color.rgb, hit_color, strength);
    return color;
}
