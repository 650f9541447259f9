#include "corvane_three_d/contours.hpp"
#include "corvane_three_d/entity_geometry.hpp"
#include "corvane_three_d/extrusion.hpp"
#include "corvane_three_d/glyph_contours.hpp"
#include "corvane_three_d/primitive_geometry.hpp"
#include "solid_checks.hpp"
#include "support/cff_test_font.hpp"

#include "corvane_text_layout/glyph_layout.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace corvane::three_d {
namespace {

using namespace document;

Entity3d state_of(EntityGeometry3d geometry, float depth = 0, float bevel = 0) {
    Entity3d state;
    state.geometry = geometry;
    state.extrusion_depth = depth;
    state.bevel_width = bevel;
    return state;
}

Shape filled(ShapeGeometry geometry) {
    Shape shape;
    shape.geometry = std::move(geometry);
    shape.fill = WireFill{{1, 0, 0, 1}, SolidPaint{}};
    return shape;
}

Transform at(float x, float y) {
    Transform t;
    t.position = {x, y};
    return t;
}

TEST(Sphere, HasSixteenHundredFiftySixOutwardTrianglesAndNoPoleSlivers) {
    const LocalGeometry sphere =
        build_shape_geometry(Project{}, at(10, 20), filled(EllipseGeometry{{100, 50}}), state_of(SphereGeometry3d{}));
    ASSERT_EQ(sphere.vertices.size(), 4968u);
    ASSERT_EQ(sphere.indices.size(), 3u * 1656);
    EXPECT_EQ(inward_triangles(sphere.vertices, sphere.indices), 0u);
    float depth = 0;
    for (std::size_t t = 0; t < sphere.indices.size(); t += 3) {
        const glm::vec3 a = sphere.vertices[t].position, b = sphere.vertices[t + 1].position,
                        c = sphere.vertices[t + 2].position;
        EXPECT_FALSE(a == b || b == c || a == c) << "triangle " << t / 3;
        depth = std::max(depth, a.z);
    }
    // Depth 0 takes half the smaller side as the depth radius.
    EXPECT_NEAR(depth, 25, 0.01);
}

TEST(Sphere, OnlyAnEllipseBecomesOne) {
    EXPECT_TRUE(build_shape_geometry(Project{}, {}, filled(RectangleGeometry{{10, 10}}), state_of(SphereGeometry3d{}))
                    .vertices.empty());
}

struct SolidCase {
    const char* name;
    ShapeGeometry geometry;
    float depth;
    float bevel;
    float scale_x = 1;
};
void PrintTo(const SolidCase& c, std::ostream* os) { *os << c.name; }

class ExtrudedSolid : public testing::TestWithParam<SolidCase> {};

// Every solid, whatever the orientation of its outline and whether its placement mirrors it, is closed by caps
// that face out and walls wound as their normals point.
TEST_P(ExtrudedSolid, FacesOutwardWithCapsAtBothEnds) {
    const SolidCase& c = GetParam();
    Transform placement = at(300, 200);
    placement.scale_x = c.scale_x;
    const LocalGeometry solid = build_shape_geometry(Project{}, placement, filled(c.geometry),
                                                     state_of(ExtrudedGeometry3d{}, c.depth, c.bevel));
    ASSERT_FALSE(solid.indices.empty());
    EXPECT_EQ(inward_triangles(solid.vertices, solid.indices), 0u);
    std::size_t front = 0, back = 0;
    for (std::size_t t = 0; t < solid.indices.size(); t += 3) {
        const glm::vec3 n = glm::normalize(face_normal(solid.vertices, solid.indices, t));
        if (n.z > 0.999f && std::abs(solid.vertices[solid.indices[t]].position.z) < 1e-4f) ++front;
        if (n.z < -0.999f && std::abs(solid.vertices[solid.indices[t]].position.z + c.depth) < 1e-3f) ++back;
    }
    EXPECT_GT(front, 0u);
    EXPECT_EQ(front, back);
}

PolygonGeometry triangle(bool reversed) {
    std::vector<Position> points{{0, 0}, {80, 0}, {40, 60}};
    if (reversed) std::ranges::reverse(points);
    return {points};
}

INSTANTIATE_TEST_SUITE_P(Shapes, ExtrudedSolid,
                         testing::Values(SolidCase{"flat_walled_box", RectangleGeometry{{100, 60}}, 20, 0},
                                         SolidCase{"bevelled_box", RectangleGeometry{{100, 60}}, 20, 6},
                                         SolidCase{"pill", RectangleGeometry{{160, 40}, 20}, 30, 5},
                                         SolidCase{"bevelled_pill", RectangleGeometry{{160, 40}, 100}, 30, 8},
                                         SolidCase{"ellipse", EllipseGeometry{{90, 50}}, 10, 3},
                                         SolidCase{"polygon", triangle(false), 12, 0},
                                         SolidCase{"reversed_polygon", triangle(true), 12, 4},
                                         SolidCase{"mirrored_box", RectangleGeometry{{100, 60}}, 20, 6, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Extrusion, CapsALongOutlineQuickly) {
    // A wavy ring of 20,000 points, as an imported path can be: every point is reflex or convex in turn.
    PolygonGeometry wavy;
    constexpr int points = 20'000;
    for (int i = 0; i < points; ++i) {
        const float a = 6.2831855f * float(i) / points;
        const float r = 200 + 10 * std::sin(400 * a);
        wavy.points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    const LocalGeometry plane = build_shape_geometry(Project{}, {}, filled(wavy), state_of(PlaneGeometry3d{}));
    double area = 0;
    for (std::size_t t = 0; t < plane.indices.size(); t += 3) {
        area += glm::length(face_normal(plane.vertices, plane.indices, t)) / 2;
        EXPECT_GT(face_normal(plane.vertices, plane.indices, t).z, -1e-3f) << "every cap triangle faces the front";
    }
    Contour outline;
    for (const Position& p : wavy.points) outline.push_back({p.x, p.y});
    EXPECT_NEAR(area, std::abs(doubled_area(outline)) / 2, area * 1e-3);
}

/// Vertices that lie outside the plane of one of the solid's faces: none for a convex solid.
std::size_t vertices_outside_faces(const LocalGeometry& solid) {
    std::size_t outside = 0;
    for (std::size_t t = 0; t < solid.indices.size(); t += 3) {
        const glm::vec3 n = face_normal(solid.vertices, solid.indices, t);
        if (glm::length(n) < 1e-3f) continue;
        const glm::vec3 unit = glm::normalize(n);
        const glm::vec3 on_plane = solid.vertices[solid.indices[t]].position;
        for (const VertexInput& v : solid.vertices) {
            if (glm::dot(v.position - on_plane, unit) > 1e-2f) ++outside;
        }
    }
    return outside;
}

// Both bevels bulge outward, as their normals say, so that a bevelled box or letter I stays convex.
TEST(Extrusion, BevelsRoundTheEdgesOutward) {
    Entity3d state = state_of(ExtrudedGeometry3d{}, 40, 10);
    state.bevel_segments = 4;
    EXPECT_EQ(vertices_outside_faces(build_shape_geometry(Project{}, {}, filled(RectangleGeometry{{100, 60}}), state)),
              0u);

    auto context = text_layout::new_text_layout_context(text_layout::SystemFonts::Exclude);
    TextEntity text;
    text.content = "I";
    text.style.font_size = 200;
    text.style.line_height = 240;
    text.display_size = {300, 300};
    state.bevel_width = 5;
    const TextGeometry letter = build_text_geometry(context, new_text_entity(text), {}, text, state);
    ASSERT_FALSE(letter.bevel_dropped);
    EXPECT_EQ(vertices_outside_faces(letter.body), 0u);
}

TEST(Extrusion, APillsWallsTurnSmoothlyWhereItsRoundedEndsMeetItsSides) {
    // Where a pill's round ends meet its straight sides its outline names the same point twice. The edge between
    // them has no direction, and a wall normal taken from it would tip the smooth walls towards the viewer there.
    const float depth = 30, bevel = 6;
    const LocalGeometry pill = build_shape_geometry(Project{}, {}, filled(RectangleGeometry{{160, 40}, 100}),
                                                    state_of(ExtrudedGeometry3d{}, depth, bevel));
    std::size_t wall = 0;
    for (const VertexInput& v : pill.vertices) {
        const bool on_wall = std::abs(v.position.z + bevel) < 1e-3f || std::abs(v.position.z + depth - bevel) < 1e-3f;
        if (!on_wall) continue;
        ++wall;
        EXPECT_NEAR(v.normal.z, 0, 1e-3f) << "at " << v.position.x << ", " << v.position.y;
    }
    EXPECT_GT(wall, 100u);
}

TEST(Extrusion, LimitsTheBevelByDepthAndSize) {
    // R = √50, so b = min(100, 4 / 2, 0.45 √50) = 2.
    const LocalGeometry solid = build_shape_geometry(Project{}, {}, filled(RectangleGeometry{{10, 10}}),
                                                     state_of(ExtrudedGeometry3d{}, 4, 100));
    float left = 1e9f;
    for (const VertexInput& v : solid.vertices) {
        if (std::abs(v.position.z) < 1e-5f) left = std::min(left, v.position.x);
    }
    const float s = 1 - 2 / std::sqrt(50.0f);
    EXPECT_NEAR(left, 5 - 5 * s, 1e-4) << "the front cap is scaled about the centre by s";
}

TEST(Extrusion, APlaneIsItsFrontCapAlone) {
    const LocalGeometry plane =
        build_shape_geometry(Project{}, {}, filled(RectangleGeometry{{40, 20}, 50}), state_of(PlaneGeometry3d{}));
    ASSERT_FALSE(plane.indices.empty());
    for (const VertexInput& v : plane.vertices) {
        EXPECT_EQ(v.position.z, 0);
        EXPECT_NEAR(v.normal.z, 1, 1e-6);
    }
    // A 40 × 20 pill has its 20 points less the two its rounded ends repeat: 16 triangles.
    EXPECT_EQ(plane.indices.size(), 3u * 16);
}

// A full ring's outline runs out round the rim, in along a seam, round the hole and back along the seam: its cap
// must cover the band and leave the hole open, however the ring is bevelled.
TEST(Extrusion, AFullRingKeepsItsHole) {
    constexpr float outer = 100, inner_share = 0.6f;
    for (const float bevel : {0.0f, 4.0f}) {
        SCOPED_TRACE(bevel);
        const LocalGeometry ring =
            build_shape_geometry(Project{}, {}, filled(ArcGeometry{{0, 0}, {outer, outer}, -90, 360, inner_share}),
                                 state_of(ExtrudedGeometry3d{}, 20, bevel));
        ASSERT_FALSE(ring.indices.empty());
        double front = 0, back = 0;
        for (std::size_t t = 0; t < ring.indices.size(); t += 3) {
            const glm::vec3 n = face_normal(ring.vertices, ring.indices, t);
            const float z = ring.vertices[ring.indices[t]].position.z;
            if (z == 0 && glm::normalize(n).z > 0.999f) front += glm::length(n) / 2;
            if (std::abs(z + 20) < 1e-3f && glm::normalize(n).z < -0.999f) back += glm::length(n) / 2;
            const glm::vec3 middle =
                (ring.vertices[ring.indices[t]].position + ring.vertices[ring.indices[t + 1]].position +
                 ring.vertices[ring.indices[t + 2]].position) /
                3.0f;
            EXPECT_GT(glm::length(glm::vec2(middle)), outer * inner_share * 0.9f) << "a triangle spans the hole";
        }
        const double band = std::numbers::pi * outer * outer * (1 - inner_share * inner_share);
        // The flattened circles and a bevel's smaller cap take a little of the band.
        EXPECT_NEAR(front, band, band * (bevel > 0 ? 0.2 : 0.01));
        EXPECT_NEAR(back, front, front * 1e-3);
    }
}

TEST(Outline, FollowsEachShapeKind) {
    EXPECT_EQ(shape_outline(RectangleGeometry{{40, 20}, 50}, 1)->size(), 20u);
    EXPECT_EQ(shape_outline(EllipseGeometry{{10, 10}}, 1)->size(), 48u);
    EXPECT_EQ(shape_outline(StarGeometry{{0, 0}, 10, 5, 5, 0}, 1)->size(), 10u);
    EXPECT_FALSE(shape_outline(StarGeometry{{0, 0}, 10, 5, 0, 0}, 1));
    EXPECT_FALSE(shape_outline(LineGeometry{{1, 1}, {1, 1}}, 1));
    const auto line = shape_outline(LineGeometry{{0, 0}, {10, 0}}, 4);
    ASSERT_TRUE(line);
    EXPECT_THAT(*line, testing::ElementsAre(glm::vec2{0, 2}, glm::vec2{0, -2}, glm::vec2{10, -2}, glm::vec2{10, 2}));
    EXPECT_FALSE(shape_outline(PolygonGeometry{{{0, 0}, {1, 1}}}, 1));

    PathSubpath curved{{{{0, 0}, Position{-1, 1}, Position{1, -1}},
                        {{10, 0}, Position{9, -1}, Position{11, 1}},
                        {{5, 8}, Position{6, 9}, Position{4, 9}}},
                       true};
    EXPECT_EQ(flatten_closed_path({{curved}})->size(), 36u);
    curved.closed = false;
    EXPECT_FALSE(flatten_closed_path({{curved}}));
}

TEST(OffsetContour, MovesARightAngleAlongItsBisector) {
    const Contour square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const auto moved = offset_contour(square, 1);
    ASSERT_TRUE(moved);
    EXPECT_NEAR((*moved)[0].x, 1, 1e-5);
    EXPECT_NEAR((*moved)[0].y, 1, 1e-5);
    EXPECT_NEAR(glm::distance((*moved)[0], square[0]), std::sqrt(2.0f), 1e-5);
    EXPECT_FALSE(offset_contour(Contour{{0, 0}, {0, 0}, {1, 1}}, 1));
}

TEST(Mesh, SubdividesWithinItsLimitsAndScalesDepthByTheMeanScale) {
    MeshPrimitive3d primitive;
    primitive.vertices = {{{0, 0, 0}, {0, 0, 1}, {}, {1, 0, 0, 1}},
                          {{10, 0, 5}, {0, 0, 1}, {}, {1, 0, 0, 1}},
                          {{0, 10, 0}, {0, 0, 1}, {}, {1, 0, 0, 1}}};
    primitive.indices = {0, 1, 2};
    MeshWork work{primitive.vertices, primitive.indices};
    subdivide_mesh(work, 2);
    EXPECT_EQ(work.indices.size(), 3u * 16);
    EXPECT_EQ(work.vertices.size(), 15u);

    MeshWork large{std::vector<MeshVertex3d>(3), {}};
    large.indices.assign(300'000, 0);
    subdivide_mesh(large, 2);
    EXPECT_EQ(large.indices.size(), 1'200'000u) << "the second pass starts above 750,000 indices";

    Project project;
    WireMesh mesh;
    mesh.id = 9;
    mesh.primitives = Cow<std::vector<MeshPrimitive3d>>(std::vector{primitive});
    project.meshes_3d.push_back(mesh);
    Transform placement;
    placement.scale_x = -1;
    placement.scale_y = 3;
    const LocalGeometry placed =
        build_shape_geometry(project, placement, filled(RectangleGeometry{}), state_of(MeshGeometry3d{9, 0}));
    ASSERT_EQ(placed.vertices.size(), 3u);
    EXPECT_EQ(placed.vertices[1].position, glm::vec3(-10, 0, 10));
    EXPECT_TRUE(build_shape_geometry(project, placement, filled(RectangleGeometry{}), state_of(MeshGeometry3d{9, 1}))
                    .vertices.empty());
    EXPECT_TRUE(build_shape_geometry(project, placement, filled(RectangleGeometry{}), state_of(MeshGeometry3d{8, 0}))
                    .vertices.empty());
}

TEST(Mesh, KeepsItsNormalsOnTheOutsideWhenSmoothedMirroredOrStretched) {
    // One triangle, wound as an imported front face, whose normal agrees with the side it shows.
    MeshPrimitive3d primitive;
    const glm::vec3 n = glm::normalize(glm::vec3{50, 0, -100});
    for (const auto& p : {glm::vec3{0, 0, 0}, {10, 0, 5}, {0, 10, 0}}) {
        primitive.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {}, {0, 1, 0, 1}});
    }
    primitive.indices = {0, 1, 2};
    Project project;
    WireMesh mesh;
    mesh.id = 9;
    mesh.primitives = Cow<std::vector<MeshPrimitive3d>>(std::vector{primitive});
    project.meshes_3d.push_back(mesh);
    for (const auto& [scale_x, smooth] :
         {std::pair{1.0f, false}, {1.0f, true}, {-1.0f, false}, {-1.0f, true}, {3.0f, true}, {-0.5f, false}}) {
        Entity3d state = state_of(MeshGeometry3d{9, 0});
        state.smooth_normals = smooth;
        Transform placement;
        placement.scale_x = scale_x;
        placement.scale_y = 2;
        placement.rotation = 0.4f;
        const LocalGeometry placed = build_shape_geometry(project, placement, filled(RectangleGeometry{}), state);
        ASSERT_EQ(placed.indices.size(), 3u);
        const glm::vec3 face = glm::normalize(face_normal(placed.vertices, placed.indices, 0));
        for (const VertexInput& v : placed.vertices) {
            EXPECT_GT(glm::dot(v.normal, face), 0.9999f) << "scale_x " << scale_x << (smooth ? ", smoothed" : "");
            EXPECT_NEAR(glm::dot(glm::vec3(v.tangent), face), 0, 1e-5f) << "the tangent lies along the surface";
            EXPECT_EQ(v.tangent.w, scale_x < 0 ? -1 : 1);
        }
    }
}

TEST(BoxUvs, ProjectAlongTheDominantAxis) {
    std::vector<VertexInput> wall(3);
    wall[0].position = {0, 0, 0};
    wall[1].position = {0, 10, 0};
    wall[2].position = {0, 0, 20};
    for (auto& v : wall) v.normal = {1, 0, 0};
    apply_box_uvs_and_tangents(wall, 0, 3, std::vector<std::uint32_t>{0, 1, 2});
    EXPECT_EQ(wall[1].uv, glm::vec2(0, 1));
    EXPECT_EQ(wall[2].uv, glm::vec2(1, 0));
    EXPECT_NEAR(glm::dot(glm::vec3(wall[0].tangent), wall[0].normal), 0, 1e-6);
}

TEST(ShadowCaster, StopsAtTheLimitsAndMarksItsVertices) {
    std::vector<VertexInput> vertices(3);
    vertices[1].position = {2, 0, 0};
    vertices[2].position = {0, 2, 0};
    std::vector<ShadowCaster> casters(max_shadow_casters);
    std::vector<ShadowTriangle> triangles;
    register_shadow_caster(vertices, 0, 3, std::vector<std::uint32_t>{0, 1, 2}, casters, triangles);
    EXPECT_EQ(vertices[0].shadow.x, -1) << "the 129th caster is not made";
    casters.clear();
    register_shadow_caster(vertices, 0, 3, std::vector<std::uint32_t>{0, 1, 2}, casters, triangles);
    ASSERT_EQ(casters.size(), 1u);
    EXPECT_EQ(vertices[2].shadow.x, 0);
    EXPECT_EQ(casters[0].triangle_range, glm::uvec4(0, 1, 0, 0));
    EXPECT_NEAR(casters[0].center_radius.w, std::sqrt(2.0f), 1e-5);
}

TEST(ShadowCaster, TrianglesHoldBackWhatTheSurfaceDoesNotLetThrough) {
    struct Case {
        float alpha, transmission, metallic, model;
        float opacity;
    };
    // Half-clear glass lets half through; a metal is never clear; a Lambert surface is never metallic.
    for (const Case c : {Case{1, 0, 0, 0, 1}, Case{0.5f, 0, 0, 0, 0.5f}, Case{1, 1, 0, 0, 0}, Case{1, 0.5f, 0, 0, 0.5f},
                         Case{0.8f, 0.5f, 0.5f, 0, 0.6f}, Case{1, 1, 1, 1, 0}}) {
        std::vector<VertexInput> vertices(3);
        vertices[1].position = {2, 0, 0};
        vertices[2].position = {0, 2, 0};
        for (VertexInput& v : vertices) {
            v.color.a = c.alpha;
            v.optical.y = c.transmission;
            v.material.x = c.metallic;
            v.stylized.w = c.model;
        }
        std::vector<ShadowCaster> casters;
        std::vector<ShadowTriangle> triangles;
        register_shadow_caster(vertices, 0, 3, std::vector<std::uint32_t>{0, 1, 2}, casters, triangles);
        ASSERT_EQ(triangles.size(), 1u);
        EXPECT_FLOAT_EQ(triangles[0].a.w, c.opacity) << c.alpha << " " << c.transmission << " " << c.metallic;
        EXPECT_FLOAT_EQ(triangles[0].c.w, c.opacity);
    }
}

TextEntity text_of(std::string content, float size = 100) {
    TextEntity text;
    text.content = std::move(content);
    text.style.font_size = size;
    text.style.line_height = size * 1.2f;
    text.display_size = {400, 150};
    return text;
}

TEST(ExtrudedText, ALetterKeepsItsCountersAsHolesWhateverItsOutlines) {
    const struct {
        std::string family;
        std::string letter;
        std::size_t contours;
    } letters[] = {{"Roboto", "B", 3}, {std::string(test::cff_test_family), "o", 2}};
    for (const auto& letter : letters) {
        SCOPED_TRACE(letter.family);
        auto context = text_layout::new_text_layout_context(text_layout::SystemFonts::Exclude);
        ASSERT_TRUE(context.fonts.register_file(
            text_layout::FontFile::from_bytes(SharedBytes::of_static(test::cff_test_font))));
        TextEntity text = text_of(letter.letter);
        text.style.font_family = letter.family;
        const auto layout = text_layout::layout_text_glyphs(text, text.content, context);
        ASSERT_TRUE(layout);
        const auto contours = glyph_cluster_contours(layout->clusters[0], {0, 0});
        ASSERT_EQ(contours.size(), letter.contours);

        Entity entity = new_text_entity(text);
        const TextGeometry geometry =
            build_text_geometry(context, entity, {}, text, state_of(ExtrudedGeometry3d{}, 20, 0));
        ASSERT_TRUE(geometry.extruded);
        // The front cap covers the outline less the counters, and faces the viewer as shape caps do.
        double cap_area = 0;
        const auto& body = geometry.body;
        for (std::size_t t = 0; t < body.indices.size(); t += 3) {
            const glm::vec3 n = face_normal(body.vertices, body.indices, t);
            if (body.vertices[body.indices[t]].position.z == 0 && n.z > 0) cap_area += glm::length(n) / 2;
            EXPECT_FALSE(body.vertices[body.indices[t]].position.z == 0 && glm::normalize(n).z < -0.999f)
                << "a front cap triangle faces away";
        }
        double expected = 0;
        for (const Contour& contour : contours) expected += doubled_area(contour) / 2;
        EXPECT_NEAR(cap_area, std::abs(expected), std::abs(expected) * 1e-3);
        EXPECT_LT(std::abs(expected), std::abs(doubled_area(contours[0]) / 2) * 0.95) << "the counters are holes";
    }
}

TEST(ExtrudedText, AFontThatRunsItsOutlinesTheOtherWayBuildsTheSameSolid) {
    // Fonts disagree on which way outer contours run; the same glyph with every contour reversed must extrude alike.
    auto context = text_layout::new_text_layout_context(text_layout::SystemFonts::Exclude);
    const TextEntity text = text_of("B");
    const auto layout = text_layout::layout_text_glyphs(text, text.content, context);
    ASSERT_TRUE(layout);
    const std::vector<Contour> contours = glyph_cluster_contours(layout->clusters[0], {0, 0});
    std::vector<Contour> reversed = contours;
    for (Contour& contour : reversed) std::ranges::reverse(contour);
    const EntityTransform transform = EntityTransform::pivoted(at(0, 0), state_of(ExtrudedGeometry3d{}), {50, 50});
    const SurfaceAttributes attributes = surface_attributes({}, {1, 1, 1, 1}, 1);
    const auto extrude = [&](std::vector<Contour> outline) {
        LocalGeometry solid;
        EXPECT_TRUE(extrude_text_cluster({{solid.vertices, solid.indices}, transform, attributes}, std::move(outline),
                                         {20, 3, 3}));
        turn_to_front_face_winding(solid.indices);
        return solid;
    };
    const LocalGeometry once = extrude(contours), other = extrude(reversed);
    ASSERT_FALSE(once.indices.empty());
    EXPECT_EQ(other.indices.size(), once.indices.size());
    const auto front_cap_area = [](const LocalGeometry& solid) {
        double area = 0;
        for (std::size_t t = 0; t < solid.indices.size(); t += 3) {
            const glm::vec3 n = face_normal(solid.vertices, solid.indices, t);
            for (std::size_t k = 0; k < 3; ++k) EXPECT_GE(glm::dot(solid.vertices[solid.indices[t + k]].normal, n), 0);
            if (solid.vertices[solid.indices[t]].position.z == 0) area += n.z / 2;
        }
        return area;
    };
    const double area = front_cap_area(once);
    EXPECT_GT(area, 0) << "the front cap faces the viewer";
    EXPECT_NEAR(front_cap_area(other), area, area * 1e-4);
}

TEST(ExtrudedText, AnOffsetThatCollapsesDropsTheBevel) {
    auto context = text_layout::new_text_layout_context(text_layout::SystemFonts::Exclude);
    const TextEntity text = text_of("i", 12);
    Entity entity = new_text_entity(text);
    const TextGeometry geometry =
        build_text_geometry(context, entity, {}, text, state_of(ExtrudedGeometry3d{}, 40, 20));
    EXPECT_TRUE(geometry.bevel_dropped);
    EXPECT_FALSE(geometry.body.indices.empty());
}

} // namespace
} // namespace corvane::three_d
