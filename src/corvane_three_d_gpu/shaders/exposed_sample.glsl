// The exposed image with the screen-space effects and the lens's colour fringes.
vec4 exposed_sample(vec2 at) {
    vec4 color = add_reflections(add_global_illumination(raw_exposed(at), at), at);
    if (chromatic_aberration_on && post.effects.z > 0.001) {
        vec2 radial = global_uv(at) - 0.5;
        vec2 offset = radial * dot(radial, radial) * post.effects.z / source_size();
        color.r = raw_exposed(at + offset).r;
        color.b = raw_exposed(at - offset).b;
    }
    return color;
}
