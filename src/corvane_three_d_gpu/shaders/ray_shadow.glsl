// Visibility along rays against the simplified shadow triangles, and contact shading from the casters' spheres.

bool is_own_caster(uint caster) { return shadow.x >= 0.0 && abs(float(caster) - shadow.x) <= 0.25; }

// 1 − the opacity of the first triangle hit, in caster and triangle order; not necessarily the nearest. A triangle
// that holds back nothing does not end the search, so that what lies behind clear glass still shadows.
float ray_visibility(vec3 origin, vec3 end) {
    if (!is_set(frame.shadow_meta.y)) return 1.0;
    vec3 ray = end - origin;
    float len = length(ray);
    if (len <= 0.001) return 1.0;
    vec3 dir = ray / len;
    float bias = frame.shadow_meta.z;
    uint count = uint(frame.shadow_meta.x);
    for (uint c = 0u; c < count; ++c) {
        if (is_own_caster(c)) continue;
        ShadowCaster caster = shadow_casters[c];
        vec3 oc = origin - caster.center_radius.xyz;
        float b = dot(oc, dir);
        float q = dot(oc, oc) - caster.center_radius.w * caster.center_radius.w;
        float discriminant = b * b - q;
        if (discriminant <= 0.0) continue;
        float root = sqrt(discriminant);
        if (-b + root <= 0.0 || -b - root > len - bias) continue;
        uint last = caster.triangle_range.x + caster.triangle_range.y;
        for (uint t = caster.triangle_range.x; t < last; ++t) {
            ShadowTriangle tri = shadow_triangles[t];
            vec3 e1 = tri.b.xyz - tri.a.xyz;
            vec3 e2 = tri.c.xyz - tri.a.xyz;
            vec3 p = cross(dir, e2);
            float det = dot(e1, p);
            if (abs(det) <= 0.000001) continue;
            float inverse = 1.0 / det;
            vec3 s = origin - tri.a.xyz;
            float u = dot(s, p) * inverse;
            if (u < 0.0 || u > 1.0) continue;
            vec3 qv = cross(s, e1);
            float v = dot(dir, qv) * inverse;
            if (v < 0.0 || u + v > 1.0) continue;
            float distance = dot(e2, qv) * inverse;
            if (distance > 0.001 && distance < len - bias) {
                float opacity = (1.0 - u - v) * tri.a.w + u * tri.b.w + v * tri.c.w;
                if (opacity > 0.0) return 1.0 - saturate(opacity);
            }
        }
    }
    return 1.0;
}

float traced_shadow(Light light, vec3 world, vec3 n, vec3 end) {
    vec3 origin = world + n * frame.shadow_meta.z;
    float centre = ray_visibility(origin, end);
    if (!is_set(frame.environment.z)) return centre;
    vec3 dir = normalize(end - origin);
    vec3 axis = abs(dir.y) > 0.92 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0);
    vec3 side = normalize(cross(dir, axis));
    float radius = max(light.kind_enabled_intensity_range.w * 0.006, 0.75);
    return centre * 0.5 + (ray_visibility(origin, end + side * radius) + ray_visibility(origin, end - side * radius)) * 0.25;
}

// Only the casters of the surface's cell of the contact grid can reach it; none reach beyond the grid.
float contact_shading(vec3 world, vec3 n) {
    if (!contact_shadows || !is_set(frame.shadow_meta.y) || frame.shadow_meta.w <= 0.0) return 1.0;
    vec3 at = floor((world - contact_origin.xyz) / contact_cell_size.xyz);
    if (any(lessThan(at, vec3(0.0))) || any(greaterThanEqual(at, vec3(contact_cells.xyz)))) return 1.0;
    uvec3 cell = uvec3(at);
    uint index = (cell.z * contact_cells.y + cell.y) * contact_cells.x + cell.x;
    uint named = 2u * contact_cells.x * contact_cells.y * contact_cells.z + contact_data[2u * index];
    uint count = contact_data[2u * index + 1u];
    float occlusion = 0.0;
    for (uint k = 0u; k < count; ++k) {
        uint c = contact_data[named + k];
        if (is_own_caster(c)) continue;
        vec4 sphere = shadow_casters[c].center_radius;
        vec3 offset = sphere.xyz - world;
        float dist = length(offset);
        if (dist <= 0.001) continue;
        float surface_distance = max(dist - sphere.w, 0.0);
        // 80 is the reach the frame builder bins the casters by (contact_shading_reach).
        if (surface_distance >= 80.0) continue;
        float falloff = 1.0 - surface_distance / 80.0;
        occlusion += max(dot(n, offset / dist), 0.0) * falloff * falloff * saturate(sphere.w / max(dist, sphere.w));
    }
    return 1.0 - saturate(occlusion) * saturate(frame.shadow_meta.w) * 0.72;
}
