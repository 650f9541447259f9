#include "bundle_fixture.hpp"

#include "corvane_renderer/headless.hpp"
#include "support/picture.hpp"

#include <cmath>
#include <numbers>

namespace corvane::import_figma::test {
namespace {

using document::ImportOutcome;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

template <class Kind>
const Kind& kind_of(const document::Entity* entity) {
    EXPECT_TRUE(entity);
    static const Kind none{};
    if (!entity) return none;
    if (const auto* shape = entity->shape()) {
        if (const auto* geometry = std::get_if<Kind>(&shape->geometry)) return *geometry;
    }
    ADD_FAILURE() << entity->name << " has another geometry";
    return none;
}

TEST(FigmaImport, APosterFrameKeepsItsShapesPaintsTextAndClips) {
    const FigmaImport imported = import_text(poster_bundle());
    const document::Project& project = imported.project;
    EXPECT_EQ(project.name, "Poster");
    EXPECT_EQ(project.frame.size(), (document::Size{400, 300}));
    ASSERT_EQ(project.hierarchy.size(), 1u);
    const document::Group* poster = group_named(project, "Poster");
    ASSERT_TRUE(poster && poster->clip);
    EXPECT_EQ(poster->clip->transform.position, (document::Position{0, 0}));

    const document::Entity* card = entity_named(project, "Card");
    EXPECT_EQ(kind_of<document::RectangleGeometry>(card), (document::RectangleGeometry{{160, 100}, 12}));
    EXPECT_EQ(card->transform.position, (document::Position{20, 20}));
    const auto& linear = std::get<document::LinearGradient>(card->shape()->fill->paint);
    EXPECT_EQ(linear.start, (document::Position{0, 50}));
    EXPECT_EQ(linear.end, (document::Position{160, 50}));
    const document::WireStroke& stroke = *card->shape()->stroke;
    EXPECT_EQ(stroke.width, 4);
    EXPECT_EQ(stroke.alignment, document::StrokeAlignment::Inside);
    EXPECT_EQ(stroke.dash_pattern, (std::vector<float>{6, 3}));
    ASSERT_EQ(card->effects.size(), 1u) << "the inner shadow is listed, not kept";
    const auto& shadow = std::get<document::DropShadowEffect>(card->effects[0].effect);
    EXPECT_EQ(shadow.offset, (document::Position{4, 6}));
    EXPECT_EQ(shadow.blur_radius, 8);

    const document::Entity* sun = entity_named(project, "Sun");
    EXPECT_EQ(kind_of<document::EllipseGeometry>(sun), (document::EllipseGeometry{{80, 80}}));
    const auto& radial = std::get<document::RadialGradient>(sun->shape()->fill->paint);
    EXPECT_EQ(radial.center, (document::Position{40, 40}));
    EXPECT_FLOAT_EQ(radial.radius, 40);
    EXPECT_TRUE(std::holds_alternative<document::LayerBlurEffect>(sun->effects.at(0).effect));

    const document::Entity* rule = entity_named(project, "Rule");
    EXPECT_EQ(kind_of<document::LineGeometry>(rule), (document::LineGeometry{{0, 0}, {360, 0}}));
    EXPECT_FALSE(rule->shape()->fill);
    EXPECT_EQ(rule->shape()->stroke->cap, document::StrokeCap::Round);

    const auto& star = kind_of<document::StarGeometry>(entity_named(project, "Badge"));
    EXPECT_EQ(star.point_count, 6);
    EXPECT_FLOAT_EQ(star.outer_radius, 30);
    EXPECT_FLOAT_EQ(star.inner_radius, 15);
    EXPECT_FLOAT_EQ(entity_named(project, "Badge")->shape()->fill->color.a, 0.5f);

    const auto& arrow = kind_of<document::PathGeometry>(entity_named(project, "Arrow"));
    ASSERT_EQ(arrow.subpaths.size(), 1u);
    EXPECT_TRUE(arrow.subpaths[0].closed);
    EXPECT_EQ(arrow.subpaths[0].nodes.size(), 4u);

    const document::Entity* title = entity_named(project, "Title");
    ASSERT_TRUE(title && title->text());
    EXPECT_EQ(title->text()->content, "Hello poster");
    EXPECT_EQ(title->text()->style.font_family, "Roboto");
    EXPECT_EQ(title->text()->style.font_weight, 700);
    EXPECT_EQ(title->text()->style.alignment, document::TextAlignment::Center);
    EXPECT_EQ(title->text()->sizing, document::TextSizing::AutoHeight);
    EXPECT_EQ(title->transform.position, (document::Position{100, 160}));
    ASSERT_EQ(project.fonts.size(), 1u);
    EXPECT_EQ(project.fonts[0].family, "Roboto");

    // The photo covers its box, is cut to it, and the window frame cuts it again.
    const document::Entity* photo = entity_named(project, "Photo");
    ASSERT_TRUE(photo && photo->image());
    EXPECT_EQ(photo->image()->display_size, (document::Size{140, 70}));
    EXPECT_EQ(photo->transform.position, (document::Position{0, 215}));
    ASSERT_TRUE(group_named(project, "Photo") && group_named(project, "Photo")->clip);
    EXPECT_EQ(group_named(project, "Window")->clip->transform.position, (document::Position{20, 220}));
    EXPECT_FALSE(entity_named(project, "Hidden")->visible);

    const document::ImportReport& report = imported.report;
    EXPECT_EQ(report.source_name, "poster.lumenfold-figma");
    EXPECT_THAT(codes_of(report), Contains("figma_inner_shadow_skipped"));
    EXPECT_THAT(codes_of(report), Contains("figma_font_missing"));
    EXPECT_EQ(report.skipped, 1u);
    EXPECT_EQ(report.missing_font, 1u);
    EXPECT_EQ(report.native, 9u) << "every layer but the card and the caption";
}

TEST(FigmaImport, ThePosterDrawsWithItsClipsAndPicture) {
    const FigmaImport imported = import_text(poster_bundle());
    renderer::HeadlessRenderer headless = renderer::processor_headless_renderer();
    const auto frame = renderer::render_frame_to_rgba(headless, imported.project, 400, 300, 0).value();
    corvane::test::Picture{frame.pixels, frame.width, frame.height}.keep("import_figma_poster");
    const auto pixel = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * frame.width + x) * 4;
        return std::array<int, 4>{frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2], frame.pixels[at + 3]};
    };
    const auto near = [](std::array<int, 4> got, std::array<int, 4> want) {
        for (int c = 0; c < 4; ++c)
            if (std::abs(got[c] - want[c]) > 24) return false;
        return true;
    };
    EXPECT_TRUE(near(pixel(40, 250), {255, 0, 0, 255})) << "the photo's red half";
    EXPECT_TRUE(near(pixel(100, 250), {0, 0, 255, 255})) << "the photo's blue half";
    EXPECT_TRUE(near(pixel(130, 250), {255, 255, 255, 255})) << "the window cuts the photo off";
    EXPECT_TRUE(near(pixel(390, 290), {255, 255, 255, 255})) << "the poster's own fill";
    EXPECT_GT(pixel(30, 70)[0], 200) << "the card's gradient starts red";
    EXPECT_GT(pixel(170, 70)[2], 200) << "and ends blue";
}

