#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_document/project_building.hpp"
#include "corvane_export/svg/svg_export.hpp"
#include "corvane_renderer/sketch.hpp"
#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

// The outside judge: the SVG drawn by rsvg-convert against our own picture of the same instant.

namespace corvane::test {
namespace {

using exporting::write_svg_document;

constexpr std::uint32_t side = 120;
/// Edges are smoothed a little differently by the two rasterisers; a wrong shape moves whole areas.
constexpr int channel_tolerance = 48;
constexpr double most_differing_share = 0.006;

Picture drawn_by_rsvg(const Project& project, double seconds, const std::string& name) {
    const ScratchFolder folder;
    const auto svg = folder.write(name + ".svg", write_svg_document(evaluate_project_at(project, seconds)));
    const auto png = folder / (name + ".png");
    const auto result =
        run_command(fmt::format("rsvg-convert -w {0} -h {0} -o '{1}' '{2}' 2>&1", side, png.string(), svg.string()));
    EXPECT_TRUE(result.succeeded) << result.text;
    return picture_of(png);
}

double share_differing(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) return 1;
    std::size_t differing = 0;
    for (std::uint32_t y = 0; y < a.height; ++y) {
        for (std::uint32_t x = 0; x < a.width; ++x) {
            const Pixel p = a.at(static_cast<int>(x), static_cast<int>(y)),
                        q = b.at(static_cast<int>(x), static_cast<int>(y));
            for (int c = 0; c < 4; ++c) {
                if (std::abs(p[c] - q[c]) > channel_tolerance) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(a.width) * a.height);
}

WireStroke stroke_of(Color color, float width, StrokeJoin join = StrokeJoin::Miter) {
    WireStroke stroke;
    stroke.color = color;
    stroke.width = width;
    stroke.join = join;
    return stroke;
}

const Color red = rgba(0.9f, 0.1f, 0.1f), blue = rgba(0.1f, 0.2f, 0.9f), green = rgba(0.1f, 0.7f, 0.2f);

Project stroked_star() {
    Sketch sketch(side, side);
    sketch.add(Shape{StarGeometry{{60, 60}, 50, 22, 5, 10}, solid(red), stroke_of(blue, 6)}, at(0, 0));
    sketch.add(Shape{StarGeometry{{30, 30}, 20, 8, 7, 0}, {}, stroke_of(green, 3, StrokeJoin::Round)}, at(0, 0, 0.7f));
    return sketch.project;
}

// A corner radius beyond half the short side gives round ends, as the renderer draws them.
Project pills() {
    Sketch sketch(side, side);
    sketch.add(rectangle(100, 30, solid(blue), {}, 200), at(10, 15));
    sketch.add(rectangle(30, 70, solid(green), stroke_of(red, 4), 1000), at(45, 45));
    return sketch.project;
}

Project gradients() {
    Sketch sketch(side, side);
    const GradientStop stops[] = {{0, rgba(1, 0.8f, 0)}, {0.5f, rgba(0.2f, 0.4f, 1, 0.6f)}, {1, rgba(0, 0.6f, 0.3f)}};
    WireFill linear = new_linear_gradient(stops, {0, 0}, {100, 50}).value();
    linear.color = rgba(1, 1, 1, 0.9f);
    sketch.add(rectangle(100, 50, linear), at(10, 5));
    sketch.add(Shape{EllipseGeometry{{80, 50}}, new_radial_gradient(stops, {40, 25}, 40).value(), {}}, at(20, 65));
    return sketch.project;
}

// An L shape, so that a lost flip or a wrong turn moves most of its area.
Shape corner_shape(Color color) {
    return Shape{PolygonGeometry{{{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 30}, {0, 30}}}, solid(color),
                 stroke_of(opaque_black, 2)};
}

Project flips() {
    Sketch sketch(side, side);
    Entity left = new_shape_entity(corner_shape(red));
    sketch.add(left, {.position = {55, 10}, .scale_x = -1});
    sketch.add(new_shape_entity(corner_shape(blue)), {.position = {65, 100}, .scale = 1.5f, .scale_y = -1});
    sketch.add(new_shape_entity(corner_shape(green)), {.position = {70, 40}, .scale_x = 0.5f, .scale_y = 2});
    return sketch.project;
}

// Halfway through a clip that turns, grows and moves a mirrored star; animated scales stay positive.
Project animated() {
    namespace build = document::test;
    Sketch sketch(side, side);
    const EntityID star =
        sketch.add(new_shape_entity(Shape{StarGeometry{{20, 20}, 20, 9, 5, 0}, solid(green), stroke_of(blue, 3)}),
                   {.position = {30, 30}, .scale_x = -1});
    const auto from_to = [](PropertyKind kind, float from, float to) {
        return build::track({kind}, {build::keyframe(0, from), build::keyframe(1, to)});
    };
    build::add_clip(
        sketch.project, build::id_of<ClipID>(1),
        build::clip(star, {from_to(PropertyKind::Rotation, 0, 1.2f), from_to(PropertyKind::Scale, 1, 2),
                           from_to(PropertyKind::ScaleY, 1, 0.5f), from_to(PropertyKind::PositionX, 30, 90)}));
    return sketch.project;
}

double share_painted(const Picture& picture) {
    const Picture blank{Bytes(picture.pixels.size(), 255), picture.width, picture.height};
    return share_differing(picture, blank);
}

TEST(SvgRendering, MatchesOurPictureOfTheSameInstant) {
    struct Case {
        std::string name;
        Project project;
        double seconds;
    };
    const Case cases[] = {
        {"stroked-star", stroked_star(), 0}, {"pills", pills(), 0},
        {"gradients", gradients(), 0},       {"flips", flips(), 0},
        {"animated", animated(), 0.5},
    };
    for (const Case& c : cases) {
        const Picture ours = render(c.project, side, side, c.seconds);
        const Picture theirs = drawn_by_rsvg(c.project, c.seconds, c.name);
        ours.keep("svg-" + c.name + "-ours");
        theirs.keep("svg-" + c.name + "-rsvg");
        EXPECT_GT(share_painted(ours), 0.05) << c.name;
        EXPECT_LT(share_differing(ours, theirs), most_differing_share) << c.name;
    }
}

// The comparison itself must notice a shape out of place.
TEST(SvgRendering, NoticesAShapeOutOfPlace) {
    const Project project = flips();
    Project unflipped = project;
    for (auto& [id, entity] : unflipped.entities) entity.transform.scale_x = std::abs(entity.transform.scale_x);
    EXPECT_GT(share_differing(render(project, side, side), drawn_by_rsvg(unflipped, 0, "unflipped")),
              10 * most_differing_share);
}

} // namespace
} // namespace corvane::test
