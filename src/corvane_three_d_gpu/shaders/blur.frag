// One axis of bloom's Gaussian: nine weights folded into five bilinear taps.
#include "post_bindings.glsl"

void main() {
    vec2 step = post.source_texel_size * post.direction;
    vec3 color = 0.227027 * source_sample(uv).rgb +
                 0.316216 * (source_sample(uv + 1.384615 * step).rgb + source_sample(uv - 1.384615 * step).rgb) +
                 0.070270 * (source_sample(uv + 3.230769 * step).rgb + source_sample(uv - 3.230769 * step).rgb);
    out_color = vec4(color, 0.0);
}
