// Coordinates of the guarded target, of the complete raster ("global") and of the camera.

vec2 source_size() { return vec2(textureSize(source_texture, 0)); }

vec2 source_offset() { return round(post.direction * source_size()); }

vec2 global_uv(vec2 source_uv) {
    return (post.raster.xy + (source_uv * source_size() - source_offset())) / max(post.raster.zw, vec2(1.0));
}

vec2 source_uv_of(vec2 global) {
    return ((global * post.raster.zw - post.raster.xy) + source_offset()) / source_size();
}

vec3 view_position(vec2 global, float z) {
    float focal = post.camera.x;
    float aspect = post.camera.y;
    return vec3((global.x * 2.0 - 1.0) * z * aspect / focal, (global.y * 2.0 - 1.0) * z / focal, z);
}

vec2 project_view(vec3 p) {
    float focal = post.camera.x;
    float aspect = post.camera.y;
    return vec2(0.5 + p.x * focal / (p.z * aspect) * 0.5, 0.5 + p.y * focal / p.z * 0.5);
}

// The distance along the view of a depth that runs from 1 at the near plane to 0 at the far one.
float linearize_depth(float d) {
    float near = post.depth.x;
    float far = post.depth.y;
    return far * near / max(near + d * (far - near), 0.000001);
}

float depth_at(texture2D map, vec2 at) {
    ivec2 size = textureSize(map, 0);
    return texelFetch(map, clamp(ivec2(floor(at * vec2(size))), ivec2(0), size - 1), 0).r;
}

float linear_depth(vec2 at) { return linearize_depth(depth_at(depth_texture, at)); }

bool is_background(float linear) { return linear >= post.depth.y * 0.999; }

vec3 surface_normal(vec2 at) { return decode_octahedral(texture(sampler2D(surface_texture, post_sampler), at).xy); }

bool inside_open_square(vec2 at) { return all(greaterThan(at, vec2(0.0))) && all(lessThan(at, vec2(1.0))); }

float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453) - 0.5; }

// The HDR image with bloom added, exposed.
vec4 raw_exposed(vec2 at) {
    vec2 clamped = clamp(at, 0.0, 1.0);
    vec4 hdr = source_sample(clamped);
    vec3 bloom = vec3(0.0);
    if (bloom_on && post.settings.z > 0.0 && post.settings.w > 0.0) {
        bloom = texture(sampler2D(bloom_texture, post_sampler), clamped).rgb * post.settings.z;
    }
    return vec4(max(hdr.rgb + bloom, 0.0) * exp2(post.settings.x), saturate(hdr.a));
}

// Fitted ACES.
vec3 aces(vec3 c) {
    const mat3 into = transpose(mat3(0.59719, 0.35458, 0.04823, 0.07600, 0.90834, 0.01566, 0.02840, 0.13383, 0.83777));
    const mat3 out_of =
        transpose(mat3(1.60475, -0.53108, -0.07367, -0.10208, 1.10813, -0.00605, -0.00327, -0.07276, 1.07602));
    vec3 x = into * max(c, 0.0);
    vec3 y = (x * (x + 0.0245786) - 0.000090537) / (x * (0.983729 * x + 0.4329510) + 0.238081);
    return clamp(out_of * y, 0.0, 1.0);
}