TEST(FigmaImport, ChildrenOfAGroupArePlacedInTheSpaceOfTheFrameAroundIt) {
    const FigmaImport imported = import_text(bundle_of(R"({
      "id": "0:1", "name": "Root", "type": "FRAME", "size": {"x": 200, "y": 200}, "children": [
        {"id": "0:2", "name": "Turned", "type": "FRAME", "clipsContent": true,
         "relativeTransform": [[0, -1, 150], [1, 0, 20]], "size": {"x": 100, "y": 50}, "children": [
           {"id": "0:3", "name": "Cluster", "type": "GROUP", "relativeTransform": [[1, 0, 30], [0, 1, 5]],
            "size": {"x": 20, "y": 10}, "children": [
              {"id": "0:4", "name": "Tile", "type": "RECTANGLE", "relativeTransform": [[1, 0, 10], [0, 1, 0]],
               "size": {"x": 20, "y": 10}, "fills": [{"type": "SOLID", "color": {"r": 0, "g": 0, "b": 0}}]}]}]}]})"));
    const document::Entity* tile = entity_named(imported.project, "Tile");
    ASSERT_TRUE(tile);
    EXPECT_NEAR(tile->transform.position.x, 150, 1e-4);
    EXPECT_NEAR(tile->transform.position.y, 30, 1e-4);
    EXPECT_NEAR(tile->transform.rotation, std::numbers::pi / 2, 1e-6);
    const document::Group* turned = group_named(imported.project, "Turned");
    ASSERT_TRUE(turned && turned->clip);
    EXPECT_NEAR(turned->clip->transform.rotation, std::numbers::pi / 2, 1e-6);
    EXPECT_EQ(turned->clip->transform.position, (document::Position{150, 20}));
}

