#define WITH_SURFACE_TARGET
#include "main_fragment.glsl"
