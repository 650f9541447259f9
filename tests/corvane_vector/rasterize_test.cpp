#include "corvane_vector/rasterize.hpp"
#include "support/picture.hpp"
#include "support/resident_peak.hpp"

#include <cmath>
#include <functional>
#include <numbers>

namespace corvane::vector {
namespace {

using test::is_about;
using test::Picture;

constexpr Color red{1, 0, 0, 1};
constexpr Color blue{0, 0, 1, 1};
constexpr Color white{1, 1, 1, 1};
constexpr Color amber{1, 0.7f, 0.2f, 1};
constexpr Rect square{0, 0, 40, 40};

Picture draw(const Scene& scene, const PixelRect& area = {0, 0, 40, 40}, const RasterOptions& options = {}) {
    Picture picture{Bytes(area.pixel_count() * pixel_bytes), static_cast<std::uint32_t>(area.width()),
                    static_cast<std::uint32_t>(area.height())};
    rasterize(scene, PixmapView::packed(picture.pixels.data(), area), options);
    return picture;
}

BezierPath line(Point from, Point to) {
    BezierPath path;
    path.move_to(from);
    path.line_to(to);
    return path;
}

Image checker() { return Image(Bytes{255, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255}, 2, 2); }

/// Every kind of item, in cells of 100 pixels, six to a row.
Scene sampler() {
    const Shape disc(BezierPath::ellipse({-38, -38, 38, 38}));
    const Shape card(BezierPath::rounded_rectangle({-36, -28, 36, 28}, 10));
    const Shape zigzag(BezierPath::polygon(std::vector<Point>{{-30, 25}, {-10, -28}, {5, 10}, {32, -20}}));
    const std::vector<GradientStop> stops{{0, amber}, {0.5, red}, {1, blue}};
    SceneBuilder scene;
    int cell = 0;
    const auto next = [&] {
        const Point center{cell % 6 * 100 + 50.3, cell / 6 * 100 + 50.6};
        ++cell;
        return Affine::translate(center) * Affine::rotate(0.2);
    };
    scene.fill(disc, next(), amber);
    scene.fill(card, next(), LinearGradient{{-25, 0}, {25, 0}, stops});
    scene.fill(disc, next(), RadialGradient{{-10, -10}, 45, stops});
    scene.stroke(zigzag, next(), {.width = 7}, blue);
    scene.stroke(card, next(), {.width = 5, .cap = LineCap::Round, .dashes = {12, 9, 0, 9}}, red);
    scene.draw_blurred_rectangle({-30, -24, 30, 24}, 20, 5, next(), {0, 0, 0, 0.8f});
    for (const auto quality : {ImageQuality::Medium, ImageQuality::High}) {
        scene.draw_image(checker(), next() * Affine::scale(35) * Affine::translate({-1, -1}), 0.9f, quality);
    }
    for (const auto push : {&SceneBuilder::push_clip, &SceneBuilder::push_clip_outside}) {
        const Affine place = next();
        (scene.*push)(zigzag, place);
        scene.fill(card, place, blue);
        scene.pop();
    }
    const Affine masked = next();
    scene.push_layer(1);
    scene.fill(card, masked, red);
    scene.push_luminance_mask(1);
    scene.fill(disc, masked, LinearGradient{{-38, 0}, {38, 0}, {{0, {0, 0, 0, 1}}, {1, white}}});
    scene.pop();
    scene.pop();
    SceneBuilder nested;
    nested.draw_placeholder(0, square);
    nested.stroke(square, {}, {.width = 3, .join = LineJoin::Round}, red);
    scene.append(nested.finish(), next() * Affine::translate({-20, -20}));
    for (int mode = 0; mode <= static_cast<int>(BlendMode::Exclusion); ++mode) {
        const Affine place = next();
        scene.fill(card, place, amber);
        scene.fill(Rect{0, -28, 20, 28}, place, Color{0.3f, 0.1f, 0.6f, 1});
        scene.push_layer(0.9f, static_cast<BlendMode>(mode));
        scene.fill(disc, place * Affine::translate({8, 12}) * Affine::scale(0.8), Color{0.2f, 0.7f, 0.6f, 1});
        scene.pop();
    }
    // Glyph outlines: each letter is one shape, drawn wherever it recurs; a counter winds the other way.
    BezierPath letter_o = BezierPath::ellipse({-9, -13, 9, 13});
    letter_o.append(BezierPath::ellipse({-4.5, -9, 4.5, 9}), Affine::scale(-1, 1));
    const Shape o(letter_o);
    const Shape i(Rect{-2.5, -13, 2.5, 13});
    Affine pen = next() * Affine::translate({-23, 0});
    for (const Shape* glyph : {&o, &i, &o}) {
        const double width = glyph->bounds().width();
        scene.fill(*glyph, pen * Affine::translate({width / 2, 0}), Color{0.1f, 0.1f, 0.1f, 1});
        pen = pen * Affine::translate({width + 3, 0});
    }
    return scene.finish();
}

TEST(Rasterize, GivesTheSamePixelsInAnyBandsAndTiles) {
    Pixmap supplied({0, 0, 40, 40});
    SceneBuilder filling;
    filling.fill(BezierPath::ellipse(square), {}, blue);
    rasterize(filling.finish(), supplied.view());
    const Scene scene = sampler();
    const PixelRect area{0, 0, 600, 500};
    const RasterOptions options{.background = white, .placeholders = {&supplied, 1}, .band_height = 400};
    const Picture whole = draw(scene, area, options);
    whole.keep("vector_items");

    for (const std::int64_t band_height : {7, 32}) {
        const Picture banded = draw(scene, area, {white, options.placeholders, band_height});
        EXPECT_LE(test::largest_difference(whole.pixels, banded.pixels), 1) << band_height;
    }
    Bytes tiled(whole.pixels.size());
    for (std::int64_t left = 0; left < area.x1; left += 75) {
        rasterize(scene, PixmapView::packed(tiled.data(), area).part({left, 0, left + 75, area.y1}), options);
    }
    EXPECT_LE(test::largest_difference(whole.pixels, tiled), 1);
}

/// Rows of glyphs, each an "o" with its counter or an "i", set closer than their height as a long text's lines are.
std::vector<BezierPath> glyph_rows(int rows, int columns) {
    std::vector<BezierPath> glyphs;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Point at{column * 11.3 + row % 3, row * 20.6};
            BezierPath glyph;
            if ((row + column) % 3 == 0) {
                glyph = BezierPath::rectangle({at.x + 2, at.y, at.x + 6, at.y + 26});
            } else {
                glyph = BezierPath::ellipse({at.x, at.y, at.x + 10, at.y + 26});
                // The counter winds the other way.
                glyph.append(BezierPath::ellipse({-2, -8, 2, 8}),
                             Affine::translate({at.x + 5, at.y + 13}) * Affine::scale(-1, 1));
            }
            glyphs.push_back(std::move(glyph));
        }
    }
    return glyphs;
}

