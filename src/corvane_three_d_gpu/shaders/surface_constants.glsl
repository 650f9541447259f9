// What the surfaces and lights drawn by a pipeline can use. Each pipeline is compiled with the features of its frame
// and leaves the others out; with every one set, the shader handles any surface. The order matches the bits of
// `SurfaceFeatures`.
layout(constant_id = 0) const bool glow_surfaces = true;
layout(constant_id = 1) const bool lit_surfaces = true;
layout(constant_id = 2) const bool transmissive_surfaces = true;
layout(constant_id = 3) const bool text_surfaces = true;
layout(constant_id = 4) const bool shadow_only_surfaces = true;
layout(constant_id = 5) const bool base_color_textures = true;
layout(constant_id = 6) const bool metallic_roughness_textures = true;
layout(constant_id = 7) const bool normal_textures = true;
layout(constant_id = 8) const bool emissive_textures = true;
layout(constant_id = 9) const bool occlusion_textures = true;
layout(constant_id = 10) const bool emissive_surfaces = true;
layout(constant_id = 11) const bool clearcoat_surfaces = true;
layout(constant_id = 12) const bool iridescent_surfaces = true;
layout(constant_id = 13) const bool subsurface_surfaces = true;
layout(constant_id = 14) const bool matcap_surfaces = true;
layout(constant_id = 15) const bool rim_surfaces = true;
layout(constant_id = 16) const bool point_lights = true;
layout(constant_id = 17) const bool spot_lights = true;
layout(constant_id = 18) const bool directional_lights = true;
layout(constant_id = 19) const bool area_lights = true;
layout(constant_id = 20) const bool mapped_shadows = true;
layout(constant_id = 21) const bool soft_mapped_shadows = true;
layout(constant_id = 22) const bool traced_shadows = true;
layout(constant_id = 23) const bool contact_shadows = true;
layout(constant_id = 24) const bool studio_lighting = true;
layout(constant_id = 25) const bool authored_environment_lighting = true;
