#define SDF_SHADOWS
#include "sdf_fragment.glsl"
