// Places a clip-space position on the pixels of the current target, which is one part of the complete raster, without
// changing depth or perspective. Written without dividing by w, so that points behind the camera still clip.
vec4 map_to_target(vec4 clip, vec4 raster, vec4 target_meta) {
    float raster_x = (clip.x * 0.5 + 0.5 * clip.w) * raster.x - raster.z * clip.w;
    float raster_y = (0.5 * clip.w - clip.y * 0.5) * raster.y - raster.w * clip.w;
    return vec4(raster_x / target_meta.x * 2.0 - clip.w, clip.w - raster_y / target_meta.y * 2.0, clip.z, clip.w);
}

// Depth runs the other way round, 1 at the near plane and 0 at the far one: a float keeps its precision near 0, and
// n / z spends it evenly over the distances, so that faces a hair apart keep their order however far they are.
vec4 project_to_target(vec3 world, FrameData frame) {
    vec3 d = world - frame.camera_position.xyz;
    float view_x = dot(d, frame.camera_right.xyz);
    float view_y = dot(d, frame.camera_down.xyz);
    float depth = dot(d, frame.camera_forward.xyz);
    float focal = frame.projection.x;
    float aspect = frame.projection.y;
    float near = frame.projection.z;
    float far = frame.projection.w;
    vec4 clip = vec4(view_x * focal / aspect, -view_y * focal, near * (far - depth) / (far - near), depth);
    return map_to_target(clip, frame.raster, frame.target_meta);
}
