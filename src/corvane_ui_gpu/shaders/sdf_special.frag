#define SDF_SPECIAL
#include "sdf_fragment.glsl"
