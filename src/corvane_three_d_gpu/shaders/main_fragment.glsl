// Every 3D surface: glow, text surfaces, holdouts, unlit and lit materials, and glass.
#include "main_bindings.glsl"
#include "surface_constants.glsl"
#include "color.glsl"
#include "octahedral.glsl"
#include "surface_inputs.glsl"
#include "texture_filtering.glsl"
#include "brdf.glsl"
#include "environment.glsl"
#include "shadow_map.glsl"
#include "ray_shadow.glsl"
#include "glass.glsl"
#include "stylised.glsl"
#include "surface.glsl"
#include "direct_light.glsl"
#include "image_light.glsl"

layout(location = 0) out vec4 out_color;
#ifdef WITH_SURFACE_TARGET
layout(location = 1) out vec4 out_surface;
#endif

void write_surface(vec4 record) {
#ifdef WITH_SURFACE_TARGET
    out_surface = record;
#endif
}

float glow_coverage() {
    vec2 step = vec2(material.x) / max(vec2(textureSize(surface_texture, 0)), vec2(1.0));
    const float weights[3] = float[](0.25, 0.5, 0.25);
    float coverage = 0.0;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            vec2 at = uv + vec2(i, j) * step;
            bool inside = all(greaterThanEqual(at, vec2(0.0))) && all(lessThanEqual(at, vec2(1.0)));
            float alpha = filtered_texture(surface_texture, at).a * float(inside);
            coverage += alpha * weights[i + 1] * weights[j + 1];
        }
    }
    return coverage;
}

float emission_gain() { return max(1.0, emissive.w / 1000.0); }

Surface material_surface(vec3 n, vec3 v, vec3 base, int mask) {
    Surface s;
    s.n = n;
    s.v = v;
    s.base = base;
    s.n_dot_v = max(dot(n, v), 0.0001);
    int model = int(round(stylized.w));
    s.specular_weight = model == model_lambert ? 0.0 : 1.0;
    s.metallic = saturate(material.x);
    s.roughness = clamp(material.y, 0.045, 1.0);
    if (model == model_lambert || model == model_phong || model == model_toon) s.metallic = 0.0;
    if (model == model_lambert) s.roughness = 1.0;
    if (model == model_phong) s.roughness = clamp(s.roughness * 0.5, 0.045, 0.5);
    if (model == model_toon) s.roughness = 0.35;
    if (metallic_roughness_textures && (mask & 2) != 0) {
        vec4 texel = material_texture(metallic_roughness_texture, metallic_roughness_sampler, uv, metallic_roughness_slot);
        s.roughness = clamp(s.roughness * texel.g, 0.045, 1.0);
        s.metallic = saturate(s.metallic * texel.b);
    }
    // Specular anti-aliasing: a normal that turns quickly across pixels reads as rougher.
    vec3 dx = dFdx(n);
    vec3 dy = dFdy(n);
    float variance = min(max(dot(dx, dx), dot(dy, dy)), 0.25);
    s.roughness = clamp(sqrt(s.roughness * s.roughness + variance), 0.045, 1.0);
    s.clearcoat = clearcoat_surfaces ? saturate(shadow.z) * s.specular_weight : 0.0;
    s.clearcoat_roughness = clamp(shadow.w, 0.045, 1.0);

    s.f0 = mix(vec3(0.16 * optical.x * optical.x), base, s.metallic);
    float iridescence = saturate(advanced.y);
    if (iridescent_surfaces && iridescence > 0.0) {
        float phase = advanced.z * 0.025 * (1.0 - s.n_dot_v);
        vec3 film = vec3(0.5 + 0.5 * cos(phase), 0.5 + 0.5 * cos(phase + 2.094395), 0.5 + 0.5 * cos(phase + 4.188790));
        s.f0 = mix(s.f0, mix(s.f0, film, 0.65), iridescence);
    }
    s.transmission = saturate(optical.y) * (1.0 - s.metallic);
    s.subsurface = subsurface_surfaces ? saturate(advanced.x) * (1.0 - s.metallic) * (1.0 - s.transmission) : 0.0;
    // Without subsurface scattering the tint has no weight; it is not decoded.
    s.tint = s.subsurface > 0.0 ? srgb_to_linear(subsurface_color.rgb) : base;
    return s;
}

