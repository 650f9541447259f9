#include "sdf_fragment.glsl"
