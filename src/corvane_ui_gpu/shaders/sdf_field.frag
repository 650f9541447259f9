#define SDF_FIELD
#include "sdf_fragment.glsl"