BezierPath joined(std::span<const BezierPath> glyphs, const std::function<bool(const Rect&)>& keeps) {
    BezierPath outline;
    for (const BezierPath& glyph : glyphs)
        if (keeps(*glyph.control_bounds())) outline.append(glyph);
    return outline;
}

TEST(Shape, ALongOutlineRunsInPiecesOfWholeSubpaths) {
    const std::vector<BezierPath> glyphs = glyph_rows(30, 40);
    const Shape text(joined(glyphs, [](const Rect&) { return true; }));
    const std::span<const PathElement> all = text.path().elements();
    ASSERT_GT(text.pieces().size(), 10u);
    std::size_t next = 0;
    for (const ShapePiece& piece : text.pieces()) {
        ASSERT_EQ(piece.elements.data(), all.data() + next) << "in order, none left out";
        EXPECT_EQ(piece.elements.front().verb, PathVerb::Move);
        for (const PathElement& element : piece.elements) EXPECT_TRUE(piece.bounds.contains(element.to));
        next += piece.elements.size();
    }
    EXPECT_EQ(next, all.size());
    EXPECT_EQ(Shape(glyphs.front()).pieces().size(), 1u);
}

TEST(Rasterize, ALongOutlineDrawsAsTheSubpathsNearTheAreaAlone) {
    const std::vector<BezierPath> glyphs = glyph_rows(60, 50);
    const PixelRect area{203, 405, 331, 517};
    const Rect box = area.to_rect();
    // Those in the area's rows, left of it included, since what they add to its first column cancels only in the sums.
    const auto near = [&](const Rect& glyph) {
        return glyph.y1 > box.y0 - 2 && glyph.y0 < box.y1 + 2 && glyph.x0 < box.x1 + 2;
    };
    const Affine place = Affine::translate({0.4, 0.3});
    const auto picture = [&](const BezierPath& outline) {
        SceneBuilder scene;
        scene.fill(Shape(outline), place, Color{0.1f, 0.1f, 0.2f, 1});
        return draw(scene.finish(), area, {.background = white, .band_height = 16});
    };
    const Picture whole = picture(joined(glyphs, [](const Rect&) { return true; }));
    whole.keep("long_outline");
    EXPECT_EQ(test::largest_difference(whole.pixels, picture(joined(glyphs, near)).pixels), 0);
}

