#include "sketch.hpp"

#include "corvane_image/png_encoder.hpp"
#include "corvane_renderer/prepare_frame.hpp"
#include "corvane_renderer/render_frame.hpp"
#include "support/resident_peak.hpp"

namespace corvane::test {
namespace {

WireEffectInstance effect(std::uint64_t id, Effect value) { return {EffectID{Uuid{5, id}}, std::move(value)}; }

TEST(Effects, ABulgedEntityMovesWithItsCellsWhenDisplaced) {
    Sketch sketch;
    const EntityID id = sketch.add(rectangle(40, 40, solid(rgba(1, 0, 0))), at(10, 30));
    sketch.entity(id).effects = {effect(1, DisplacementEffect{{30, 0}}),
                                 effect(2, BulgeEffect{{0.5f, 0.5f}, 1, 0.01f})};
    const Picture picture = render(sketch.project, 100, 100);
    EXPECT_THAT(picture.at(75, 50), is_about(Pixel{255, 0, 0, 255}));
    EXPECT_THAT(picture.at(45, 50), is_about(Pixel{255, 0, 0, 255}));
    EXPECT_THAT(picture.at(20, 50), is_about(Pixel{255, 255, 255, 255}));

    sketch.entity(id).transform.scale = 0;
    EXPECT_EQ(largest_difference(render(sketch.project, 100, 100).pixels, render(Sketch().project, 100, 100).pixels),
              0);
}

TEST(Effects, DropShadowsAreSharpWithoutBlurAndSoftWithIt) {
    for (const float blur : {0.0f, 10.0f}) {
        Sketch sketch;
        const EntityID id = sketch.add(rectangle(40, 40, solid(rgba(1, 1, 1))), at(20, 20));
        sketch.entity(id).effects = {effect(3, DropShadowEffect{{20, 20}, blur, 0, rgba(0, 0, 0)})};
        const Picture picture = render(sketch.project, 100, 100);
        // Inside the shadow, away from the entity, and at its very edge.
        EXPECT_THAT(picture.at(70, 70)[0], blur == 0 ? testing::Matcher<int>(is_about(0)) : testing::Lt(200));
        EXPECT_THAT(picture.at(79, 70)[0], blur == 0 ? testing::Matcher<int>(is_about(0)) : testing::Gt(60));
        EXPECT_THAT(picture.at(30, 30), is_about(Pixel{255, 255, 255, 255}));
    }
}

TEST(Effects, ProjectsSharingARendererKeepTheirOwnImages) {
    const Bytes png = image::encode_png(Bytes(4 * 4 * 4, 200), {4, 4}).value();
    auto frames = renderer::create_renderer(std::nullopt, renderer::RenderPurpose::Viewport).value();
    const ProjectID first{Uuid{6, 1}}, second{Uuid{6, 2}};
    for (const ProjectID scope : {first, second}) {
        Sketch sketch;
        sketch.next_id = scope.uuid.low * 10;
        sketch.add(new_image_entity({SharedBytes(png), ImageFormat::Png, {4, 4}, {50, 50}, 1}), at(0, 0));
        ASSERT_TRUE(renderer::prepare_project_frame(frames, sketch.project, 100, 100, 0, scope));
    }
    EXPECT_EQ(frames.images.at(first).size(), 1u);
    EXPECT_EQ(frames.images.at(second).size(), 1u);
    EXPECT_TRUE(frames.images.at(first).begin()->second.image);
}

TEST(Effects, ExportsSampleImagesMoreFinelyThanTheEditor) {
    Bytes checker;
    for (int pixel = 0; pixel < 64 * 64; ++pixel) {
        const std::uint8_t grey = (pixel % 64 + pixel / 64) % 2 ? 255 : 0;
        checker.insert(checker.end(), {grey, grey, grey, 255});
    }
    Sketch sketch;
    sketch.add(
        new_image_entity(
            {SharedBytes(image::encode_png(checker, {64, 64}).value()), ImageFormat::Png, {64, 64}, {37, 37}, 1}),
        at(10, 10));
    const auto drawn = [&](renderer::RenderPurpose purpose) {
        auto frames = renderer::create_renderer(std::nullopt, purpose).value();
        const auto frame = renderer::prepare_project_frame(frames, sketch.project, 100, 100, 0).value();
        vector::Pixmap pixels({0, 0, 100, 100});
        EXPECT_TRUE(
            renderer::render_prepared_frame(frames, frame, pixels.view(), renderer::RenderRegion::whole({100, 100})));
        return Bytes(pixels.bytes().begin(), pixels.bytes().end());
    };
    EXPECT_GT(largest_difference(drawn(renderer::RenderPurpose::Viewport), drawn(renderer::RenderPurpose::Export)), 0);
}

TEST(Effects, ImagesAreDecodedAgainOnlyWhenTheirBytesOrFormatChange) {
    const Bytes png = image::encode_png(Bytes(4 * 4 * 4, 200), {4, 4}).value();
    auto frames = renderer::create_renderer(std::nullopt, renderer::RenderPurpose::Export).value();
    Sketch sketch;
    const EntityID id =
        sketch.add(new_image_entity({SharedBytes(png), ImageFormat::Png, {4, 4}, {50, 50}, 1}), at(0, 0));
    const auto decoded_pixels = [&]() -> const std::uint8_t* {
        EXPECT_TRUE(renderer::prepare_project_frame(frames, sketch.project, 100, 100, 0));
        const auto& cached = frames.images.at({}).at(id).image;
        return cached ? cached->reduced(0).pixels : nullptr;
    };
    const std::uint8_t* first = decoded_pixels();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(decoded_pixels(), first);
    // The same content in other bytes is other bytes, once the entity is drawn anew (here because it moved).
    sketch.entity(id).kind = ImageEntity{SharedBytes(png), ImageFormat::Png, {4, 4}, {50, 50}, 1};
    sketch.entity(id).transform.position.x = 1;
    const std::uint8_t* second = decoded_pixels();
    EXPECT_NE(second, first);
    ASSERT_NE(second, nullptr);
    sketch.entity(id).image()->format = ImageFormat::Jpeg;
    EXPECT_EQ(decoded_pixels(), nullptr);
    // An entity that is gone takes its pixels along.
    sketch.project.entities.erase(id);
    sketch.project.hierarchy.clear();
    ASSERT_TRUE(renderer::prepare_project_frame(frames, sketch.project, 100, 100, 0));
    EXPECT_TRUE(frames.images.at({}).empty());
}

TEST(Effects, BlursCombineTheirRadiiInRasterPixels) {
    struct Case {
        std::vector<Effect> effects;
        float entity_scale;
        std::vector<float> radii; // Of the frame's blur layers, at a raster of twice the frame.
    };
    const Case cases[] = {
        {{LayerBlurEffect{3}, LayerBlurEffect{4}}, 1, {10}},
        {{LayerBlurEffect{3}, LayerBlurEffect{4}}, 0.5f, {5}},
        {{LayerBlurEffect{0.2f}}, 1, {}},
        {{BackgroundBlurEffect{3}, GlassEffect{4, 0, 0, rgba(0, 0, 0, 0)}}, 0.5f, {10}},
        {{LayerBlurEffect{0}, BackgroundBlurEffect{0}}, 1, {}},
    };
    for (const Case& expected : cases) {
        Sketch sketch;
        const EntityID id =
            sketch.add(rectangle(40, 40, solid(rgba(1, 0, 0))), {.position = {10, 10}, .scale = expected.entity_scale});
        for (const Effect& value : expected.effects) sketch.entity(id).effects.push_back(effect(20, value));
        auto frames = renderer::create_renderer(std::nullopt, renderer::RenderPurpose::Export).value();
        const auto frame = renderer::prepare_project_frame(frames, sketch.project, 200, 200, 0).value();
        std::vector<float> radii;
        for (const renderer::BlurLayer& layer : frame.blur_layers)
            for (const renderer::BlurPart& part : layer.parts) radii.push_back(part.radius.value());
        EXPECT_EQ(radii, expected.radii) << &expected - cases;
    }
}

TEST(Effects, TheBackgroundIsAGradientOrTheClearColour) {
    Sketch sketch(100, 100, rgba(1, 1, 1, 0.5f));
    sketch.project.background_paint = LinearGradient{{0, 0}, {100, 0}, {{0, rgba(1, 0, 0)}, {1, rgba(0, 0, 1)}}};
    auto frames = renderer::create_renderer(std::nullopt, renderer::RenderPurpose::Export).value();
    const auto frame = renderer::prepare_project_frame(frames, sketch.project, 100, 100, 0).value();
    EXPECT_EQ(frame.background, transparent_black);
    const Picture picture = render(sketch.project, 100, 100);
    EXPECT_THAT(picture.at(2, 50), is_about(Pixel{250, 0, 5, 128}, 4));
    EXPECT_THAT(picture.at(97, 50), is_about(Pixel{5, 0, 250, 128}, 4));

    sketch.project.background_paint = LinearGradient{{5, 5}, {5, 5}, {{0, rgba(1, 0, 0)}, {1, rgba(0, 0, 1)}}};
    EXPECT_THAT(render(sketch.project, 100, 100).at(50, 50), is_about(Pixel{255, 255, 255, 128}));
}

/// Notes the generation that each preparation hands the 3D part.
class GenerationLog : public renderer::ThreeDStage {
public:
    explicit GenerationLog(std::vector<std::uint64_t>& seen) : seen_(seen) {}
    std::shared_ptr<const renderer::ThreeDFrame> build(const Project&, text_layout::TextLayoutContext&,
                                                       std::uint64_t generation) override {
        seen_.push_back(generation);
        return nullptr;
    }
    Result<void, renderer::RenderError> render(const gpu::Device&, const renderer::ThreeDFrame&, const gpu::Texture&,
                                               const renderer::RenderRegion&) override {
        return {};
    }

private:
    std::vector<std::uint64_t>& seen_;
};

TEST(Effects, EachPreparationHandsTheThreeDPartANewGenerationNeverZero) {
    std::vector<std::uint64_t> seen;
    auto frames = renderer::create_renderer(std::nullopt, renderer::RenderPurpose::Export).value();
    frames.three_d = std::make_unique<GenerationLog>(seen);
    const Project project = Sketch().project;
    const auto prepare = [&] { ASSERT_TRUE(renderer::prepare_project_frame(frames, project, 10, 10, 0)); };
    for (int frame = 0; frame < 3; ++frame) prepare();
    frames.three_d_generation = std::numeric_limits<std::uint64_t>::max() - 1;
    prepare();
    prepare();
    EXPECT_FALSE(renderer::prepare_project_frame(frames, project, 0, 10, 0));
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{1, 2, 3, std::numeric_limits<std::uint64_t>::max(), 1}));
}

