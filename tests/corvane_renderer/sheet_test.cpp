#include "sketch.hpp"

#include "corvane_image/png_encoder.hpp"

// Every shape kind, stroke alignment, paint, blend mode and effect on one sheet, for a person to look at
// (LUMENFOLD_TEST_PICTURES) and for probes that each cell drew something.

namespace corvane::test {
namespace {

constexpr float cell_width = 160;
constexpr float cell_height = 120;
constexpr int columns = 8;

struct SheetMaker {
    Sketch sketch{cell_width * columns, cell_height * 6, rgba(0.95f, 0.95f, 0.92f)};
    int cell = 0;
    std::vector<std::pair<float, float>> probes;

    /// The top-left corner of the next cell, with a probe at its middle.
    Transform next(float x = 30, float y = 20) {
        const float left = static_cast<float>(cell % columns) * cell_width;
        const float top = static_cast<float>(cell / columns) * cell_height;
        ++cell;
        probes.push_back({left + cell_width / 2, top + cell_height / 2});
        return at(left + x, top + y);
    }
    EntityID add(document::Shape shape, std::vector<WireEffectInstance> effects = {}, float x = 30, float y = 20) {
        const EntityID id = sketch.add(std::move(shape), next(x, y));
        sketch.entity(id).effects = std::move(effects);
        return id;
    }
};

WireEffectInstance effect(Effect value) {
    static std::uint64_t next = 1;
    return {EffectID{Uuid{9, next++}}, std::move(value)};
}

const Color coral = rgba(0.95f, 0.4f, 0.35f);
const Color ink = rgba(0.1f, 0.12f, 0.2f);

PathGeometry wave_path() {
    PathSubpath open{
        {{{10, 60}, {}, Position{40, 0}}, {{90, 40}, Position{60, 80}, Position{110, 20}}, {{100, 80}, {}, {}}}, false};
    PathSubpath closed{{{{0, 0}, {}, {}}, {{30, 0}, {}, {}}, {{15, 25}, {}, {}}}, true};
    return {{open, closed}};
}

Bytes checker_png() {
    Bytes pixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool dark = (x + y) % 2 == 0;
            pixels.insert(pixels.end(), {std::uint8_t(dark ? 40 : 250), std::uint8_t(dark ? 90 : 200),
                                         std::uint8_t(dark ? 160 : 60), 255});
        }
    }
    return image::encode_png(pixels, {8, 8}).value();
}