/// `count` points round a wavy ring about (200, 200), each turning a corner, closed or open.
BezierPath wavy_ring(int count, bool closed) {
    BezierPath ring;
    for (int index = 0; index < count; ++index) {
        const double angle = 2 * std::numbers::pi * index / count;
        const double radius = 150 + 6 * std::sin(angle * count / 3) + (index % 2 ? 3 : -3);
        const Point point{200 + radius * std::cos(angle), 200 + radius * std::sin(angle)};
        if (index == 0) {
            ring.move_to(point);
        } else {
            ring.line_to(point);
        }
    }
    if (closed) ring.close();
    return ring;
}

TEST(Rasterize, ALongStrokeOrFillDrawsInEachBandOnlyItsPiecesNearIt) {
    // A closed ring crosses each band twice and begins inside one; an open one ends in caps. Cut into the pieces near
    // each band or tile, both keep their joins, their caps and their pixels, as a fill keeps its own.
    SceneBuilder drawn;
    drawn.fill(Shape(wavy_ring(3000, true)), Affine::translate({-60, 40}), amber);
    drawn.stroke(Shape(wavy_ring(3000, true)), {}, {.width = 9, .join = LineJoin::Miter, .miter_limit = 10}, blue);
    drawn.stroke(Shape(wavy_ring(2000, false)),
                 Affine::translate({200, 200}) * Affine::scale(0.6) * Affine::translate({-200, -200}),
                 {.width = 7, .cap = LineCap::Square, .join = LineJoin::Round}, red);
    // Subpaths that begin far from where the one before ended.
    BezierPath rungs;
    for (int rung = 0; rung < 8; ++rung) {
        rungs.move_to({30.0 + rung * 5, 20.0 + rung * 47});
        rungs.line_to({370.0 - rung * 9, 25.0 + rung * 47});
    }
    drawn.stroke(Shape(rungs), {}, {.width = 5, .cap = LineCap::Round}, amber);
    const Scene scene = drawn.finish();
    const PixelRect area{0, 0, 400, 400};
    const Picture whole = draw(scene, area, {.background = white, .band_height = 400});
    whole.keep("long_stroke");
    for (const std::int64_t band_height : {7, 32}) {
        const Picture banded = draw(scene, area, {.background = white, .band_height = band_height});
        EXPECT_LE(test::largest_difference(whole.pixels, banded.pixels), 1) << band_height;
    }
    Bytes tiled(whole.pixels.size());
    for (std::int64_t top = 0; top < area.y1; top += 45) {
        for (std::int64_t left = 0; left < area.x1; left += 75) {
            const PixelRect tile{left, top, std::min(left + 75, area.x1), std::min(top + 45, area.y1)};
            rasterize(scene, PixmapView::packed(tiled.data(), area).part(tile), {.background = white});
        }
    }
    EXPECT_LE(test::largest_difference(whole.pixels, tiled), 1);

    // A million lines across 1,000 rows, 88 MB flattened and as the stroker's segments: each band held all of them.
    BezierPath zigzag;
    zigzag.move_to({0, 0});
    for (int index = 1; index <= 1'000'000; ++index) zigzag.line_to({index % 2 ? 400.0 : 0.0, index / 1000.0});
    const Shape long_outline(std::move(zigzag));
    for (const bool stroked : {true, false}) {
        SceneBuilder long_scene;
        if (stroked) {
            long_scene.stroke(long_outline, {}, {.width = 1}, blue);
        } else {
            long_scene.fill(long_outline, {}, blue);
        }
        const Scene many = long_scene.finish();
        const std::uint64_t before = test::forget_peak();
        draw(many, {0, 0, 400, 1000}, {.background = white, .band_height = 10});
        if constexpr (test::peak_tells_what_is_held) {
            EXPECT_LT(test::resident_peak() - before, std::uint64_t{64} << 20) << stroked;
        }
    }
}

