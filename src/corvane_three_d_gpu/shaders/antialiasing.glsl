// FXAA over the exposed image; volumetric light is added once, after the edge search, and the result tone-mapped.
vec4 antialiased(vec2 at) {
    vec2 texel = 1.0 / source_size();
    vec4 centre = exposed_sample(at);
    vec3 nw = exposed_sample(at + vec2(-1.0, -1.0) * texel).rgb;
    vec3 ne = exposed_sample(at + vec2(1.0, -1.0) * texel).rgb;
    vec3 sw = exposed_sample(at + vec2(-1.0, 1.0) * texel).rgb;
    vec3 se = exposed_sample(at + vec2(1.0, 1.0) * texel).rgb;
    vec3 volume = add_volumetric_light(centre.rgb, at);

    float luma_nw = comparison_luma(nw);
    float luma_ne = comparison_luma(ne);
    float luma_sw = comparison_luma(sw);
    float luma_se = comparison_luma(se);
    float luma_centre = comparison_luma(centre.rgb);
    float lowest = min(luma_centre, min(min(luma_nw, luma_ne), min(luma_sw, luma_se)));
    float highest = max(luma_centre, max(max(luma_nw, luma_ne), max(luma_sw, luma_se)));
    if (highest - lowest < max(0.0312, highest * 0.125)) return vec4(aces(volume), centre.a);

    vec2 dir = vec2(-((luma_nw + luma_ne) - (luma_sw + luma_se)), (luma_nw + luma_sw) - (luma_ne + luma_se));
    float reduce = max((luma_nw + luma_ne + luma_sw + luma_se) * 0.25 * 0.125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * texel;
    vec4 a = (exposed_sample(at + dir * (1.0 / 3.0 - 0.5)) + exposed_sample(at + dir * (2.0 / 3.0 - 0.5))) * 0.5;
    vec4 b = a * 0.5 + (exposed_sample(at - dir * 0.5) + exposed_sample(at + dir * 0.5)) * 0.25;
    float luma_b = comparison_luma(b.rgb);
    vec4 resolved = (luma_b < lowest || luma_b > highest) ? a : b;
    return vec4(aces(max(resolved.rgb + (volume - centre.rgb), 0.0)), resolved.a);
}
