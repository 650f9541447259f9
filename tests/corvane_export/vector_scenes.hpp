#pragma once

#include "corvane_document/project_building.hpp"
#include "corvane_renderer/sketch.hpp"
#include "support/exif_photo.hpp"
#include "support/shell_command.hpp"

#include <cstdlib>

// Small scenes that outside renderers draw from our vector files, and how their pictures are compared with ours.

namespace corvane::test::vector_scenes {

constexpr std::uint32_t side = 120;
/// Edges are smoothed a little differently by the two rasterisers; a wrong shape moves whole areas.
constexpr int channel_tolerance = 48;
constexpr double most_differing_share = 0.006;

inline double share_differing(const Picture& a, const Picture& b) {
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

inline WireStroke stroke_of(Color color, float width, StrokeJoin join = StrokeJoin::Miter) {
    WireStroke stroke;
    stroke.color = color;
    stroke.width = width;
    stroke.join = join;
    return stroke;
}

inline const Color red = rgba(0.9f, 0.1f, 0.1f), blue = rgba(0.1f, 0.2f, 0.9f), green = rgba(0.1f, 0.7f, 0.2f);

inline Project stroked_star() {
    Sketch sketch(side, side);
    sketch.add(Shape{StarGeometry{{60, 60}, 50, 22, 5, 10}, solid(red), stroke_of(blue, 6)}, at(0, 0));
    sketch.add(Shape{StarGeometry{{30, 30}, 20, 8, 7, 0}, {}, stroke_of(green, 3, StrokeJoin::Round)}, at(0, 0, 0.7f));
    return sketch.project;
}

// A corner radius beyond half the short side gives round ends, as the renderer draws them.
inline Project pills() {
    Sketch sketch(side, side);
    sketch.add(rectangle(100, 30, solid(blue), {}, 200), at(10, 15));
    sketch.add(rectangle(30, 70, solid(green), stroke_of(red, 4), 1000), at(45, 45));
    return sketch.project;
}

inline Project gradients() {
    Sketch sketch(side, side);
    const GradientStop stops[] = {{0, rgba(1, 0.8f, 0)}, {0.5f, rgba(0.2f, 0.4f, 1, 0.6f)}, {1, rgba(0, 0.6f, 0.3f)}};
    WireFill linear = new_linear_gradient(stops, {0, 0}, {100, 50}).value();
    linear.color = rgba(1, 1, 1, 0.9f);
    sketch.add(rectangle(100, 50, linear), at(10, 5));
    sketch.add(Shape{EllipseGeometry{{80, 50}}, new_radial_gradient(stops, {40, 25}, 40).value(), {}}, at(20, 65));
    return sketch.project;
}

// An L shape, so that a lost flip or a wrong turn moves most of its area.
inline Shape corner_shape(Color color) {
    return Shape{PolygonGeometry{{{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 30}, {0, 30}}}, solid(color),
                 stroke_of(opaque_black, 2)};
}

inline Project flips() {
    Sketch sketch(side, side);
    Entity left = new_shape_entity(corner_shape(red));
    sketch.add(left, {.position = {55, 10}, .scale_x = -1});
    sketch.add(new_shape_entity(corner_shape(blue)), {.position = {65, 100}, .scale = 1.5f, .scale_y = -1});
    sketch.add(new_shape_entity(corner_shape(green)), {.position = {70, 40}, .scale_x = 0.5f, .scale_y = 2});
    return sketch.project;
}

// Halfway through a clip that turns, grows and moves a mirrored star, squashing it unless `squashed` is false;
// animated scales stay positive.
inline Project animated(bool squashed = true) {
    namespace build = document::test;
    Sketch sketch(side, side);
    const EntityID star =
        sketch.add(new_shape_entity(Shape{StarGeometry{{20, 20}, 20, 9, 5, 0}, solid(green), stroke_of(blue, 3)}),
                   {.position = {30, 30}, .scale_x = -1});
    const auto from_to = [](PropertyKind kind, float from, float to) {
        return build::track({kind}, {build::keyframe(0, from), build::keyframe(1, to)});
    };
    std::vector<PropertyTrack> tracks{from_to(PropertyKind::Rotation, 0, 1.2f), from_to(PropertyKind::Scale, 1, 2),
                                      from_to(PropertyKind::PositionX, 30, 90)};
    if (squashed) tracks.push_back(from_to(PropertyKind::ScaleY, 1, 0.5f));
    build::add_clip(sketch.project, build::id_of<ClipID>(1), build::clip(star, std::move(tracks)));
    return sketch.project;
}

/// A photo that its camera stored on its side, red with a blue quarter, and says so in its orientation tag; it is
/// shown half as large again as its pixels, which a player must not draw at their own size.
inline Project phone_photo(ImageFormat format = ImageFormat::Jpeg) {
    const bool png = format == ImageFormat::Png;
    const auto stored = run_command("ffmpeg -v error -f lavfi -i 'color=red:64x32,drawbox=32:0:32:16:blue:fill' "
                                    "-frames:v 1 " +
                                    std::string(png ? "-c:v png" : "-c:v mjpeg -q:v 2") + " -f image2pipe -");
    EXPECT_TRUE(stored.succeeded);
    const Bytes bytes(stored.text.begin(), stored.text.end());
    const Bytes turned = png ? with_png_exif(bytes, 6) : with_exif_orientation(bytes, 6);
    Sketch sketch(side, side);
    sketch.add(
        new_image_entity(ImageEntity{
            .bytes = SharedBytes(turned), .format = format, .intrinsic_size = {32, 64}, .display_size = {48, 96}}),
        at(30, 10));
    return sketch.project;
}

inline double share_painted(const Picture& picture) {
    const Picture blank{Bytes(picture.pixels.size(), 255), picture.width, picture.height};
    return share_differing(picture, blank);
}

} // namespace corvane::test::vector_scenes