TEST(Effects, HiddenAndThreeDEntitiesAreLeftToOthers) {
    Sketch sketch;
    const EntityID hidden = sketch.add(rectangle(100, 100, solid(rgba(1, 0, 0))), at(0, 0));
    sketch.entity(hidden).visible = false;
    const EntityID solid3d = sketch.add(rectangle(100, 100, solid(rgba(0, 1, 0))), at(0, 0));
    sketch.project.camera_3d.enabled = true;
    sketch.project.entities_3d.insert(solid3d, {});
    EXPECT_THAT(render(sketch.project, 100, 100).at(50, 50), is_about(Pixel{255, 255, 255, 255}));
}

} // namespace
} // namespace corvane::test

namespace corvane::test {
namespace {

PathSubpath segment(Position from, Position to) { return {{{from, {}, {}}, {to, {}, {}}}, false}; }

TEST(Strokes, ARevealShowsTheFirstPartOfTheWholeLength) {
    struct Case {
        document::Shape shape;
        std::vector<std::pair<int, int>> inked, blank;
    };
    const WireStroke ink{.color = opaque_black, .width = 10};
    const Case cases[] = {
        // One path of 200 units at reveal 0.5.
        {{PathGeometry{{segment({0, 20}, {200, 20})}}, {}, ink, 0.5f}, {{50, 20}, {95, 20}}, {{105, 20}, {150, 20}}},
        // Two subpaths of 100 units each at reveal 0.75: the first whole, the second half.
        {{PathGeometry{{segment({0, 20}, {100, 20}), segment({0, 60}, {100, 60})}}, {}, ink, 0.75f},
         {{90, 20}, {45, 60}},
         {{55, 60}, {90, 60}}},
        // A rectangle is always stroked whole.
        {{RectangleGeometry{{100, 60}, 0}, {}, ink, 0.5f}, {{50, 0}, {0, 30}, {100, 30}, {50, 60}}, {{50, 30}}},
    };
    for (const Case& expected : cases) {
        Sketch sketch(220, 100);
        sketch.add(expected.shape, at(10, 10));
        const Picture picture = render(sketch.project, 220, 100);
        for (const auto& [x, y] : expected.inked) EXPECT_LT(picture.at(x + 10, y + 10)[0], 20) << x << ", " << y;
        for (const auto& [x, y] : expected.blank) EXPECT_GT(picture.at(x + 10, y + 10)[0], 235) << x << ", " << y;
    }
}

} // namespace
} // namespace corvane::test