vec3 toon_steps(vec3 shaded) {
    float lum = max(dot(shaded, luminance_weights), 0.0001);
    return shaded * ((floor(saturate(lum) * 4.0 + 0.5) / 4.0) / lum);
}

vec4 surface_record(vec3 n, float roughness) {
    vec3 camera_normal = normalize(vec3(dot(n, frame.camera_right.xyz), dot(n, frame.camera_down.xyz),
                                        dot(n, frame.camera_forward.xyz)));
    return vec4(encode_octahedral(camera_normal), roughness, optical.x);
}

void main() {
    if (glow_surfaces && (!lit_surfaces || material.w > 1.5)) {
        float glow = glow_coverage() * material.y * emission_gain() * color.a;
        out_color = vec4(srgb_to_linear(color.rgb) * glow, 0.0);
        write_surface(vec4(0.0));
        return;
    }
    int mask = int(round(texture_flags.x));
    vec3 base = srgb_to_linear(color.rgb);
    float alpha = color.a;
    if (text_surfaces && material.w > 0.5) {
        vec4 text = filtered_texture(surface_texture, uv);
        if (text.a <= 0.001) discard;
        base *= srgb_to_linear(text.rgb / max(text.a, 0.001));
        alpha *= text.a;
    }
    if (base_color_textures && (mask & 1) != 0) {
        vec4 texel = material_texture(base_color_texture, base_color_sampler, uv, base_color_slot);
        base *= srgb_to_linear(texel.rgb);
        alpha *= texel.a;
    }
    vec3 n = normalize(normal);
    if (normal_textures && (mask & 4) != 0) {
        vec3 t = normalize(tangent.xyz);
        vec3 b = normalize(cross(n, t)) * tangent.w;
        vec3 m = material_texture(normal_texture, normal_sampler, uv, normal_slot).rgb * 2.0 - 1.0;
        m.xy *= texture_flags.y;
        n = normalize(t * m.x + b * m.y + n * m.z);
    }
    if (shadow_only_surfaces && shadow.y > 0.5) {
        if (alpha <= 0.001) discard;
        out_color = vec4(0.0, 0.0, 0.0, alpha);
        write_surface(vec4(0.0));
        return;
    }
    vec3 v = normalize(frame.camera_position.xyz - world_position);
    if (material.z < 0.5) {
        vec3 unlit = stylise(base + srgb_to_linear(emissive.rgb) * emission_gain(), n, v);
        out_color = vec4(unlit * alpha, alpha);
        write_surface(vec4(0.0));
        return;
    }

    Surface s = material_surface(n, v, base, mask);
    DirectLight direct = direct_light(s, world_position);
    vec3 environment = image_light(s, world_position, direct.ambient);
    // Only the transmission pass draws glass; elsewhere the transmission is at most a rounding error.
    if (transmissive_surfaces && s.transmission > 0.0) {
        vec3 fe = s.f0 + (max(vec3(1.0 - s.roughness), s.f0) - s.f0) * pow(1.0 - saturate(s.n_dot_v), 5.0);
        environment += transmitted_light(s, fe);
    }
    // Black emission decodes to nothing, and nothing times the emissive texture stays nothing.
    vec3 emission = vec3(0.0);
    if (emissive_surfaces && emissive.rgb != vec3(0.0)) {
        emission = srgb_to_linear(emissive.rgb) * emission_gain();
        if (emissive_textures && (mask & 8) != 0) {
            emission *= srgb_to_linear(material_texture(emissive_texture, emissive_sampler, uv, emissive_slot).rgb);
        }
    }

    vec3 shaded = environment + direct.reflected + emission;
    if (int(round(stylized.w)) == model_toon) shaded = toon_steps(shaded);
    vec3 lit = stylise(shaded, s.n, v);
    float output_alpha = alpha * mix(1.0, 0.92, s.transmission);
    out_color = vec4(lit * output_alpha, output_alpha);
    write_surface(surface_record(s.n, s.roughness));
}
