#define SDF_CHECKER
#include "sdf_fragment.glsl"
