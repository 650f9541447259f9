// Reading the textures of a draw batch as the surface sampler does: repeating across u, clamped along v.

// The four texels of the first level around `at`, mixed by where it falls between their centres.
vec4 bilinear_texture(texture2D map, vec2 at) {
    ivec2 size = textureSize(map, 0);
    vec2 position = at * vec2(size) - 0.5;
    vec2 corner = floor(position);
    vec2 f = position - corner;
    int x0 = clamp(int(mod(corner.x, float(size.x))), 0, size.x - 1);
    int x1 = x0 + 1 < size.x ? x0 + 1 : 0;
    int y0 = clamp(int(corner.y), 0, size.y - 1);
    int y1 = clamp(int(corner.y) + 1, 0, size.y - 1);
    vec4 top = mix(texelFetch(map, ivec2(x0, y0), 0), texelFetch(map, ivec2(x1, y0), 0), f.x);
    vec4 bottom = mix(texelFetch(map, ivec2(x0, y1), 0), texelFetch(map, ivec2(x1, y1), 0), f.x);
    return mix(top, bottom, f.y);
}

// Where a pixel spans at most one texel along both screen axes, every filter comes to the bilinear mix of the
// first level, and so it is read that way, by texel loads. The sampler's anisotropic filter takes only footprints
// that span texels: the software device's weighs whole texels by their distance, whatever the level asked for, and
// draws a magnified texture as blocks. Coarse derivatives are one value over each block of 2 x 2 pixels, so that a
// block takes one road and the sampler's own derivatives stay defined.
vec4 filtered_texture(texture2D map, vec2 at) {
    vec2 texels = vec2(textureSize(map, 0));
    vec2 across = dFdxCoarse(at) * texels;
    vec2 down = dFdyCoarse(at) * texels;
    if (max(dot(across, across), dot(down, down)) <= 1.0) return bilinear_texture(map, at);
    return texture(sampler2D(map, surface_sampler), at);
}
