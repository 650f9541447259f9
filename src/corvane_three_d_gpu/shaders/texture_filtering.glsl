// Reading the textures of a draw batch as their samplers do: along each axis repeated, mirrored at every other
// repeat, or clamped to the edge.

// The wraps as the frame builder numbers them.
const int wrap_repeat = 0;
const int wrap_mirrored_repeat = 1;
const int wrap_clamp_to_edge = 2;
// The text surface and the matcap repeat across u and are clamped along v, as the text sampler reads them.
const ivec2 surface_wrap = ivec2(wrap_repeat, wrap_clamp_to_edge);

// The material textures, in the order of their wraps in `texture_flags.w`.
const int base_color_slot = 0;
const int metallic_roughness_slot = 1;
const int normal_slot = 2;
const int emissive_slot = 3;
const int occlusion_slot = 4;

// The wraps across u and along v of a material texture, four bits a slot.
ivec2 material_wrap(int slot) {
    int code = (int(round(texture_flags.w)) >> (4 * slot)) & 15;
    return ivec2(code & 3, code >> 2);
}

// The texel `at` texels along an axis of `size` texels. Far from the map the float's steps pass whole periods, so
// the result is clamped into one.
int wrapped_texel(float at, int size, int wrap) {
    if (wrap == wrap_clamp_to_edge) return int(clamp(at, 0.0, float(size - 1)));
    int period = wrap == wrap_mirrored_repeat ? 2 * size : size;
    int within = clamp(int(mod(at, float(period))), 0, period - 1);
    // The second half of a mirrored period runs back from the last texel.
    return within < size ? within : period - 1 - within;
}

// The four texels of the first level around `at`, mixed by where it falls between their centres.
vec4 bilinear_texture(texture2D map, vec2 at, ivec2 wrap) {
    ivec2 size = textureSize(map, 0);
    vec2 position = at * vec2(size) - 0.5;
    vec2 corner = floor(position);
    vec2 f = position - corner;
    int x0 = wrapped_texel(corner.x, size.x, wrap.x);
    int x1 = wrapped_texel(corner.x + 1.0, size.x, wrap.x);
    int y0 = wrapped_texel(corner.y, size.y, wrap.y);
    int y1 = wrapped_texel(corner.y + 1.0, size.y, wrap.y);
    vec4 top = mix(texelFetch(map, ivec2(x0, y0), 0), texelFetch(map, ivec2(x1, y0), 0), f.x);
    vec4 bottom = mix(texelFetch(map, ivec2(x0, y1), 0), texelFetch(map, ivec2(x1, y1), 0), f.x);
    return mix(top, bottom, f.y);
}

// Where a pixel spans at most one texel along both screen axes, every filter comes to the bilinear mix of the
// first level, and so it is read that way, by texel loads wrapped as `wrapping` wraps. The sampler's anisotropic
// filter takes only footprints that span texels: the software device's weighs whole texels by their distance,
// whatever the level asked for, and draws a magnified texture as blocks. Coarse derivatives are one value over each
// block of 2 x 2 pixels, so that a block takes one road and the sampler's own derivatives stay defined.
vec4 filtered_texture(texture2D map, sampler wrapping, vec2 at, ivec2 wrap) {
    vec2 texels = vec2(textureSize(map, 0));
    vec2 across = dFdxCoarse(at) * texels;
    vec2 down = dFdyCoarse(at) * texels;
    if (max(dot(across, across), dot(down, down)) <= 1.0) return bilinear_texture(map, at, wrap);
    return texture(sampler2D(map, wrapping), at);
}

// The text surface or the matcap.
vec4 filtered_texture(texture2D map, vec2 at) { return filtered_texture(map, surface_sampler, at, surface_wrap); }

// A material texture through its own sampler.
vec4 material_texture(texture2D map, sampler wrapping, vec2 at, int slot) {
    return filtered_texture(map, wrapping, at, material_wrap(slot));
}
