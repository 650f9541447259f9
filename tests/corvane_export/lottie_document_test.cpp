#include "corvane_base/file.hpp"
#include "corvane_document/project_building.hpp"
#include "corvane_export/content_losses.hpp"
#include "corvane_export/lottie/lottie_layers.hpp"
#include "corvane_json/parser.hpp"
#include "fixtures.hpp"
#include "vector_scenes.hpp"

#include <gmock/gmock.h>

#include <limits>
#include <malloc.h>
#include <numbers>
#include <thread>

namespace corvane::exporting {
void PrintTo(const LottieValue& value, std::ostream* out) { *out << encode_lottie_text(value).value_or("?"); }
} // namespace corvane::exporting

namespace corvane::test {
namespace {

using namespace exporting;
using json::Value;
using testing::ElementsAre;
using testing::HasSubstr;
namespace build = document::test;
using vector_scenes::stroke_of;

/// A published Lottie file, as text and as a tree.
struct Exported {
    std::string text;
    json::Tree tree;
    Value root() const { return tree.root(); }
    Value layer(std::size_t index) const { return root()["layers"].elements()[index]; }
};

Exported export_of(const Project& project, double fps = 10, double end = 0.5, std::uint32_t width = 100,
                   std::uint32_t height = 100) {
    const ScratchFolder folder;
    const ExportEventChannel channel;
    const CancelFlag cancel;
    const export_requests::Lottie request{
        .job = job_of(fps, 0, end, width, height), .destination = folder / "out.json", .project = project};
    const auto outcome = run_lottie_export(request, cancel, ExportEvents(channel));
    EXPECT_TRUE(outcome.has_value()) << (outcome ? "" : describe(outcome.error()));
    std::string text(text_of(read_file(folder / "out.json", UINT32_MAX).value_or(Bytes{})));
    auto tree = json::parse(text);
    EXPECT_TRUE(tree.has_value()) << text;
    return {std::move(text), std::move(tree).value()};
}

std::vector<std::string_view> keys_of(const Value& object) {
    std::vector<std::string_view> keys;
    for (const json::Member& member : object.members()) keys.push_back(member.key);
    return keys;
}

std::vector<double> numbers_of(const Value& array) {
    std::vector<double> numbers;
    for (const Value element : array.elements()) numbers.push_back(element.as_double().value_or(-999));
    return numbers;
}

Project sketch_project(float side = 100) {
    Sketch sketch(side, side);
    return sketch.project;
}

TEST(LottieDocument, WritesAnEmptyProjectAsItsBackgroundAlone) {
    Project project = sketch_project(200);
    project.background_color = rgba(0.5f, 0.25f, 1, 0.5f);
    const Exported file = export_of(project, 24, 1, 400, 200);
    EXPECT_TRUE(file.text.ends_with("}\n") && !file.text.ends_with("\n\n"));
    EXPECT_THAT(file.text, HasSubstr("\n  \"ddd\": 0,\n"));
    EXPECT_THAT(keys_of(file.root()),
                ElementsAre("assets", "ddd", "fonts", "fr", "h", "ip", "layers", "nm", "op", "v", "w"));
    EXPECT_EQ(file.root()["fr"].as_double(), 24);
    EXPECT_EQ(file.root()["op"].as_u64(), 24u);
    EXPECT_EQ(file.root()["v"].as_string(), "5.12.2");
    EXPECT_TRUE(file.root()["assets"].elements().empty());
    EXPECT_TRUE(file.root()["fonts"]["list"].elements().empty());
    ASSERT_EQ(file.root()["layers"].elements().size(), 1u);
    const Value background = file.layer(0);
    EXPECT_EQ(background["ind"].as_u64(), 1u);
    EXPECT_EQ(background["nm"].as_string(), "Background");
    const Value rectangle = background["shapes"].elements()[0];
    EXPECT_THAT(numbers_of(rectangle["s"]["k"]), ElementsAre(400, 200));
    EXPECT_EQ(rectangle["s"]["k"].elements()[0].as_u64(), 400u);
    const Value fill = background["shapes"].elements()[1];
    EXPECT_THAT(keys_of(fill), ElementsAre("ty", "c", "nm", "o", "r"));
    EXPECT_THAT(numbers_of(fill["c"]["k"]), ElementsAre(0.5, 0.25, 1));
    EXPECT_EQ(fill["o"]["k"].as_double(), 50);
}

TEST(LottieDocument, WritesABackgroundGradientInOutputPixelsAndAnOddColourAsNull) {
    Project project = sketch_project(100);
    const GradientStop stops[] = {{0, opaque_black}, {1, rgba(1, 1, 1, 0.5f)}};
    project.background_paint = new_radial_gradient(stops, {50, 40}, 20).value().paint;
    const Exported with_gradient = export_of(project, 10, 0.1, 200, 100);
    const Value gradient = with_gradient.layer(0)["shapes"].elements()[1];
    EXPECT_EQ(gradient["ty"].as_string(), "gf");
    EXPECT_THAT(numbers_of(gradient["s"]["k"]), ElementsAre(100, 40));
    EXPECT_THAT(numbers_of(gradient["e"]["k"]), ElementsAre(140, 40));
    EXPECT_EQ(gradient["t"].as_u64(), 2u);

    project.background_color.g = std::numeric_limits<float>::quiet_NaN();
    const Exported with_solid = export_of(project, 10, 0.1);
    const Value solid = with_solid.layer(0)["shapes"].elements()[1];
    EXPECT_EQ(solid["nm"].as_string(), "Background Fill");
    EXPECT_TRUE(solid["c"]["k"].elements()[1].is_null());
}

TEST(LottieDocument, ListsLayersTopFirstWithImageAssetsNumberedByPlace) {
    Sketch sketch(100, 100);
    const Bytes png = image::encode_png(Bytes(4 * 4, 200), {2, 2}).value();
    const auto image = [&](std::string name) {
        Entity entity = new_image_entity(ImageEntity{.bytes = SharedBytes(png), .display_size = {30.4f, 10.6f}});
        entity.name = std::move(name);
        return entity;
    };
    sketch.add(image("bottom"), at(0, 0));
    sketch.add(rectangle(10, 10, solid(red)), at(0, 0));
    sketch.add(image("top"), at(0, 0));
    const Exported file = export_of(sketch.project);
    const auto layers = file.root()["layers"];
    ASSERT_EQ(layers.elements().size(), 4u);
    EXPECT_EQ(file.layer(0)["nm"].as_string(), "top");
    EXPECT_EQ(file.layer(0)["refId"].as_string(), "image-0");
    EXPECT_EQ(file.layer(2)["refId"].as_string(), "image-2");
    EXPECT_EQ(file.layer(3)["ind"].as_u64(), 4u);
    const Value asset = file.root()["assets"].elements()[0];
    EXPECT_THAT(keys_of(asset), ElementsAre("e", "h", "id", "p", "u", "w"));
    // The asset is the picture's own 2 x 2 pixels, which the layer scales to its box of 30.4 x 10.6.
    EXPECT_EQ(asset["w"].as_u64(), 2u);
    EXPECT_EQ(asset["h"].as_u64(), 2u);
    const auto scale = file.layer(0)["ks"]["s"]["k"].elements();
    EXPECT_FLOAT_EQ(scale[0].as_double().value(), 1520);
    EXPECT_FLOAT_EQ(scale[1].as_double().value(), 530);
    EXPECT_THAT(std::string(*asset["p"].as_string()), testing::StartsWith("data:image/png;base64,iVBOR"));
}

TEST(LottieDocument, NamesTheTypeOfEveryShapeItemFirstAndDrawsTheStrokeOverTheFill) {
    Sketch sketch(100, 100);
    WireStroke stroke = stroke_of(blue, 2, StrokeJoin::Round);
    stroke.cap = StrokeCap::Square;
    stroke.dash_pattern = {4, 2};
    stroke.dash_offset = 1;
    sketch.add(document::Shape{StarGeometry{{50, 50}, 40, 20, 5, 10}, solid(red), stroke}, at(0, 0));
    const Exported file = export_of(sketch.project);
    const auto items = file.layer(0)["shapes"];
    ASSERT_EQ(items.elements().size(), 3u);
    for (const Value item : items.elements()) EXPECT_EQ(item.members()[0].key, "ty");
    const Value star = items.elements()[0], drawn_stroke = items.elements()[1], fill = items.elements()[2];
    EXPECT_EQ(star["ty"].as_string(), "sr");
    EXPECT_EQ(star["r"]["k"].as_double(), 100);
    EXPECT_EQ(star["pt"]["k"].as_u64(), 5u);
    EXPECT_EQ(drawn_stroke["ty"].as_string(), "st");
    EXPECT_EQ(drawn_stroke["lc"].as_u64(), 3u);
    EXPECT_EQ(drawn_stroke["lj"].as_u64(), 2u);
    const auto dashes = drawn_stroke["d"].elements();
    ASSERT_EQ(dashes.size(), 3u);
    EXPECT_THAT(keys_of(dashes[1]), ElementsAre("n", "nm", "v"));
    EXPECT_EQ(dashes[1]["n"].as_string(), "g");
    EXPECT_EQ(dashes[2]["nm"].as_string(), "Offset");
    EXPECT_EQ(fill["ty"].as_string(), "fl");
}

TEST(LottieDocument, WritesGeometryInTheShapesOwnCoordinates) {
    const LottieArray line = lottie_shape_items(LineGeometry{{1, 2}, {3, 4}});
    ASSERT_EQ(line.size(), 1u);
    const LottieValue& path = *line[0].find("ks")->find("k");
    EXPECT_EQ(*line[0].find("nm")->text(), "Path 1");
    EXPECT_EQ(*path.find("c"), LottieValue(false));
    EXPECT_EQ(*path.find("i"), LottieValue(lottie_array({lottie_point(0, 0), lottie_point(0, 0)})));

    const PathSubpath curve{{{{10, 0}, Position{8, 1}, Position{13, -1}}, {{20, 0}}}, true};
    const LottieValue value = lottie_bezier_path(curve);
    EXPECT_EQ(*value.find("i"), LottieValue(lottie_array({lottie_point(-2, 1), lottie_point(0, 0)})));
    EXPECT_EQ(*value.find("o"), LottieValue(lottie_array({lottie_point(3, -1), lottie_point(0, 0)})));

    // A pill's radius is what our renderer draws: no more than half the short side.
    const LottieArray pill = lottie_shape_items(RectangleGeometry{{100, 30}, 200});
    EXPECT_EQ(*pill[0].find("r")->find("k"), LottieValue(15.0f));
    EXPECT_EQ(*pill[0].find("p")->find("k"), LottieValue(lottie_point(50, 15)));

    const GradientStop stops[] = {{0, rgba(1, 0.5f, 0, 1)}, {1, rgba(0, 0, 1, 0.5f)}};
    EXPECT_EQ(lottie_gradient_stops(stops, rgba(0.5f, 1, 1, 0.5f)),
              lottie_array({0.0f, 0.5f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, 0.25f}));
}

TEST(LottieDocument, KeepsUnchangingValuesStaticAndHoldsEveryFrameOfAChangingOne) {
    const std::array<float, 4> still{2, 2, 2, 2};
    EXPECT_EQ(lottie_animated_scalar(still), lottie_static(2.0f));
    const std::array<float, 3> changing{1, 1, 2};
    const LottieValue animated = lottie_animated_scalar(changing);
    EXPECT_EQ(*animated.find("a"), LottieValue(1));
    const LottieArray& keyframes = *animated.find("k")->array();
    ASSERT_EQ(keyframes.size(), 3u);
    EXPECT_EQ(keyframes[2], LottieValue(lottie_object({{"h", 1}, {"s", lottie_array({2.0f})}, {"t", 2}})));
    const std::array<float, 2> odd{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    EXPECT_EQ(*lottie_animated_scalar(odd).find("a"), LottieValue(1));
    EXPECT_EQ(encode_lottie_text(lottie_static(0.1f)).value(), "{\n  \"a\": 0,\n  \"k\": 0.10000000149011612\n}\n");
}

// A shape whose colour changes once, whose stroke starts late, and which turns, moves, flips and hides.
TEST(LottieDocument, BakesPlacementFillAndStrokeFrameByFrame) {
    Sketch sketch(100, 100);
    const EntityID id = sketch.add(rectangle(10, 10, solid(red)),
                                   {.position = {10, 20}, .scale_x = -1, .rotation = std::numbers::pi_v<float> / 2});
    const auto samples = [&](std::size_t frames) {
        std::vector<LottieFrameSample> series;
        for (std::size_t frame = 0; frame < frames; ++frame) {
            Entity entity = sketch.entity(id);
            if (frame == 1) entity.shape()->fill->color = blue;
            if (frame >= 2) entity.shape()->stroke = stroke_of(vector_scenes::green, 3);
            EntityPlacement placement{&entity, id, entity.transform, frame != 3};
            series.push_back(sample_lottie_entity(&entity, &placement));
        }
        return series;
    };
    const std::vector<LottieFrameSample> series = samples(4);
    const LottieValue layer = build_lottie_shape_layer(1, "box", sketch.entity(id).shape()[0], series, 4, 2);
    const LottieValue& transform = *layer.find("ks");
    EXPECT_EQ(*transform.find("r"), lottie_static(90.0f));
    EXPECT_EQ(*transform.find("p"), lottie_static(lottie_array({20.0f, 40.0f, 0.0f})));
    EXPECT_EQ(*transform.find("s"), lottie_static(lottie_array({-200.0f, 200.0f, 100.0f})));
    const LottieArray& opacity = *transform.find("o")->find("k")->array();
    ASSERT_EQ(opacity.size(), 4u);
    EXPECT_EQ(*opacity[3].find("s"), LottieValue(lottie_array({0.0f})));
    const LottieArray& items = *layer.find("shapes")->array();
    ASSERT_EQ(items.size(), 3u);
    const LottieArray& widths = *items[1].find("w")->find("k")->array();
    EXPECT_EQ(*widths[0].find("s"), LottieValue(lottie_array({0.0f})));
    EXPECT_EQ(*widths[2].find("s"), LottieValue(lottie_array({3.0f})));
    const LottieArray& colours = *items[2].find("c")->find("k")->array();
    ASSERT_EQ(colours.size(), 4u);
    EXPECT_EQ(*colours[1].find("s"), LottieValue(lottie_rgb_array(blue)));
    EXPECT_EQ(*colours[3].find("t"), LottieValue(3));
}

TEST(LottieDocument, SetsTextsAsOurLayoutDoesInPlayersTerms) {
    Sketch sketch(200, 100);
    TextEntity heavy = text("Heavy", 20);
    heavy.style.font_weight = 820;
    heavy.style.font_style = FontStyle::Italic;
    sketch.add(heavy, at(0, 80));
    TextEntity boxed = text("one\ntwo", 20);
    boxed.sizing = TextSizing::Fixed;
    boxed.style.letter_spacing = 2;
    boxed.style.stroke = stroke_of(blue, 1);
    sketch.add(boxed, at(0, 0));
    TextEntity centred = text("Point", 40);
    centred.style.alignment = TextAlignment::Center;
    centred.style.font_weight = 700;
    sketch.add(centred, at(10, 10));
    TextEntity light = text("Light", 40);
    light.style.font_weight = 300;
    light.style.font_family = "roboto";
    sketch.add(light, at(0, 50));
    const Exported file = export_of(sketch.project, 10, 0.1, 200, 100);

    EXPECT_THAT(numbers_of(file.layer(2)["ks"]["a"]["k"]), ElementsAre(0, 0, 0));
    const Value data = file.layer(2)["t"];
    EXPECT_THAT(keys_of(data), ElementsAre("a", "d", "m", "p"));
    EXPECT_TRUE(data["a"].elements().empty());
    const Value document = data["d"]["k"].elements()[0]["s"];
    EXPECT_EQ(document["t"].as_string(), "one\rtwo");
    EXPECT_EQ(document["tr"].as_double(), 100);
    EXPECT_EQ(document["f"].as_string(), "Roboto-400-Normal");
    EXPECT_TRUE(document.find("sc") && document.find("sz"));
    // The first baseline lies one font-list ascent below the box's top, as players set it.
    const double box_top = numbers_of(document["ps"])[1];
    EXPECT_GT(box_top + 0.75 * 20, 10);
    EXPECT_LT(box_top + 0.75 * 20, 24);

    const Value point = file.layer(1);
    EXPECT_FALSE(point["t"]["d"]["k"].elements()[0]["s"].find("sz"));
    const std::vector<double> anchor = numbers_of(point["ks"]["a"]["k"]);
    EXPECT_LT(anchor[0], -40) << "the centre of the line";
    EXPECT_LT(anchor[1], -20) << "the first baseline";

    // Players take the weight from "fWeight", or from the words of "fStyle"; the name only has to be unique.
    std::vector<std::string> fonts;
    for (const Value font : file.root()["fonts"]["list"].elements()) {
        EXPECT_THAT(keys_of(font), ElementsAre("ascent", "fFamily", "fName", "fStyle", "fWeight"));
        fonts.push_back(fmt::format("{} / {} / {}", *font["fName"].as_string(), *font["fStyle"].as_string(),
                                    *font["fWeight"].as_string()));
    }
    EXPECT_THAT(fonts, ElementsAre("Roboto-400-Normal / Normal / 400", "Roboto-700-Normal / Bold / 700",
                                   "Roboto-820-Italic / Extra Bold Italic / 820", "roboto-300-Normal / Light / 300"));
}

TEST(LottieDocument, WarnsOfWhatTheFileCannotCarry) {
    Sketch sketch(100, 100);
    WireStroke inside = stroke_of(blue, 2);
    inside.alignment = StrokeAlignment::Inside;
    const EntityID shape = sketch.add(rectangle(10, 10, solid(red), inside), at(0, 0));
    sketch.entity(shape).name = "Box";
    const EntityID words = sketch.add(text("hi"), at(0, 0));
    sketch.entity(words).name = "Title";
    sketch.project.fonts.push_back(FontAsset{.family = "ROBOTO"});
    build::add_clip(sketch.project, build::id_of<ClipID>(1), build::clip(shape, {}));
    std::vector<std::string> messages;
    for (const ExportWarning& warning : collect_lottie_warnings(sketch.project)) messages.push_back(warning.message);
    EXPECT_THAT(messages, ElementsAre("timeline curves are baked at the selected export frame rate",
                                      "inside/outside stroke on 'Box' is centered for Lottie compatibility",
                                      "text layout for 'Title' depends on the Lottie player's font engine",
                                      "embedded font 'Roboto' is referenced but not packaged in Lottie JSON"));
}

/// What the model importer makes of a mesh: a shape that only holds the mesh's place, scaled to its size, and the
/// mesh in the 3D scene.
EntityID add_imported_mesh(Sketch& sketch, std::string name) {
    Entity placeholder = new_shape_entity(rectangle(0, 0, solid(red)));
    placeholder.name = std::move(name);
    Transform placed = at(50, 50);
    placed.scale = 756;
    const EntityID id = sketch.add(std::move(placeholder), placed);
    Entity3d mesh;
    mesh.geometry = MeshGeometry3d{.asset = 7};
    sketch.project.entities_3d.insert(id, mesh);
    return id;
}

// A flattened extrusion keeps its 2D shape; an imported mesh has none, so the file leaves it out and says so rather
// than write a layer that draws nothing.
TEST(LottieDocument, LeavesOutAMeshThatOnlyTheThreeDSceneDraws) {
    Sketch sketch(100, 100);
    const EntityID pill = sketch.add(rectangle(40, 20, solid(red)), at(10, 10));
    sketch.entity(pill).name = "Pill";
    sketch.project.entities_3d.insert(pill, Entity3d{});
    const EntityID box = add_imported_mesh(sketch, "Box");
    sketch.entity(box).effects.emplace_back();

    const std::vector<ExportWarning> expected{
        {"3D perspective and material on 'Pill' are flattened", pill, 1},
        {"3D mesh 'Box' is omitted from Lottie JSON", box, MeshLoss},
    };
    EXPECT_EQ(collect_lottie_warnings(sketch.project), expected);
    const Exported file = export_of(sketch.project);
    std::vector<std::string_view> layers;
    for (const Value layer : file.root()["layers"].elements()) layers.push_back(layer["nm"].as_string().value_or(""));
    EXPECT_THAT(layers, ElementsAre("Pill", "Background"));
}

// What the file keeps as stored (geometry, text and text style) is named wherever the timeline changes it, and so
// are masks, blend modes and a path's partly drawn stroke; a rectangle's stroke is never drawn in part.
TEST(LottieDocument, NamesEveryLossAtItsEntity) {
    Sketch sketch(100, 100);
    Group portal{.name = "Portal"};
    portal.masks.push_back(
        new_group_mask(MaskID{Uuid{7, 1}}, MaskMode::Alpha, RectangleGeometry{{10, 10}}, {}, 0.5f).value());
    const GroupID group = sketch.group(std::move(portal));
    const auto named = [&](Entity entity, std::string name, std::vector<HierarchyNode>* into = nullptr) {
        entity.name = std::move(name);
        return sketch.add(std::move(entity), at(0, 0), into);
    };
    named(new_shape_entity(rectangle(10, 10, solid(red))), "Inside", &sketch.children(group));
    Entity multiply = new_shape_entity(rectangle(10, 10, solid(red)));
    multiply.blend_mode = BlendMode::Multiply;
    named(multiply, "Ink");
    const PathSubpath line{{{{0, 0}}, {{50, 0}}}, false};
    Shape half{PathGeometry{{line}}, {}, stroke_of(blue, 2)};
    half.stroke_reveal = 0.5f;
    named(new_shape_entity(half), "Ring");
    const EntityID blob = named(new_shape_entity(Shape{PathGeometry{{line}}, solid(red), {}}), "Blob");
    const EntityID pill = named(new_shape_entity(rectangle(10, 10, solid(red), stroke_of(blue, 2))), "Pill");
    const EntityID count = named(new_text_entity(text("0")), "Count");
    const EntityID swap = named(new_text_entity(text("old")), "Swap");
    const EntityID type = named(new_text_entity(text("type")), "Type");

    const auto ramp = [](AnimatedProperty property) {
        return build::track(property, {build::keyframe(0, 0.0f), build::keyframe(1, 1.0f)});
    };
    const PathSubpath bent{{{{0, 0}}, {{50, 20}}}, false};
    const AnimationClip clips[] = {
        build::clip(blob, {build::track(PropertyKind::PathGeometry, {build::keyframe(1, PathGeometry{{bent}})})}),
        build::clip(pill,
                    {ramp(PropertyKind::CornerRadius), ramp(PropertyKind::Width), ramp(PropertyKind::StrokeReveal)}),
        build::clip(count, {build::track(PropertyKind::TextCounter, {build::keyframe(1, std::int64_t{90})})}),
        build::clip(swap, {build::track(PropertyKind::TextContent, {build::keyframe(1, std::string("new"))})}),
        build::clip(
            type, {ramp(PropertyKind::TextReveal), ramp(PropertyKind::LetterSpacing), ramp(PropertyKind::LineHeight),
                   build::track(PropertyKind::FillColor, {build::keyframe(1, blue)}), ramp(PropertyKind::StrokeWidth)}),
    };
    std::uint8_t next = 1;
    for (const AnimationClip& clip : clips) build::add_clip(sketch.project, build::id_of<ClipID>(next++), clip);

    std::vector<std::string> messages;
    for (const ExportWarning& warning : collect_lottie_warnings(sketch.project))
        if (!warning.message.starts_with("text layout")) messages.push_back(warning.message);
    EXPECT_THAT(messages,
                ElementsAre("timeline curves are baked at the selected export frame rate",
                            "group mask of 'Portal' on 'Inside' is omitted", "blend mode on 'Ink' is omitted",
                            "stroke reveal on 'Ring' is omitted", "path morph on 'Blob' is omitted",
                            "animated corner radius on 'Pill' is omitted", "animated size on 'Pill' is omitted",
                            "counter on 'Count' is omitted", "text changes on 'Swap' are omitted",
                            "text reveal on 'Type' is omitted", "animated letter spacing on 'Type' is omitted",
                            "animated line height on 'Type' is omitted", "animated text color on 'Type' is omitted",
                            "animated text outline on 'Type' is omitted"));
}

// The longest export there is takes memory for its samples as the frames come, not all of it before the first.
TEST(LottieDocument, TakesSampleMemoryAsTheFramesCome) {
    Sketch sketch(100, 100);
    for (int i = 0; i < 20; ++i) sketch.add(rectangle(10, 10, solid(vector_scenes::red)), at(4.0f * i, 0));
    const ScratchFolder folder;
    const ExportEventChannel channel(1);
    CancelFlag cancel;
    const export_requests::Lottie request{
        .job = job_of(100, 0, 10'000, 100, 100), .destination = folder / "long.json", .project = sketch.project};
    const auto mapped = [] { return mallinfo2().hblkhd; };
    const std::size_t before = mapped();
    std::size_t most = before;
    ExportResult<ExportOutcome> result = fail(ExportError(export_errors::Cancelled{}));
    std::thread worker([&] {
        result = run_lottie_export(request, cancel, ExportEvents(channel));
        channel.close();
    });
    while (auto event = channel.receive()) {
        most = std::max(most, mapped());
        const auto* progress = std::get_if<ExportProgress>(&*event);
        if (progress && progress->completed_frames >= 3) cancel.cancel();
    }
    worker.join();
    // The worker may end the frame it is on, and hand one more to the channel, before it sees the cancel.
    const auto* cancelled = result ? nullptr : std::get_if<export_errors::Cancelled>(&result.error());
    ASSERT_NE(cancelled, nullptr);
    EXPECT_GE(cancelled->completed, 3u);
    EXPECT_LE(cancelled->completed, 5u);
    EXPECT_EQ(cancelled->total, 1'000'000u);
    EXPECT_LT(most - before, std::size_t{64} << 20) << "bytes mapped while sampling";
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

} // namespace
} // namespace corvane::test