TEST(Rasterize, AShapeJoinedOfPartsFillsAndStrokesAsTheOnePathOfThemAll) {
    const std::vector<BezierPath> glyphs = glyph_rows(40, 30);
    // Parts of uneven length, as a text's lines are, each with pieces of its own; an empty one among them.
    std::vector<Shape> parts;
    BezierPath part;
    for (std::size_t index = 0; index < glyphs.size(); ++index) {
        part.append(glyphs[index]);
        if (index % 37 == 36 || index % 101 == 3) parts.emplace_back(std::exchange(part, {}));
        if (index == 500) parts.emplace_back(BezierPath());
    }
    parts.emplace_back(std::move(part));
    const BezierPath all = joined(glyphs, [](const Rect&) { return true; });
    const Shape whole(all);
    const Shape pieced = Shape::joined(parts);
    EXPECT_EQ(pieced.bounds(), whole.bounds());
    EXPECT_GT(pieced.pieces().size(), whole.pieces().size());
    const PixelRect area{40, 300, 250, 420};
    const Affine place = Affine::translate({-30.3, -270.6}) * Affine::scale(1.25);
    const auto picture = [&](const Shape& shape) {
        SceneBuilder scene;
        scene.fill(shape, place, Color{0.1f, 0.1f, 0.2f, 1});
        scene.stroke(shape, place, StrokeStyle{.width = 1.5}, amber);
        return draw(scene.finish(), area, {.background = white, .band_height = 16});
    };
    EXPECT_EQ(test::largest_difference(picture(pieced).pixels, picture(whole).pixels), 0);
    EXPECT_EQ(pieced.path(), all);
    EXPECT_TRUE(Shape::joined({Shape(BezierPath())}).empty());
}

TEST(Rasterize, ClipsBlendWithTheirBackdropAndLayersDoNot) {
    const auto multiplied_inside = [](auto push) {
        SceneBuilder scene;
        scene.fill(square, {}, Color{1, 0.5f, 0, 1});
        push(scene);
        scene.push_layer(1, BlendMode::Multiply);
        scene.fill(square, {}, Color{0.5f, 0.5f, 1, 1});
        scene.pop();
        scene.pop();
        return draw(scene.finish());
    };
    const Picture clipped = multiplied_inside([](auto& scene) { scene.push_clip(BezierPath::ellipse(square), {}); });
    EXPECT_THAT(clipped.at(20, 20), is_about({128, 64, 0, 255}));
    EXPECT_THAT(clipped.at(1, 1), is_about({255, 128, 0, 255}));
    EXPECT_THAT(multiplied_inside([](auto& scene) { scene.push_layer(1); }).at(20, 20), is_about({128, 128, 255, 255}));
}

TEST(Rasterize, ALayerFadesItsContentAsOne) {
    for (const int copies : {1, 2}) {
        SceneBuilder scene;
        scene.push_layer(0.5f);
        for (int copy = 0; copy < copies; ++copy) scene.fill(square, {}, red);
        scene.pop();
        EXPECT_THAT(draw(scene.finish()).at(5, 5), is_about({128, 0, 0, 128})) << copies;
    }
}

