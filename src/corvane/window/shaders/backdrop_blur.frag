// One direction of a separable Gaussian over the backdrop: the centre and eight taps to each side, `step_uv` apart.
// The full-screen triangle of the GPU layer supplies `uv`, (0, 0) at the top left.

layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 color;

layout(set = 0, binding = 0) uniform texture2D source_texture;
layout(set = 0, binding = 1) uniform sampler source_sampler;
layout(set = 0, binding = 2) uniform Blur {
    vec2 step_uv;
    vec2 padding;
} blur;

// A Gaussian of standard deviation 3 taps, normalised over the taps -8 to 8.
const float gaussian_weights[9] = float[9](0.133571220, 0.126352961, 0.106955472, 0.081015040, 0.054912770,
                                           0.033306279, 0.018076899, 0.008779440, 0.003815529);

vec4 tap(vec2 at) { return texture(sampler2D(source_texture, source_sampler), at); }

void main() {
    vec4 sum = tap(uv) * gaussian_weights[0];
    for (int index = 1; index <= 8; ++index) {
        vec2 offset = blur.step_uv * float(index);
        sum += (tap(uv + offset) + tap(uv - offset)) * gaussian_weights[index];
    }
    color = sum;
}
