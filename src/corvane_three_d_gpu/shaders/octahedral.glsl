// Unit normals in two numbers, 0..1 each.

vec2 sign_not_zero_free(vec2 value) { return vec2(sign(value.x), sign(value.y)); }

vec2 encode_octahedral(vec3 n) {
    vec2 e = n.xy / (abs(n.x) + abs(n.y) + abs(n.z));
    if (n.z < 0.0) e = (vec2(1.0) - abs(e.yx)) * sign_not_zero_free(e);
    return e * 0.5 + 0.5;
}

vec3 decode_octahedral(vec2 stored) {
    vec2 e = stored * 2.0 - 1.0;
    vec3 n = vec3(e, 1.0 - abs(e.x) - abs(e.y));
    if (n.z < 0.0) n.xy = (vec2(1.0) - abs(n.yx)) * sign_not_zero_free(n.xy);
    return normalize(n);
}
