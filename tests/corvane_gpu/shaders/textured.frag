#include "tint.glsl"

layout(constant_id = 0) const int mip_level = 0;
layout(set = 0, binding = 1) uniform texture2D image;
layout(set = 0, binding = 2) uniform sampler image_sampler;

void main() {
    color = tint * textureLod(sampler2D(image, image_sampler), uv, float(mip_level));
}
