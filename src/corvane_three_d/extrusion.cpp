#include "corvane_three_d/extrusion.hpp"

#include "corvane_three_d/light_view.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace corvane::three_d {
namespace {

constexpr float tiny = 1.1920929e-7f;
constexpr float pi = 3.1415927f;
constexpr float max_bevel_share_of_radius = 0.45f;
constexpr float min_cap_scale = 0.05f;
constexpr float min_glyph_contour_area = 1e-4f;

float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

/// One triangle, wound outward whatever the placement mirrors.
void flat_triangle(ExtrusionTarget target, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    if (target.transform.mirrors()) std::swap(b, c);
    push_flat_triangle(target.out, a, b, c, target.attributes);
}

std::vector<glm::vec3> place_ring(ExtrusionTarget target, std::span<const glm::vec2> contour, float depth) {
    std::vector<glm::vec3> ring;
    ring.reserve(contour.size());
    for (const glm::vec2& p : contour) ring.push_back(target.transform.place(p, -depth));
    return ring;
}

Ring ring_with_normals(std::vector<glm::vec3> points, std::vector<glm::vec3> normals) {
    return {std::move(points), std::move(normals)};
}

/// The angle of bevel ring `k` of `segments`, from 0 at the cap to a quarter turn at the wall.
float bevel_angle(int k, int segments) { return static_cast<float>(k) * pi / (2.0f * static_cast<float>(segments)); }

std::vector<glm::vec3> blend_normals(std::span<const glm::vec3> side, glm::vec3 axis, float side_weight,
                                     float axis_weight, glm::vec3 fallback_axis, bool fall_back_to_side) {
    std::vector<glm::vec3> normals;
    normals.reserve(side.size());
    for (const glm::vec3& s : side) {
        normals.push_back(normalize_or(side_weight * s + axis_weight * axis, fall_back_to_side ? s : fallback_axis));
    }
    return normals;
}

glm::vec2 mean_point(std::span<const glm::vec2> contour) {
    glm::vec2 sum{0.0f};
    for (const glm::vec2& p : contour) sum += p;
    return sum / static_cast<float>(contour.size());
}

Contour scaled_about(std::span<const glm::vec2> contour, glm::vec2 center, float scale) {
    Contour scaled;
    scaled.reserve(contour.size());
    for (const glm::vec2& p : contour) scaled.push_back(center + (p - center) * scale);
    return scaled;
}

/// Ear clipping rescans from the start after every ear, which grows with the cube of the outline in the worst
/// case; long outlines, such as imported paths, go to the tessellator, which covers the same area.
constexpr std::size_t max_ear_clipped_points = 256;

/// The cap's triangles, each turning as the positively oriented cap does.
std::optional<std::vector<Triangle2d>> cap_triangles(const Contour& cap) {
    std::vector<Triangle2d> triangles;
    if (cap.size() <= max_ear_clipped_points) {
        if (const auto ears = ear_clip(cap)) {
            for (const auto& [i0, i1, i2] : *ears) triangles.push_back({cap[i0], cap[i1], cap[i2]});
            return triangles;
        }
        // An outline that touches itself has no ear where it does: a full ring runs in to its hole and back out
        // along one seam, whose two copies of each point hide every ear beside them. The tessellator fills it.
    }
    const CapContour whole[] = {{cap, false}};
    auto tessellated = triangulate_extrusion_caps(whole);
    if (!tessellated) return std::nullopt;
    for (Triangle2d& t : *tessellated) {
        if (cross(t[1] - t[0], t[2] - t[0]) < 0) std::swap(t[1], t[2]);
    }
    return tessellated;
}

void flat_walls(ExtrusionTarget target, std::span<const glm::vec2> contour, float depth) {
    const std::vector<glm::vec3> front = place_ring(target, contour, 0);
    const std::vector<glm::vec3> back = place_ring(target, contour, depth);
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const std::size_t j = (i + 1) % contour.size();
        flat_triangle(target, front[i], back[i], back[j]);
        flat_triangle(target, front[i], back[j], front[j]);
    }
}