TEST(Rasterize, StrokesCoverTheAreaOfTheirCapsJoinsAndDashes) {
    constexpr double pi = std::numbers::pi;
    const BezierPath straight = line({30, 50.3}, {70, 50.3});
    const BezierPath box = BezierPath::rectangle({30, 30, 70, 70});
    const BezierPath circle = BezierPath::ellipse({20, 20, 80, 80});
    const struct {
        const char* name;
        BezierPath path;
        StrokeStyle style;
        double area;
    } cases[] = {
        {"butt", straight, {10}, 400},
        {"square", straight, {10, LineCap::Square}, 500},
        {"round", straight, {10, LineCap::Round}, 400 + 25 * pi},
        {"dot", line({50, 50}, {50, 50}), {20, LineCap::Round}, 100 * pi},
        {"miter", box, {10}, 1600},
        {"bevel", box, {.width = 10, .join = LineJoin::Bevel}, 1550},
        {"miter over its limit", box, {.width = 10, .miter_limit = 1.4}, 1550},
        {"round join", box, {.width = 10, .join = LineJoin::Round}, 1500 + 25 * pi},
        {"wider than its shape", box, {50}, 8100},
        {"ring", circle, {16}, 60 * pi * 16},
        {"dashed ring", circle, {.width = 4, .dashes = {5 * pi, 10 * pi}}, 20 * pi * 4},
        {"odd dashes with an offset", straight, {.width = 10, .dashes = {15}, .dash_offset = -5}, 200},
        {"dash across the start", box, {.width = 10, .dashes = {40, 120}, .dash_offset = 20}, 400},
    };
    for (const auto& [name, path, style, area] : cases) {
        SceneBuilder scene;
        scene.stroke(path, {}, style, red);
        const Picture picture = draw(scene.finish(), {0, 0, 100, 100});
        double covered = 0;
        for (std::size_t index = 3; index < picture.pixels.size(); index += 4) covered += picture.pixels[index] / 255.0;
        EXPECT_NEAR(covered, area, 3) << name;
    }
}

TEST(Rasterize, ABlurredRectangleMatchesTheConvolutionOfTheSharpOne) {
    const Rect rect{30, 30, 90, 80};
    for (const auto& [radius, deviation] : {std::pair{0.0, 4.0}, {25.0, 2.0}, {12.0, 8.0}}) {
        SceneBuilder scene;
        scene.fill(BezierPath::rounded_rectangle(rect, radius), {}, red);
        const Picture sharp = draw(scene.finish(), {0, 0, 120, 120});
        scene.draw_blurred_rectangle(rect, radius, deviation, {}, red);
        const Picture blurred = draw(scene.finish(), {0, 0, 120, 120});
        for (const auto& [x, y] : {std::pair{37, 37}, {30, 50}, {50, 31}, {60, 55}, {88, 78}, {80, 36}}) {
            double expected = 0;
            for (int dy = -28; dy <= 28; ++dy) {
                for (int dx = -28; dx <= 28; ++dx) {
                    const double variance = deviation * deviation;
                    expected += sharp.alpha_at(x + dx, y + dy) * std::exp(-(dx * dx + dy * dy) / (2 * variance)) /
                                (2 * std::numbers::pi * variance);
                }
            }
            EXPECT_NEAR(blurred.alpha_at(x, y), expected, 4) << radius << " at " << x << ", " << y;
        }
    }
}

