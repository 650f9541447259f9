// The signed distances of the solid shapes: negative inside, zero on the edge.

float sd_ellipse(vec2 p, vec2 half_size) {
    vec2 s = max(half_size, vec2(0.0001));
    return (length(p / s) - 1.0) * min(s.x, s.y);
}

// The round ends are on the shorter sides.
float sd_capsule(vec2 p, vec2 half_size) {
    if (half_size.x >= half_size.y) {
        float e = max(half_size.x - half_size.y, 0.0);
        return length(p - vec2(clamp(p.x, -e, e), 0.0)) - half_size.y;
    }
    float e = max(half_size.y - half_size.x, 0.0);
    return length(p - vec2(0.0, clamp(p.y, -e, e))) - half_size.x;
}

// Segments work in absolute pixels, between the two ends in `ends`. An end is round unless `cuts` holds the normal
// of a square cut there (start in xy, end in zw): that end then runs on, as wide as the stroke, up to the cut, past
// which the next piece of its polyline takes over.
const float FAR_OUTSIDE = 1e6;

bool beyond_cuts(vec2 pixel, vec4 ends, vec4 cuts) {
    return dot(pixel - ends.xy, cuts.xy) < 0.0 || dot(pixel - ends.zw, cuts.zw) > 0.0 ||
           (dot(cuts.zw, cuts.zw) > 0.0 && dot(pixel - ends.zw, cuts.zw) == 0.0);
}

vec2 segment_nearest(vec2 pixel, vec4 ends, vec4 cuts) {
    vec2 seg = ends.zw - ends.xy;
    float den = max(dot(seg, seg), 0.0001);
    float low = dot(cuts.xy, cuts.xy) > 0.0 ? -FAR_OUTSIDE : 0.0;
    float high = dot(cuts.zw, cuts.zw) > 0.0 ? FAR_OUTSIDE : 1.0;
    return ends.xy + seg * clamp(dot(pixel - ends.xy, seg) / den, low, high);
}

float sd_segment(vec2 pixel, vec4 ends, float line_width, vec4 cuts) {
    if (beyond_cuts(pixel, ends, cuts)) return FAR_OUTSIDE;
    return length(pixel - segment_nearest(pixel, ends, cuts)) - line_width * 0.5;
}

// How far a segment's coverage takes to fade at `pixel`: a pixel's width along the way out from the segment.
// The change of the distance across the pixel says the same except along the segment's middle, where it runs
// out to either side and its change between neighbouring pixels vanishes: the stroke would turn hard there
// wherever it crosses between two rows, and a flat line or curve would show in steps.
float segment_edge_width(vec2 pixel, vec4 ends, vec4 cuts, vec2 pixel_size) {
    vec2 away = pixel - segment_nearest(pixel, ends, cuts);
    float reach = length(away);
    if (reach < 0.0001) return max(pixel_size.x, pixel_size.y);
    return dot(abs(away / reach), pixel_size);
}

float shape_distance(uint kind, vec2 point, vec2 pixel, vec2 half_size, vec4 radii, vec4 geometry, float line_width) {
    if (kind == 0u) return sd_box(point, half_size);
    if (kind == 1u) return sd_rounded_box(point, half_size, radii);
    if (kind == 2u) return sd_ellipse(point, half_size);
    if (kind == 3u) return sd_capsule(point, half_size);
    return sd_segment(pixel, geometry, line_width, radii);
}
