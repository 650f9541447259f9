#define SDF_GLYPH
#include "sdf_fragment.glsl"