TEST(Rasterize, HostileItemsLeaveTheRestOfThePictureAlone) {
    const double nan = std::nan("");
    const Shape stripe(line({0, 10}, {40, 10}));
    SceneBuilder scene;
    for (const Affine& transform : {Affine::scale(0), Affine::scale(1, 0), Affine::scale(nan), Affine::scale(1e-170),
                                    Affine::translate({INFINITY, 0}), Affine::scale(1e200)}) {
        scene.fill(square, transform, red);
        scene.stroke(stripe, transform, {}, red);
        scene.draw_image(checker(), transform, 1, ImageQuality::High);
        scene.push_clip(square, transform);
        scene.fill(square, {}, red);
        scene.pop();
    }
    scene.fill(line({0, 0}, {nan, 30}), {}, red);
    scene.fill(Rect{0, 0, 4, 4}, {}, RadialGradient{{nan, 0}, -1, {{0, red}, {1, blue}}});
    scene.stroke(stripe, {}, {.width = 2, .dashes = {0, 0}}, red);
    scene.stroke(stripe, Affine::translate({0, 5}), {.width = 2, .dashes = {1e-9, 3e-9}}, red);
    scene.stroke(stripe, Affine::translate({0, 10}), {.width = 2, .dashes = {50, 1e-3}, .dash_offset = 1e30}, red);
    const float nan_channel = std::nanf("");
    scene.fill(Rect{0, 0, 4, 4}, {}, LinearGradient{{1, 1}, {1, 1}, {{nan, red}, {0.5, {nan_channel, 0, 0, 1}}}});
    scene.fill(Rect{0, 0, 4, 4}, {}, LinearGradient{{0, 0}, {4, 0}, {{1, red}, {0, blue}, {-3, red}}});
    scene.stroke(stripe, {}, {.width = INFINITY, .miter_limit = nan}, red);
    scene.stroke(stripe, {}, {.width = 2, .dashes = {-4, 3}, .dash_offset = nan}, red);
    scene.stroke(BezierPath::rectangle({1, 1, 3, 3}), {}, {.width = 1e300, .join = LineJoin::Round}, red);
    scene.draw_blurred_rectangle({0, 0, 4, 4}, nan, 1e300, {}, red);
    scene.draw_blurred_rectangle({0, 0, 4, 4}, INFINITY, nan, {}, red);
    scene.draw_image(checker(), Affine::scale(2), nan_channel, ImageQuality::Medium);
    scene.fill(Rect{0, 30, 40, 40}, {}, blue);

    const Picture picture = draw(scene.finish(), {0, 0, 40, 40}, {.band_height = 40});
    EXPECT_EQ(picture.alpha_at(20, 5), 0);
    EXPECT_EQ(picture.alpha_at(20, 10), 255);
    EXPECT_THAT(picture.alpha_at(20, 15), is_about(64));
    EXPECT_THAT(picture.at(20, 35), is_about({0, 0, 255, 255}));
}

TEST(Rasterize, HugeGeometryIsRightInsideTheView) {
    for (const double size : {1e5, 1e9, 1e14}) {
        SCOPED_TRACE(size);
        SceneBuilder scene;
        scene.fill(BezierPath::ellipse({20 - size, 30, 20 + size, 30 + 2 * size}), {}, blue);
        scene.stroke(line({-size, 10}, {size, 10}), {}, {.width = 4, .dashes = {10, 10}}, red);
        scene.stroke(line({-size, 20}, {size, 20}), {}, {.width = 4}, red);
        const Picture picture = draw(scene.finish());
        EXPECT_EQ(picture.alpha_at(20, 28), 0);
        EXPECT_THAT(picture.at(20, 32), is_about({0, 0, 255, 255}));
        EXPECT_EQ(picture.alpha_at(5, 10), 255);
        EXPECT_EQ(picture.alpha_at(15, 10), 0);
        EXPECT_EQ(picture.alpha_at(15, 20), 255);
    }
}

TEST(Rasterize, AReducedImageIsAveragedWithoutADarkFringe) {
    Bytes stripes;
    for (int index = 0; index < 64 * 64; ++index) stripes.insert(stripes.end(), 4, index % 8 == 0 ? 255 : 0);
    SceneBuilder scene;
    scene.draw_image(Image(stripes, 64, 64), Affine::scale(0.125), 1, ImageQuality::Medium);
    Picture picture = draw(scene.finish());
    unpremultiply(picture.pixels);
    EXPECT_THAT(picture.at(4, 4), is_about({255, 255, 255, 32}));
}

TEST(Scene, ReportsOnlyThePartOfAPlaceholderThatShows) {
    SceneBuilder inner;
    inner.draw_placeholder(3, {0, 0, 100, 100});
    inner.draw_placeholder(4, {500, 0, 600, 100});
    SceneBuilder outer;
    outer.push_clip(Rect{20, 20, 60, 60}, {});
    outer.append(inner.finish(), Affine::translate({10, 0}));
    outer.pop();

    std::vector<std::pair<PlaceholderId, Rect>> seen;
    outer.finish().visit_placeholders({0, 0, 1000, 50},
                                      [&](PlaceholderId id, const Rect& part) { seen.emplace_back(id, part); });
    EXPECT_THAT(seen, testing::ElementsAre(testing::Pair(3, Rect{10, 20, 50, 50})));
}

} // namespace
} // namespace corvane::vector
