// Effects that are switched off are compiled out of the composite stage, so they cost nothing.
layout(constant_id = 0) const bool bloom_on = true;
layout(constant_id = 1) const bool global_illumination_on = true;
layout(constant_id = 2) const bool reflections_on = true;
layout(constant_id = 3) const bool chromatic_aberration_on = true;
layout(constant_id = 4) const bool volumetric_on = true;
layout(constant_id = 5) const bool depth_of_field_on = true;
layout(constant_id = 6) const bool temporal_on = true;
