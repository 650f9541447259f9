// The opaque scene seen through glass: shifted along the refracted ray, blurred by roughness and thickness.

const vec2 ring_directions[8] = vec2[](vec2(1.0, 0.0), vec2(0.7071, 0.7071), vec2(0.0, 1.0), vec2(-0.7071, 0.7071),
                                       vec2(-1.0, 0.0), vec2(-0.7071, -0.7071), vec2(0.0, -1.0), vec2(0.7071, -0.7071));

// What lies nearer than this share of the glass's distance counts as in front of it.
const float in_front_share = 0.999;

// The distance along the view of a depth that runs from 1 at the near plane to 0 at the far one.
float view_distance(float d) {
    float near = frame.projection.z;
    float far = frame.projection.w;
    return far * near / max(near + d * (far - near), 0.000001);
}

vec4 refracted_scene_sample(vec3 fragment, vec3 direction, float roughness, float thickness) {
    vec2 size = vec2(textureSize(scene_color_texture, 0));
    vec2 texel = 1.0 / max(size, vec2(1.0));
    vec2 source_uv = fragment.xy / size;
    vec2 projected = vec2(dot(direction, frame.camera_right.xyz), dot(direction, frame.camera_down.xyz)) /
                     max(abs(dot(direction, frame.camera_forward.xyz)), 0.2);
    // In pixels of the complete frame, so that a guarded tile refracts as far as a whole-frame render.
    float offset = clamp(0.006 + thickness * 0.0003, 0.006, 0.12) * max(frame.raster.x, frame.raster.y);
    vec2 uv = clamp(source_uv + projected * offset * texel, texel / 2.0, 1.0 - texel / 2.0);
    ivec2 depth_size = textureSize(scene_depth_texture, 0);
    ivec2 depth_texel = clamp(ivec2(floor(uv * vec2(depth_size))), ivec2(0), depth_size - 1);
    // Nothing in front of the glass is pulled through it.
    if (view_distance(texelFetch(scene_depth_texture, depth_texel, 0).r) < view_distance(fragment.z) * in_front_share) {
        uv = source_uv;
    }

    float radius = roughness * roughness * 10.0 + min(thickness * 0.01, 8.0);
    if (radius <= 0.25) return texture(sampler2D(scene_color_texture, scene_color_sampler), uv);
    vec4 sum = texture(sampler2D(scene_color_texture, scene_color_sampler), uv) * 2.0;
    for (int i = 0; i < 8; ++i) sum += texture(sampler2D(scene_color_texture, scene_color_sampler), uv + ring_directions[i] * radius * texel);
    return sum / 10.0;
}
