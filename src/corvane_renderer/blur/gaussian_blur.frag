// One direction of a Gaussian blur. Neighbouring taps are read in pairs with one bilinear sample at their weighted
// centre, so a support of s pixels costs about s + 1 reads instead of 2s + 1.

layout(set = 0, binding = 0) uniform texture2D source;
layout(set = 0, binding = 1) uniform sampler source_sampler;
layout(set = 0, binding = 2) uniform BlurParameters {
    vec2 direction; // One pixel along the pass, in texture coordinates.
    float sigma;
    float support; // The farthest tap, in pixels.
} blur;

layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 color;

const int max_support = 96;

// Pixels outside the texture are transparent, so that a layer's edge fades out instead of smearing.
vec4 transparent_outside(vec2 at) {
    if (at.x < 0.0 || at.y < 0.0 || at.x > 1.0 || at.y > 1.0) return vec4(0.0);
    return textureLod(sampler2D(source, source_sampler), at, 0.0);
}

float gaussian_weight(float offset, float sigma) { return exp(-0.5 * offset * offset / (sigma * sigma)); }

void main() {
    float sigma = max(blur.sigma, 0.001);
    int support = clamp(int(ceil(blur.support)), 1, max_support);
    vec4 sum = transparent_outside(uv);
    float total = 1.0;
    for (int first = 1; first <= max_support; first += 2) {
        if (first > support) break;
        int second = min(first + 1, support);
        float w1 = gaussian_weight(float(first), sigma);
        float w2 = second == first ? 0.0 : gaussian_weight(float(second), sigma);
        float pair = w1 + w2;
        float offset = (float(first) * w1 + float(second) * w2) / pair;
        vec2 delta = blur.direction * offset;
        sum += (transparent_outside(uv + delta) + transparent_outside(uv - delta)) * pair;
        total += 2.0 * pair;
    }
    color = sum / total;
}