TEST(FigmaImport, TheRootStandsUprightAndAFrameFadesAsOne) {
    const FigmaImport imported = import_text(bundle_of(R"({
      "id": "0:1", "name": "Root", "type": "FRAME", "relativeTransform": [[0, -1, 500], [1, 0, 40]],
      "size": {"x": 200, "y": 100}, "opacity": 0.5, "blendMode": "MULTIPLY",
      "fills": [{"type": "SOLID", "color": {"r": 1, "g": 1, "b": 0}}], "children": [
        {"id": "0:2", "name": "Tile", "type": "RECTANGLE", "relativeTransform": [[1, 0, 10], [0, 1, 20]],
         "size": {"x": 20, "y": 10}, "opacity": 0.8}]})"));
    const document::Entity* tile = entity_named(imported.project, "Tile");
    ASSERT_TRUE(tile);
    EXPECT_NEAR(tile->transform.position.x, 10, 1e-4);
    EXPECT_NEAR(tile->transform.position.y, 20, 1e-4);
    EXPECT_NEAR(tile->transform.rotation, 0, 1e-6);
    EXPECT_FLOAT_EQ(tile->transform.opacity, 0.8f);
    EXPECT_FLOAT_EQ(group_named(imported.project, "Root")->transform.opacity, 0.5f);
    const document::Entity* fill = entity_named(imported.project, "Root");
    ASSERT_TRUE(fill);
    EXPECT_FLOAT_EQ(fill->transform.opacity, 1) << "the group fades the frame's fill once";
    EXPECT_EQ(fill->blend_mode, document::BlendMode::Normal);
    EXPECT_THAT(codes_of(imported.report), testing::ElementsAre("figma_group_blend_mode"));
}

TEST(FigmaImport, AMaskHidesWhatLiesAboveIt) {
    const FigmaImport imported = import_text(bundle_of(R"({
      "id": "0:1", "name": "Root", "type": "GROUP", "size": {"x": 100, "y": 100}, "children": [
        {"id": "0:2", "name": "Below", "type": "RECTANGLE", "size": {"x": 100, "y": 100}},
        {"id": "0:3", "name": "Lens", "type": "ELLIPSE", "isMask": true, "size": {"x": 50, "y": 50},
         "relativeTransform": [[1, 0, 25], [0, 1, 25]]},
        {"id": "0:4", "name": "Above", "type": "RECTANGLE", "size": {"x": 100, "y": 100}}]})"));
    const document::Group* lens = group_named(imported.project, "Lens");
    ASSERT_TRUE(lens);
    ASSERT_EQ(lens->masks.size(), 1u);
    EXPECT_EQ(lens->masks[0].geometry, (document::ShapeGeometry{document::EllipseGeometry{{50, 50}}}));
    EXPECT_EQ(lens->masks[0].transform.position, (document::Position{25, 25}));
    ASSERT_EQ(lens->children.size(), 1u);
    EXPECT_EQ(imported.project.entities.find(lens->children[0].entity().value())->name, "Above");
    EXPECT_EQ(group_named(imported.project, "Root")->children.size(), 2u) << "the rectangle below and the mask";
}