/// Rounded walls of a shape: quarter circles from the cap, scaled about `center` by `cap_scale`, to the outline
/// at depth `bevel`, and mirrored at the back.
void rounded_shape_walls(ExtrusionTarget target, std::span<const glm::vec2> contour, glm::vec2 center, float cap_scale,
                         const ExtrusionShape& shape, float bevel, glm::vec3 axis) {
    const float depth = shape.depth;
    const int segments = shape.bevel_segments;
    const bool mirrored = target.transform.mirrors();
    const std::vector<glm::vec3> wall_front = place_ring(target, contour, bevel);
    const std::vector<glm::vec3> wall_back = place_ring(target, contour, depth - bevel);
    const std::vector<glm::vec3> side = compute_side_normals(wall_front, wall_back, mirrored);

    Ring previous = ring_with_normals(place_ring(target, scaled_about(contour, center, cap_scale), 0),
                                      std::vector<glm::vec3>(contour.size(), axis));
    for (int k = 1; k <= segments; ++k) {
        const float theta = bevel_angle(k, segments);
        const float scale = cap_scale + (1 - cap_scale) * std::sin(theta);
        Ring ring =
            ring_with_normals(place_ring(target, scaled_about(contour, center, scale), bevel * (1 - std::cos(theta))),
                              blend_normals(side, axis, std::sin(theta), std::cos(theta), axis, true));
        emit_side_walls(target, previous, ring);
        previous = std::move(ring);
    }
    Ring back = ring_with_normals(wall_back, side);
    emit_side_walls(target, ring_with_normals(wall_front, side), back);
    previous = std::move(back);
    // The back bevel mirrors the front one, so that it bulges outward as its normals say.
    for (int k = 1; k <= segments; ++k) {
        const float theta = bevel_angle(k, segments);
        const float scale = 1 - (1 - cap_scale) * (1 - std::cos(theta));
        Ring ring = ring_with_normals(
            place_ring(target, scaled_about(contour, center, scale), depth - bevel + bevel * std::sin(theta)),
            blend_normals(side, -axis, std::cos(theta), std::sin(theta), -axis, false));
        emit_side_walls(target, previous, ring);
        previous = std::move(ring);
    }
}

} // namespace

std::vector<glm::vec3> compute_side_normals(std::span<const glm::vec3> a, std::span<const glm::vec3> b, bool mirrored) {
    const std::size_t n = std::min(a.size(), b.size());
    std::vector<glm::vec3> faces(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t next = (k + 1) % n;
        const glm::vec3 face = normalize_or(glm::cross(b[k] - a[k], a[next] - a[k]), {0, 0, 1});
        faces[k] = mirrored ? -face : face;
    }
    std::vector<glm::vec3> normals(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 face = faces[i];
        normals[i] = normalize_or(faces[(i + n - 1) % n] + face, face);
    }
    return normals;
}

void emit_side_walls(ExtrusionTarget target, const Ring& a, const Ring& b) {
    const std::size_t n = a.points.size();
    if (n <= 2 || b.points.size() != n || a.normals.size() != n || b.normals.size() != n) return;
    const bool mirrored = target.transform.mirrors();
    auto& vertices = target.out.vertices;
    auto& indices = target.out.indices;
    vertices.reserve(vertices.size() + 6 * n);
    indices.reserve(indices.size() + 6 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const auto first = static_cast<std::uint32_t>(vertices.size());
        const auto add = [&](const Ring& ring, std::size_t k) {
            vertices.push_back(make_vertex(target.attributes, ring.points[k], ring.normals[k]));
        };
        add(a, i);
        add(b, i);
        add(b, j);
        add(a, i);
        add(b, j);
        add(a, j);
        if (mirrored) {
            indices.insert(indices.end(), {first, first + 2, first + 1, first + 3, first + 5, first + 4});
        } else {
            indices.insert(indices.end(), {first, first + 1, first + 2, first + 3, first + 4, first + 5});
        }
    }
}

void extrude_shape(ExtrusionTarget target, Contour outline, const ExtrusionShape& shape) {
    // Repeated points, as where the rounded corners of a pill meet, have no edge to clip an ear from.
    Contour contour = without_repeated_points(std::move(outline));
    if (contour.size() < 3) return;
    const float area = doubled_area(contour) / 2;
    if (!(std::abs(area) > tiny)) return;
    // Caps and walls alike follow one orientation, so that reversed outlines are not built inside out.
    if (area < 0) std::ranges::reverse(contour);

    const glm::vec2 center = mean_point(contour);
    float radius = 0;
    for (const glm::vec2& p : contour) radius = std::max(radius, glm::distance(p, center));
    const float depth = shape.depth;
    const float bevel = std::min({shape.bevel_width, depth / 2, max_bevel_share_of_radius * radius});
    const bool bevelled = radius > tiny && bevel > tiny;
    const float cap_scale = bevelled ? std::clamp(1 - bevel / radius, min_cap_scale, 1.0f) : 1.0f;
    const Contour cap = scaled_about(contour, center, cap_scale);

    const auto triangles = cap_triangles(cap);
    if (!triangles) return;
    const EntityTransform& transform = target.transform;
    const std::size_t first_cap_vertex = target.out.vertices.size();
    for (const Triangle2d& t : *triangles) {
        flat_triangle(target, transform.place(t[0], 0), transform.place(t[1], 0), transform.place(t[2], 0));
    }
    const glm::vec3 axis = target.out.vertices[first_cap_vertex].normal;
    if (!(depth > tiny)) return;
    for (const Triangle2d& t : *triangles) {
        flat_triangle(target, transform.place(t[2], -depth), transform.place(t[1], -depth),
                      transform.place(t[0], -depth));
    }

    if (!bevelled) return flat_walls(target, contour, depth);
    rounded_shape_walls(target, contour, center, cap_scale, shape, bevel, axis);
}