namespace corvane::test {
namespace {

TEST(Effects, TheGlowsOfATextShareOneLayerHoweverManyThereAre) {
    const GlowEffect glow{12, 1, rgba(1, 0.3f, 0.8f, 0.6f)};
    const DropShadowEffect shadow{{4, 6}, 8, 0, rgba(0, 0, 0, 0.5f)};
    /// The text of each list of effects, all at one place: together they draw what one text with all would.
    const auto texts = [](std::vector<std::vector<Effect>> effects, bool filled) {
        Sketch sketch(240, 120, rgba(0.1f, 0.1f, 0.3f));
        for (const std::vector<Effect>& list : effects) {
            const EntityID id = sketch.add(text("Glow", 60, filled ? opaque_white : rgba(1, 1, 1, 0)), at(40, 20));
            for (const Effect& value : list) sketch.entity(id).effects.push_back(effect(sketch.next_id++, value));
        }
        if (!filled) sketch.add(text("Glow", 60, opaque_white), at(40, 20));
        return sketch.project;
    };
    // Two glows draw what one of twice the intensity draws in its two passes, and shadows among glows keep their
    // order; one text's glows are one blur layer however many there are.
    const Project twice = texts({{GlowEffect{12, 2, glow.color}}}, true);
    const Project two = texts({{glow, glow}}, true);
    const Project interleaved = texts({{shadow, glow, shadow, glow, shadow}}, true);
    const Project apart = texts({{shadow}, {glow}, {shadow}, {glow}, {shadow}}, false);
    for (const Project* project : {&twice, &two, &interleaved}) {
        auto frames = renderer::create_renderer(std::nullopt, renderer::RenderPurpose::Export).value();
        EXPECT_EQ(renderer::prepare_project_frame(frames, *project, 240, 120, 0).value().blur_layers.size(), 1u);
    }
    EXPECT_LE(largest_difference(render(two, 240, 120).pixels, render(twice, 240, 120).pixels), 1);
    EXPECT_LE(largest_difference(render(interleaved, 240, 120).pixels, render(apart, 240, 120).pixels), 3);

    // Three hundred glows take about the memory of a few: each held blurred pixels of its own, 100 MB in all.
    const std::uint64_t taken = memory_to_draw(texts({std::vector<Effect>(300, glow)}, true), 480, 240);
    if constexpr (peak_tells_what_is_held) {
        EXPECT_LT(taken, std::uint64_t{40} << 20);
    }
}

TEST(Effects, DegenerateValuesDrawNothingAndNeverFail) {
    Sketch sketch;
    const float nan = NAN, huge = 1e30f;
    const auto with_blur = [&](EntityID id) {
        sketch.entity(id).effects = {effect(10, LayerBlurEffect{40}), effect(11, GlowEffect{20, 3, rgba(1, 0, 0)}),
                                     effect(12, BackgroundBlurEffect{30}), effect(13, BulgeEffect{{0.5f, 0.5f}, 50, 1}),
                                     effect(14, DropShadowEffect{{nan, 0}, 10, 0, rgba(0, 0, 0)})};
    };
    with_blur(sketch.add(rectangle(nan, 40, solid(rgba(1, 0, 0))), at(10, 10)));
    with_blur(sketch.add(rectangle(-20, 40, solid(rgba(1, 0, 0)), WireStroke{}, -5), at(10, 10)));
    with_blur(sketch.add(rectangle(40, 40, solid(rgba(1, 0, 0))), {.position = {10, 10}, .scale = huge}));
    with_blur(sketch.add(rectangle(40, 40, solid(rgba(1, 0, 0))), {.position = {nan, 10}, .rotation = nan}));
    with_blur(sketch.add(ellipse(40, 40, rgba(1, 0, 0)), {.position = {10, 10}, .opacity = nan}));
    PathSubpath broken_path{{{{0, 0}, {}, {}}, {{nan, 5}, {}, {}}}, true};
    with_blur(sketch.add(document::Shape{PathGeometry{{broken_path}}, solid(rgba(1, 0, 0)), {}}, at(10, 10)));
    TextEntity broken = text("Hello");
    broken.style.font_size = nan;
    with_blur(sketch.add(broken, at(10, 10)));
    TextEntity enormous = text("Hello", 1e9f);
    with_blur(sketch.add(enormous, at(10, 10)));
    const Picture picture = render(sketch.project, 100, 100);
    EXPECT_EQ(picture.pixels.size(), 100u * 100 * 4);
}

} // namespace
} // namespace corvane::test
