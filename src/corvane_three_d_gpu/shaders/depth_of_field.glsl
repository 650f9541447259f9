// A twelve-tap disc whose radius grows with the distance from the focus band.
vec4 depth_of_field(vec4 sharp, vec2 at) {
    if (!depth_of_field_on || !is_set(post.lens.y) || post.lens.x <= 0.0) return sharp;
    float out_of_focus = max(abs(linear_depth(at) - post.depth.z) - post.depth.w, 0.0);
    float blur = saturate(out_of_focus / max(post.depth.w, 0.001));
    if (blur <= 0.001) return sharp;
    vec2 texel = 1.0 / source_size();
    float radius = post.lens.x * blur;
    // The colour is premultiplied by the layer's coverage, so coverage is blurred with it: a blurred edge fades over
    // the 2D image instead of spilling light onto it.
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 12; ++i) {
        float angle = radians(30.0 * float(i));
        float ring = i < 6 ? 0.52 : 1.0;
        vec4 tap = exposed_sample(at + vec2(cos(angle), sin(angle)) * ring * radius * texel);
        sum += vec4(aces(tap.rgb), tap.a);
    }
    vec4 blurred = (2.0 * sharp + sum) / 14.0;
    return vec4(mix(sharp.rgb, blurred.rgb, blur), mix(sharp.a, blurred.a, blur));
}