TEST(FigmaImport, WhatTheDocumentCannotHoldIsListedWithItsCode) {
    const FigmaImport imported = import_text(R"({"format": "lumenfold-figma", "version": 1,
      "images": {"broken": "bm90IGFuIGltYWdl"}, "fonts": [{"family": "Broken Sans", "data": "AAEAAAAS"}],
      "root": {"id": "0:1", "name": "Root", "type": "FRAME", "size": {"x": 100, "y": 100}, "children": [
        {"id": "0:2", "type": "STICKY", "size": {"x": 10, "y": 10}},
        {"id": "0:3", "type": "BOOLEAN_OPERATION", "size": {"x": 10, "y": 10},
         "fillGeometry": [{"path": "M0 0H10V10H0Z M2 2H8V8H2Z", "windingRule": "EVENODD"}],
         "fills": [{"type": "SOLID", "color": {"r": 0, "g": 0, "b": 0}}]},
        {"id": "0:4", "type": "RECTANGLE", "size": {"x": 10, "y": 10},
         "fills": [{"type": "IMAGE", "imageRef": "broken"}]},
        {"id": "0:6", "name": "Hook", "type": "VECTOR", "size": {"x": 10, "y": 10},
         "vectorPaths": [{"windingRule": "NONE", "data": "M0 0L10 10L10 0"}],
         "fills": [{"type": "SOLID", "color": {"r": 0, "g": 1, "b": 0}}, {"type": "IMAGE", "imageRef": "broken"}]},
        {"id": "0:5", "type": "ELLIPSE", "size": {"x": 10, "y": 10}, "blendMode": "LUMINOSITY",
         "effects": [{"type": "DROP_SHADOW", "color": {"r": 0, "g": 0, "b": 0, "a": 0.5}, "offset": {"x": 1, "y": 1},
                      "radius": 2}],
         "fills": [{"type": "GRADIENT_ANGULAR", "gradientHandlePositions": [],
                    "gradientStops": [{"color": {"r": 1, "g": 0, "b": 0}, "position": 0},
                                      {"color": {"r": 0, "g": 0, "b": 1}, "position": 1}]}]}]}})");
    const document::ImportReport& report = imported.report;
    EXPECT_THAT(codes_of(report), testing::UnorderedElementsAre(
                                      "figma_image_unreadable", "figma_node_skipped", "figma_boolean_flattened",
                                      "figma_image_missing", "figma_blend_mode", "figma_angular_gradient",
                                      "figma_image_fill_skipped", "figma_font_unreadable", "figma_shadow_boxed"));
    EXPECT_EQ(report.missing_font, 1u);
    EXPECT_TRUE(imported.project.fonts.empty());
    // An open path is filled as if it were closed.
    EXPECT_TRUE(entity_named(imported.project, "Hook")->shape()->fill);
    EXPECT_EQ(report.missing_asset, 2u);
    EXPECT_EQ(report.flattened, 1u);
    for (const auto& entry : report.entries)
        if (entry.code == "figma_node_skipped") {
            EXPECT_EQ(entry.source_id, "0:2");
        }
    // The ring of the even-odd boolean stays a ring under the document's non-zero rule.
    const auto* ring = [&]() -> const document::Entity* {
        for (const auto& [id, entity] : imported.project.entities)
            if (entity.name != "Hook" && entity.shape() &&
                std::holds_alternative<document::PathGeometry>(entity.shape()->geometry))
                return &entity;
        return nullptr;
    }();
    ASSERT_TRUE(ring);
    EXPECT_EQ(std::get<document::PathGeometry>(ring->shape()->geometry).subpaths.size(), 2u);
}

std::string nested_groups(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += R"({"type": "GROUP", "children": [)";
    text += R"({"type": "RECTANGLE", "size": {"x": 1, "y": 1}})";
    for (std::size_t i = 0; i < depth; ++i) text += "]}";
    return text;
}

