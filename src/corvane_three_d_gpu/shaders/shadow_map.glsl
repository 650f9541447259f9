// Mapped shadows with contact-hardening filtering: a blocker search sets the width of a Poisson-disk filter.

const float shadow_map_size = 1024.0;

const vec2 poisson_disk[12] = vec2[](vec2(-0.9420, -0.3991), vec2(0.9456, -0.7689), vec2(-0.0942, -0.9294),
                                     vec2(0.3450, 0.2939), vec2(-0.9159, 0.4577), vec2(-0.8154, -0.8791),
                                     vec2(-0.3828, 0.2768), vec2(0.9748, 0.7565), vec2(0.4432, -0.9751),
                                     vec2(0.5374, -0.4737), vec2(-0.2650, -0.4189), vec2(0.7920, 0.1909));

// A point light owns six layers, +X, −X, +Y, −Y, +Z, −Z; the dominant axis of the light-to-surface vector picks one.
int cube_face(vec3 d) {
    if (abs(d.x) >= abs(d.y) && abs(d.x) >= abs(d.z)) return d.x >= 0.0 ? 0 : 1;
    if (abs(d.y) >= abs(d.z)) return d.y >= 0.0 ? 2 : 3;
    return d.z >= 0.0 ? 4 : 5;
}

ivec2 shadow_texel(vec2 uv) { return clamp(ivec2(floor(uv * shadow_map_size)), ivec2(0), ivec2(int(shadow_map_size) - 1)); }

float shadow_opacity(vec2 uv, int layer) { return texelFetch(shadow_opacity_maps, ivec3(shadow_texel(uv), layer), 0).r; }

float shadow_depth(vec2 uv, int layer) { return texelFetch(shadow_maps, ivec3(shadow_texel(uv), layer), 0).r; }

float shadow_comparison(vec2 uv, int layer, float depth) {
    return texture(sampler2DArrayShadow(shadow_maps, shadow_sampler), vec4(uv, float(layer), depth));
}

float filtered_visibility(vec2 uv, int layer, float depth) {
    return mix(1.0, shadow_comparison(uv, layer, depth), shadow_opacity(uv, layer));
}

// The depth bias is a share of the light's depth range. Applied to the depth of a perspective map (spots and point
// lights), whose values crowd towards 1 away from the light, a fixed share of 0..1 would reach hundreds of units and
// lose every occluder near its receiver; so there it moves the receiver towards the light by that share of the
// range, as it does in an orthographic map.
float biased_depth(vec4 clip, mat4 matrix, float bias) {
    vec4 w_row = vec4(matrix[0][3], matrix[1][3], matrix[2][3], matrix[3][3]);
    vec4 z_row = vec4(matrix[0][2], matrix[1][2], matrix[2][2], matrix[3][2]);
    float w_length = dot(w_row.xyz, w_row.xyz);
    if (w_length < 1e-12) return clip.z / clip.w - bias;
    // Perspective: z = a·w + b, with a = far / (far − near) and b = −far·near / (far − near).
    float a = dot(z_row.xyz, w_row.xyz) / w_length;
    float b = z_row.w - a * w_row.w;
    if (a <= 1.000001) return clip.z / clip.w - bias;
    float shift = bias * (-b / a) / (a - 1.0);
    return (clip.z - a * shift) / (clip.w - shift);
}

float mapped_shadow(Light light, vec3 world, vec3 n) {
    int layer = int(light.shadow.x);
    if (is_kind(light.kind_enabled_intensity_range.x, kind_point)) layer += cube_face(world - light.position.xyz);
    mat4 matrix = shadow_matrices[layer];
    vec4 clip = matrix * vec4(world + n * light.shadow.w, 1.0);
    if (clip.w <= 0.0) return 1.0;
    vec3 ndc = clip.xyz / clip.w;
    vec2 uv = vec2(ndc.x * 0.5 + 0.5, 1.0 - (ndc.y * 0.5 + 0.5));
    if (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0))) || ndc.z < 0.0 || ndc.z > 1.0) return 1.0;

    float scale = clamp(light.shadow.y, 1.0, shadow_map_size) / shadow_map_size;
    float texel = 1.0 / shadow_map_size;
    vec2 scaled = uv * scale;
    float compare_depth = biased_depth(clip, matrix, light.shadow.z);
    float area_softness = is_kind(light.kind_enabled_intensity_range.x, kind_area)
                              ? sqrt(max(light.area.x * light.area.y, 0.0)) /
                                    max(light.kind_enabled_intensity_range.w, 1.0) * 18.0
                              : 0.0;
    float softness = clamp(max(light.color.a, area_softness), 0.0, 6.0);
    if (!soft_mapped_shadows || softness < 0.5) {
        return mix(1.0, shadow_comparison(scaled, layer, compare_depth), shadow_opacity(scaled, layer));
    }

    float blocker_sum = 0.0;
    float blocker_weight = 0.0;
    for (int i = 0; i < 8; ++i) {
        vec2 at = clamp(scaled + poisson_disk[i] * texel * softness * 2.25, vec2(0.0), vec2(scale));
        float depth = shadow_depth(at, layer);
        float opacity = shadow_opacity(at, layer);
        if (depth < compare_depth && opacity > 0.0) {
            blocker_sum += depth * opacity;
            blocker_weight += opacity;
        }
    }
    if (blocker_weight < 0.5) return 1.0;
    float blocker = blocker_sum / blocker_weight;
    float separation = max(compare_depth - blocker, 0.0) / max(blocker, 0.0001);
    float penumbra = softness * clamp(1.0 + separation * 96.0, 1.0, 12.0);
    float sum = 0.0;
    for (int i = 0; i < 12; ++i) sum += filtered_visibility(scaled + poisson_disk[i] * texel * penumbra, layer, compare_depth);
    return sum / 12.0;
}
