#include "main_fragment.glsl"