TEST(Sheet, DrawsEveryKindOfContent) {
    SheetMaker sheet;
    const WireFill fill = solid(coral);
    const WireStroke outline{.color = ink, .width = 6};
    // Shapes.
    sheet.add(rectangle(100, 80, fill, outline, 16));
    sheet.add({EllipseGeometry{{100, 80}}, fill, outline});
    sheet.add({ArcGeometry{{50, 40}, {50, 40}, -30, 240, 0.4f}, fill, outline});
    sheet.add({StarGeometry{{50, 40}, 45, 20, 5, 0}, fill, outline});
    sheet.add({LineGeometry{{0, 0}, {100, 80}}, {}, WireStroke{.color = ink, .width = 8, .cap = StrokeCap::Round}});
    sheet.add({PolygonGeometry{{{0, 80}, {50, 0}, {100, 80}, {50, 50}}}, fill, outline});
    sheet.add({wave_path(), fill, outline});
    // Strokes: three alignments, dashes, a reveal over two subpaths, joins.
    for (const auto alignment : {StrokeAlignment::Inside, StrokeAlignment::Center, StrokeAlignment::Outside}) {
        WireStroke stroke{.color = rgba(0.1f, 0.12f, 0.2f, 0.7f), .width = 12, .alignment = alignment};
        sheet.add(rectangle(100, 80, solid(rgba(1, 0.85f, 0.3f)), stroke));
    }
    sheet.add(rectangle(100, 80, {}, WireStroke{.color = ink, .width = 4, .dash_pattern = {12, 6}}));
    document::Shape revealed{wave_path(), {}, WireStroke{.color = ink, .width = 5, .cap = StrokeCap::Round}, 0.6f};
    sheet.add(revealed);
    sheet.add({PolygonGeometry{{{0, 80}, {20, 0}, {40, 80}, {60, 0}, {80, 80}}},
               {},
               WireStroke{.color = ink, .width = 10, .join = StrokeJoin::Round}});
    // Paints.
    const std::vector<GradientStop> stops{
        {0, rgba(0.2f, 0.3f, 0.9f)}, {0.5f, rgba(0.9f, 0.3f, 0.6f)}, {1, rgba(1, 0.8f, 0.2f)}};
    sheet.add(rectangle(100, 80, WireFill{opaque_white, LinearGradient{{0, 0}, {100, 80}, stops}}));
    sheet.add({EllipseGeometry{{100, 80}}, WireFill{opaque_white, RadialGradient{{50, 40}, 50, stops}}, {}});
    sheet.add(rectangle(100, 80, WireFill{rgba(1, 1, 1, 0.5f), LinearGradient{{20, 0}, {80, 0}, stops}}));
    // Blend modes, each a disc over a two-colour square.
    for (int mode = 0; mode < 12; ++mode) {
        const Transform place = sheet.next();
        sheet.sketch.add(rectangle(50, 80, solid(rgba(0.2f, 0.5f, 0.9f))), place);
        sheet.sketch.add(rectangle(50, 80, solid(rgba(0.95f, 0.8f, 0.3f))),
                         at(place.position.x + 50, place.position.y));
        const EntityID disc = sheet.sketch.add(ellipse(70, 70, rgba(0.9f, 0.3f, 0.4f, 0.9f)),
                                               at(place.position.x + 15, place.position.y + 5));
        sheet.sketch.entity(disc).blend_mode = static_cast<BlendMode>(mode);
    }
    // Effects.
    sheet.add(rectangle(90, 70, fill, {}, 12), {effect(DropShadowEffect{{8, 8}, 12, 4, rgba(0, 0, 0, 0.5f)})});
    sheet.add(rectangle(90, 70, fill), {effect(LayerBlurEffect{10})});
    sheet.add(rectangle(100, 80, fill),
              {effect(DisplacementEffect{{10, 10}}), effect(BulgeEffect{{0.5f, 0.5f}, 60, 0.8f})});
    {
        const Transform place = sheet.next(10, 10);
        for (int bar = 0; bar < 5; ++bar) {
            sheet.sketch.add(rectangle(12, 100, solid(bar % 2 ? ink : coral)),
                             at(place.position.x + bar * 28.0f, place.position.y));
        }
        const EntityID glass = sheet.sketch.add(rectangle(100, 50, solid(rgba(0, 0, 0, 0)), {}, 10),
                                                at(place.position.x + 20, place.position.y + 25));
        sheet.sketch.entity(glass).effects = {effect(GlassEffect{10, 0.4f, 0.2f, rgba(0.6f, 0.9f, 1, 0.35f)})};
        const EntityID frosted = sheet.sketch.add(rectangle(40, 40, solid(rgba(1, 1, 1, 0.2f))),
                                                  at(place.position.x + 90, place.position.y + 5));
        sheet.sketch.entity(frosted).effects = {effect(BackgroundBlurEffect{6})};
    }
    {
        TextEntity glowing = text("Glow", 44, opaque_white);
        const EntityID id = sheet.sketch.add(glowing, sheet.next(20, 25));
        sheet.sketch.entity(id).effects = {effect(GlowEffect{12, 2.5f, rgba(1, 0.3f, 0.8f)})};
        TextEntity stroked = text("Aa", 56, rgba(1, 0.85f, 0.3f));
        stroked.style.stroke = WireStroke{.color = ink, .width = 3};
        sheet.sketch.add(stroked, sheet.next(30, 20));
    }
    // Masks: a vector circle and a half-strength alpha band over one group.
    {
        const Transform place = sheet.next(0, 0);
        Group group{.name = "masked", .transform = place};
        group.masks.push_back({MaskID{Uuid{8, 1}}, MaskMode::Vector, EllipseGeometry{{90, 90}}, at(35, 15), 1});
        group.masks.push_back({MaskID{Uuid{8, 2}}, MaskMode::Alpha, RectangleGeometry{{160, 45}, 0}, at(0, 60), 0.5f});
        const GroupID id = sheet.sketch.group(std::move(group));
        sheet.sketch.add(new_shape_entity(rectangle(160, 120, solid(ink))), at(0, 0), &sheet.sketch.children(id));
    }
    {
        ImageEntity picture{SharedBytes(checker_png()), ImageFormat::Png, {8, 8}, {100, 80}, 1};
        sheet.sketch.add(new_image_entity(std::move(picture)), sheet.next());
    }

    const Picture picture = render(sheet.sketch.project, 1280, 720);
    picture.keep("sheet");
    const Pixel paper = picture.at(0, 0);
    for (const auto& [x, y] : sheet.probes) {
        int drawn = 0;
        for (int dy = -50; dy < 50; ++dy) {
            for (int dx = -70; dx < 70; ++dx) drawn += picture.at(int(x) + dx, int(y) + dy) != paper;
        }
        EXPECT_GT(drawn, 500) << x << ", " << y;
    }
}

} // namespace
} // namespace corvane::test