bool extrude_text_cluster(ExtrusionTarget target, std::vector<Contour> contours, const ExtrusionShape& shape) {
    // Outer contours keep the orientation of the largest one; holes run the other way.
    std::erase_if(contours, [](const Contour& c) { return !(std::abs(doubled_area(c) / 2) > min_glyph_contour_area); });
    if (contours.empty()) return true;
    const auto largest =
        std::ranges::max_element(contours, {}, [](const Contour& c) { return std::abs(doubled_area(c)); });
    const bool reversed_font = doubled_area(*largest) < 0;
    std::vector<bool> holes;
    for (Contour& contour : contours) {
        const bool hole = (doubled_area(contour) < 0) != reversed_font;
        holes.push_back(hole);
        // One orientation for every font: outers positive, holes negative, so that offsets shrink the solid.
        if (reversed_font) std::ranges::reverse(contour);
    }

    const float depth = shape.depth;
    float bevel = std::clamp(shape.bevel_width, 0.0f, depth / 2);
    bool bevel_kept = true;
    std::vector<Contour> caps = contours;
    if (bevel > tiny) {
        for (std::size_t i = 0; i < contours.size(); ++i) {
            auto offset = offset_contour(contours[i], bevel);
            if (!offset) {
                caps = contours;
                bevel = 0;
                bevel_kept = false;
                break;
            }
            caps[i] = std::move(*offset);
        }
    }

    std::vector<CapContour> cap_contours;
    for (std::size_t i = 0; i < caps.size(); ++i) cap_contours.push_back({caps[i], holes[i]});
    const auto triangles = triangulate_extrusion_caps(cap_contours);
    if (!triangles) return bevel_kept;
    const EntityTransform& transform = target.transform;
    std::vector<Triangle2d> oriented = *triangles;
    for (Triangle2d& t : oriented) {
        if (cross(t[1] - t[0], t[2] - t[0]) < 0) std::swap(t[1], t[2]);
    }
    for (const Triangle2d& t : oriented) {
        flat_triangle(target, transform.place(t[0], 0), transform.place(t[1], 0), transform.place(t[2], 0));
    }
    if (depth > tiny) {
        for (const Triangle2d& t : oriented) {
            flat_triangle(target, transform.place(t[2], -depth), transform.place(t[1], -depth),
                          transform.place(t[0], -depth));
        }
    }

    const glm::vec3 axis = transform.front_axis();
    const bool mirrored = transform.mirrors();
    const int segments = shape.bevel_segments;
    for (std::size_t c = 0; c < contours.size(); ++c) {
        const Contour& contour = contours[c];
        const std::vector<glm::vec3> wall_front = place_ring(target, contour, bevel);
        const std::vector<glm::vec3> wall_back = place_ring(target, contour, depth - bevel);
        const std::vector<glm::vec3> side = compute_side_normals(wall_front, wall_back, mirrored);
        const auto offset_ring = [&](float offset, float at_depth,
                                     std::vector<glm::vec3> normals) -> std::optional<Ring> {
            if (offset <= tiny) return ring_with_normals(place_ring(target, contour, at_depth), std::move(normals));
            auto moved = offset_contour(contour, offset);
            if (!moved) return std::nullopt;
            return ring_with_normals(place_ring(target, *moved, at_depth), std::move(normals));
        };
        if (bevel > 0) {
            // Quarter circles that bulge outward, as their normals say: from the offset cap to the wall in front,
            // and from the wall to the offset back cap.
            std::optional<Ring> previous =
                ring_with_normals(place_ring(target, caps[c], 0), std::vector<glm::vec3>(contour.size(), axis));
            for (int k = 1; k <= segments && previous; ++k) {
                const float theta = bevel_angle(k, segments);
                auto ring = k == segments
                                ? ring_with_normals(wall_front, side)
                                : offset_ring(bevel * (1 - std::sin(theta)), bevel * (1 - std::cos(theta)),
                                              blend_normals(side, axis, std::sin(theta), std::cos(theta), axis, true));
                if (ring) emit_side_walls(target, *previous, *ring);
                previous = std::move(ring);
            }
            previous = ring_with_normals(wall_back, side);
            for (int k = 1; k <= segments && previous; ++k) {
                const float theta = bevel_angle(k, segments);
                auto ring =
                    k == segments
                        ? ring_with_normals(place_ring(target, caps[c], depth),
                                            std::vector<glm::vec3>(contour.size(), -axis))
                        : offset_ring(bevel * (1 - std::cos(theta)), depth - bevel + bevel * std::sin(theta),
                                      blend_normals(side, -axis, std::cos(theta), std::sin(theta), -axis, false));
                if (ring) emit_side_walls(target, *previous, *ring);
                previous = std::move(ring);
            }
        }
        emit_side_walls(target, ring_with_normals(wall_front, side), ring_with_normals(wall_back, side));
    }
    return bevel_kept;
}

} // namespace corvane::three_d