TEST(FigmaImport, BrokenBundlesGiveAClearError) {
    const std::string poster = poster_bundle();
    std::string many_images = R"({"format": "lumenfold-figma", "version": 1, "root": {"type": "FRAME"}, "images": {)";
    for (std::size_t i = 0; i <= max_images; ++i) many_images += fmt::format(R"({}"i{}": "AA==")", i ? "," : "", i);
    many_images += "}}";
    std::string many_layers = R"({"type": "FRAME", "size": {"x": 10, "y": 10}, "children": [)";
    for (std::size_t i = 0; i < max_nodes; ++i) many_layers += R"({"type": "SLICE"},)";
    many_layers += R"({"type": "SLICE"}]})";
    const struct {
        std::string text;
        std::string_view says;
    } cases[] = {
        {poster.substr(0, poster.size() / 2), "it may be cut short"},
        {poster.substr(0, poster.size() - 3), "it may be cut short"},
        {poster.substr(0, 40), "it may be cut short"},
        {"", "is empty"},
        {"{\"format\": \"lumenfold-figma\", \"version\": 1,, }", "not valid JSON"},
        {R"({"version": 1, "root": {}})", "not a Figma bundle"},
        {R"({"format": "lumenfold-figma", "version": 2, "root": {}})", "has version 2; this build reads version 1"},
        {R"({"format": "lumenfold-figma", "root": {}})", "no version"},
        {R"({"format": "lumenfold-figma", "version": 1})", "no \"root\""},
        {bundle_of(R"({"type": "CANVAS", "children": []})"), "page is empty"},
        {bundle_of(R"({"type": "DOCUMENT", "children": []})"), "has no page"},
        {bundle_of(R"({"type": "FRAME", "size": {"x": 0, "y": 10}})"), "cannot be a project's frame"},
        {bundle_of(R"({"type": "FRAME", "size": {"x": 10, "y": 10}, "children": [)" +
                   nested_groups(max_node_depth + 1) + "]}"),
         "nested more than 48 deep"},
        {many_images, "holds 1025 images"},
        {bundle_of(many_layers), "more than 100000 layers"},
        {bundle_of(R"({"type": "FRAME", "size": {"x": 10, "y": 10}, "children": [)" + nested_groups(70) + "]}"),
         "nests its layers more deeply than can be read"},
    };
    for (const auto& c : cases) EXPECT_THAT(import_error(c.text), HasSubstr(c.says)) << c.text.substr(0, 80);
}

TEST(FigmaImport, APageBecomesACanvasAroundItsFrames) {
    const FigmaImport imported = import_text(bundle_of(R"({"type": "DOCUMENT", "children": [
      {"id": "0:0", "type": "CANVAS", "name": "Page 1", "children": [
        {"id": "1:1", "name": "A", "type": "RECTANGLE", "relativeTransform": [[1, 0, -50], [0, 1, 10]],
         "size": {"x": 20, "y": 20}},
        {"id": "1:2", "name": "B", "type": "RECTANGLE", "relativeTransform": [[1, 0, 100], [0, 1, 90]],
         "size": {"x": 30, "y": 30}}]},
      {"id": "0:9", "type": "CANVAS", "name": "Page 2", "children": []}]})"));
    EXPECT_EQ(imported.project.frame.size(), (document::Size{180, 110}));
    EXPECT_EQ(entity_named(imported.project, "A")->transform.position, (document::Position{0, 0}));
    EXPECT_EQ(entity_named(imported.project, "B")->transform.position, (document::Position{150, 80}));
    EXPECT_THAT(codes_of(imported.report), testing::ElementsAre("figma_page_skipped"));
}

TEST(FigmaImport, ACanvasBeyondAProjectsSidesIsScaledWithItsContentOrRefused) {
    const FigmaImport large = import_text(bundle_of(R"({"type": "CANVAS", "name": "Wall", "children": [
        {"id": "1:1", "name": "A", "type": "RECTANGLE", "size": {"x": 20000, "y": 16000}},
        {"id": "1:2", "name": "B", "type": "RECTANGLE", "relativeTransform": [[1, 0, 30000], [0, 1, 14000]],
         "size": {"x": 2768, "y": 2384}}]})"));
    EXPECT_EQ(large.project.frame.size(), (document::Size{16384, 8192}));
    EXPECT_EQ(entity_named(large.project, "B")->transform.position, (document::Position{15000, 7000}));
    EXPECT_THAT(codes_of(large.report), testing::ElementsAre("figma_size_scaled"));

    const FigmaImport small = import_text(bundle_of(R"({"type": "FRAME", "size": {"x": 0.001, "y": 0.002}})"));
    EXPECT_EQ(small.project.frame.size(), (document::Size{1, 2}));
    EXPECT_THAT(codes_of(small.report), testing::ElementsAre("figma_size_scaled"));

    EXPECT_THAT(import_error(bundle_of(R"({"type": "FRAME", "size": {"x": 1e30, "y": 1}})")),
                HasSubstr("cannot be a project's frame, which is 1 to 16384 units a side"));
}

} // namespace
} // namespace corvane::import_figma::test
