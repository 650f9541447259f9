// The finished 3D layer: effects, tone mapping, grading and accumulation, blended over the 2D image.
#include "post_bindings.glsl"
#include "post_constants.glsl"
#include "color.glsl"
#include "octahedral.glsl"
#include "post_space.glsl"
#include "global_illumination.glsl"
#include "reflections.glsl"
#include "volumetric.glsl"
#include "exposed_sample.glsl"
#include "antialiasing.glsl"
#include "depth_of_field.glsl"
#include "grading.glsl"
#include "temporal.glsl"

void main() {
    // Integer pixel coordinates throughout, so that whole frames and guarded tiles give the same values.
    vec2 output_pixel = floor(gl_FragCoord.xy);
    int q = max(int(round(post.lens.z)), 1);
    vec2 global_pixel = post.raster.xy + output_pixel;
    vec2 pixelated = floor(global_pixel / float(q)) * float(q) + float(q / 2);
    vec2 at = (pixelated - post.raster.xy + source_offset() + 0.5) / source_size();

    vec4 resolved = depth_of_field(antialiased(at), at);
    vec3 color = grade(resolved.rgb, resolved.a, output_pixel, global_pixel);
    out_color = temporal(at, vec4(display_encode(color), resolved.a));
}
