// Accumulation with the previous frame: reprojected, tested by depth and normal, clamped to the neighbourhood.
vec3 previous_view(vec3 world) {
    vec3 d = world - post.previous_camera_position.xyz;
    return vec3(dot(d, post.previous_camera_right.xyz), dot(d, post.previous_camera_down.xyz),
                dot(d, post.previous_camera_forward.xyz));
}

vec4 temporal(vec2 at, vec4 current) {
    if (!temporal_on || !is_set(post.quality.x) || !is_set(post.quality.z) || post.quality.y <= 0.0) return current;
    vec3 p = view_position(global_uv(at), linear_depth(at));
    vec3 world = post.camera_position.xyz + post.camera_right.xyz * p.x + post.camera_down.xyz * p.y +
                 post.camera_forward.xyz * p.z;
    vec3 previous = previous_view(world);
    if (previous.z <= post.depth.x) return current;
    float pf = post.previous_projection.x;
    float pa = post.previous_projection.y;
    vec2 previous_global = vec2(0.5 + previous.x * pf / (previous.z * pa) * 0.5, 0.5 + previous.y * pf / previous.z * 0.5);
    vec2 history_uv = source_uv_of(previous_global);
    if (!inside_open_square(history_uv)) return current;
    if (abs(previous.z - linearize_depth(depth_at(history_depth_texture, history_uv))) >
        max(0.75, previous.z * 0.006)) {
        return current;
    }
    vec3 n = surface_normal(at);
    vec3 world_normal = post.camera_right.xyz * n.x + post.camera_down.xyz * n.y + post.camera_forward.xyz * n.z;
    vec3 previous_normal = vec3(dot(world_normal, post.previous_camera_right.xyz),
                                dot(world_normal, post.previous_camera_down.xyz),
                                dot(world_normal, post.previous_camera_forward.xyz));
    vec3 history_normal =
        decode_octahedral(texture(sampler2D(history_surface_texture, post_sampler), history_uv).xy);
    float agreement = smoothstep(0.65, 0.98, dot(previous_normal, history_normal));
    if (agreement <= 0.001) return current;

    vec2 texel = 1.0 / source_size();
    vec3 lowest = current.rgb;
    vec3 highest = current.rgb;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            vec3 neighbour = display_encode(aces(exposed_sample(at + vec2(i, j) * texel).rgb));
            lowest = min(lowest, neighbour);
            highest = max(highest, neighbour);
        }
    }
    lowest = clamp(lowest - 0.04, 0.0, 1.0);
    highest = clamp(highest + 0.04, 0.0, 1.0);
    // The history colour is laid out from the output region's origin rather than the guarded target's.
    vec2 history_color_uv = (previous_global * post.raster.zw - post.raster.xy) / vec2(textureSize(history_texture, 0));
    vec3 history = texture(sampler2D(history_texture, post_sampler), history_color_uv).rgb;
    vec3 clamped = clamp(history, lowest, highest);
    float responsiveness = 1.0 - smoothstep(0.02, 0.25, abs(comparison_luma(current.rgb) - comparison_luma(clamped)));
    float feedback = post.quality.y * agreement * mix(0.35, 1.0, responsiveness);
    return vec4(mix(current.rgb, clamped, feedback), current.a);
}
