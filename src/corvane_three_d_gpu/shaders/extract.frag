// Bloom's bright pass, drawn at half size.
#include "post_bindings.glsl"

void main() {
    if (post.settings.z <= 0.0 || post.settings.w <= 0.0) {
        out_color = vec4(0.0);
        return;
    }
    vec2 texel = post.source_texel_size;
    vec3 color = (4.0 * source_sample(uv).rgb + source_sample(uv + vec2(-1.0, -1.0) * texel).rgb +
                  source_sample(uv + vec2(1.0, -1.0) * texel).rgb + source_sample(uv + vec2(-1.0, 1.0) * texel).rgb +
                  source_sample(uv + vec2(1.0, 1.0) * texel).rgb) / 8.0;
    float brightness = max(color.r, max(color.g, color.b));
    out_color = vec4(color * max(brightness - post.settings.y, 0.0) / max(brightness, 0.0001), 0.0);
}
