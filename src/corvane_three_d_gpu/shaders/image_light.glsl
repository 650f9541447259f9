// Split-sum image lighting with multiple-scattering compensation, a clearcoat layer and contact shading.

vec3 image_light(Surface s, vec3 world, vec3 ambient) {
    float fresnel_cosine = pow(1.0 - saturate(s.n_dot_v), 5.0);
    vec3 fe = s.f0 + (max(vec3(1.0 - s.roughness), s.f0) - s.f0) * fresnel_cosine;
    vec3 environment_diffuse = (1.0 - fe) * (1.0 - s.metallic) * (1.0 - s.transmission) * s.base;

    vec2 ab = integrated_brdf(s.n_dot_v, s.roughness);
    vec3 single_scatter = fe * ab.x + ab.y;
    float missing = 1.0 - saturate(ab.x + ab.y);
    vec3 f_average = s.f0 + (1.0 - s.f0) / 21.0;
    vec3 multiple = single_scatter * f_average / max(1.0 - f_average * missing, vec3(0.001));
    vec3 environment_specular = single_scatter + multiple * missing;

    float ao = contact_shading(world, s.n);
    int mask = int(round(texture_flags.x));
    if (occlusion_textures && (mask & 16) != 0) {
        ao *= mix(1.0, material_texture(occlusion_texture, occlusion_sampler, uv, occlusion_slot).r, texture_flags.z);
    }

    float coat_fresnel = 0.04 + (max(1.0 - s.clearcoat_roughness, 0.04) - 0.04) * fresnel_cosine;
    float coat_term = coat_fresnel * mix(1.0, 0.28, s.clearcoat_roughness) * s.clearcoat;
    float base_attenuation = 1.0 - coat_fresnel * s.clearcoat;

    vec3 reflected_direction = reflect(-s.v, s.n);
    vec3 indirect_diffuse;
    vec3 indirect_specular;
    if (has_authored_environment()) {
        indirect_diffuse = authored_irradiance(s.n);
        indirect_specular = authored_environment(reflected_direction, s.roughness);
    } else {
        // Authored lights take over from the studio.
        float studio_weight = is_set(frame.target_meta.w) ? 0.15 : 1.0;
        indirect_diffuse = studio_environment(s.n, 1.0) * studio_weight;
        indirect_specular = studio_environment(reflected_direction, s.roughness) * studio_weight;
    }
    return (environment_diffuse * base_attenuation * (ambient + indirect_diffuse) +
            (environment_specular * base_attenuation + coat_term) * s.specular_weight * (ambient + indirect_specular)) *
           ao;
}

// What glass lets through, per channel with its own index of refraction, tinted by absorption.
vec3 transmitted_light(Surface s, vec3 fe) {
    float ior = clamp(optical.z, 1.0, 2.5);
    float dispersion = clamp(advanced.w, 0.0, 0.25);
    vec3 indices = vec3(clamp(ior - dispersion, 1.0, 2.5), ior, clamp(ior + dispersion, 1.0, 2.5));
    vec3 transmitted;
    for (int c = 0; c < 3; ++c) {
        vec3 direction = refract(-s.v, s.n, 1.0 / indices[c]);
        vec4 scene = refracted_scene_sample(gl_FragCoord.xyz, direction, s.roughness, optical.w);
        // Both environments already carry the intensity.
        vec3 environment = has_authored_environment() ? authored_environment(direction, s.roughness)
                                                      : studio_environment(direction, s.roughness);
        transmitted[c] = mix(environment[c], scene[c], scene.a);
    }
    vec3 absorption_color = max(srgb_to_linear(absorption.rgb), vec3(0.0001));
    vec3 absorbed = pow(absorption_color, vec3(min(optical.w / max(absorption.w, 0.001), 20.0)));
    return transmitted * absorbed * (1.0 - fe) * s.transmission;
}
