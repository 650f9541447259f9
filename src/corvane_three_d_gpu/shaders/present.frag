// The part of the temporal image that the output region covers.
#include "post_bindings.glsl"

void main() { out_color = source_sample(uv * post.source_texel_size); }
