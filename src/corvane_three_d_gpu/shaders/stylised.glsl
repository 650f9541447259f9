// The matcap and the Fresnel rim, laid over lit and unlit surfaces alike.
vec3 stylise(vec3 color, vec3 n, vec3 v) {
    float strength = saturate(stylized.y);
    if (matcap_surfaces && strength > 0.0) {
        vec2 camera_normal = vec2(dot(n, frame.camera_right.xyz), dot(n, -frame.camera_down.xyz));
        float c = cos(stylized.z);
        float s = sin(stylized.z);
        vec2 turned = vec2(camera_normal.x * c - camera_normal.y * s, camera_normal.x * s + camera_normal.y * c);
        vec4 matcap = filtered_texture(matcap_texture, turned * 0.5 + 0.5);
        color = mix(color, srgb_to_linear(matcap.rgb), strength * matcap.a);
    }
    // Without a rim its colour is not decoded.
    if (!rim_surfaces || saturate(stylized.x) * saturate(fresnel_color.a) <= 0.0) return color;
    float rim = pow(1.0 - saturate(dot(n, v)), 5.0) * saturate(stylized.x) * saturate(fresnel_color.a);
    return color + srgb_to_linear(fresnel_color.rgb) * rim;
}
