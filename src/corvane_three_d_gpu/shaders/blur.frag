// One axis of bloom's Gaussian: nine weights folded into five bilinear taps.
#include "post_bindings.glsl"

// Up to this step, in texels, the five taps blend into one another.
const float widest_folded_step = 1.5;
// Wider blurs take taps a texel apart, so that the filtered samples join without ripples.
const float wide_spacing = 1.0;
// The spread of the folded kernel, in steps.
const float folded_sigma = 1.63689;
const int most_wide_taps = 64;

vec3 folded(vec2 step) {
    return 0.227027 * source_sample(uv).rgb +
           0.316216 * (source_sample(uv + 1.384615 * step).rgb + source_sample(uv - 1.384615 * step).rgb) +
           0.070270 * (source_sample(uv + 3.230769 * step).rgb + source_sample(uv - 3.230769 * step).rgb);
}

// A wider radius would set the five taps so far apart that they print copies of bright shapes; the same spread is
// then gathered from taps a texel apart, out to three deviations.
vec3 wide(vec2 direction) {
    float sigma = folded_sigma * length(direction);
    int taps = min(int(ceil(3.0 * sigma / wide_spacing)), most_wide_taps);
    float spacing = 3.0 * sigma / float(taps);
    vec2 unit = post.source_texel_size * normalize(direction);
    vec3 sum = source_sample(uv).rgb;
    float total = 1.0;
    for (int i = 1; i <= taps; ++i) {
        float x = float(i) * spacing;
        float weight = exp(-0.5 * (x / sigma) * (x / sigma));
        sum += weight * (source_sample(uv + unit * x).rgb + source_sample(uv - unit * x).rgb);
        total += 2.0 * weight;
    }
    return sum / total;
}

void main() {
    vec3 color = length(post.direction) <= widest_folded_step ? folded(post.source_texel_size * post.direction)
                                                               : wide(post.direction);
    out_color = vec4(color, 0.0);
}
