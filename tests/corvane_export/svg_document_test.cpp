#include "corvane_document/project_building.hpp"
#include "corvane_export/content_losses.hpp"
#include "corvane_export/svg/svg_export.hpp"
#include "corvane_renderer/sketch.hpp"
#include "fixtures.hpp"
#include "vector_scenes.hpp"

#include <gmock/gmock.h>

#include <limits>

namespace corvane::test {
namespace {

using namespace exporting;
using testing::HasSubstr;
using testing::Not;
namespace build = document::test;

TEST(SvgDocument, WritesAnEmptyProjectAsItsBackground) {
    Project project = new_project("empty", Frame{{0, 0}, {1920, 1080}});
    project.background_color = opaque_white;
    project.background_paint = SolidPaint{};
    project.clip_to_bounds = false;
    EXPECT_EQ(write_svg_document(project), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1920\" height=\"1080\" "
                                           "viewBox=\"0 0 1920 1080\" overflow=\"visible\">\n"
                                           "  <defs>\n"
                                           "  </defs>\n"
                                           "  <rect id=\"background\" x=\"0\" y=\"0\" width=\"1920\" height=\"1080\" "
                                           "fill=\"#ffffff\" fill-opacity=\"1\" />\n"
                                           "</svg>\n");
}

TEST(SvgDocument, ReplacesAnEmptyFrameByOneUnitAndKeepsAnInvisibleBackgroundsGradient) {
    Project project = new_project("thin", Frame{{10, 0}, {10, 50}});
    const GradientStop stops[] = {{0, opaque_black}, {1, opaque_white}};
    project.background_paint = new_linear_gradient(stops, {0, 0}, {1, 0}).value().paint;
    project.background_color = rgba(1, 1, 1, 0);
    const std::string svg = write_svg_document(project);
    EXPECT_THAT(svg, HasSubstr(R"(width="1" height="50" viewBox="0 0 1 50" overflow="hidden")"));
    EXPECT_THAT(svg, HasSubstr(R"(<linearGradient id="background-gradient" gradientUnits="userSpaceOnUse")"));
    EXPECT_THAT(svg, HasSubstr(R"(stop-color="#ffffff" stop-opacity="0" />)"));
    EXPECT_THAT(svg, Not(HasSubstr("id=\"background\"")));
}

TEST(SvgDocument, FormatsNumbersWithSixFractionDigits) {
    const std::pair<float, std::string_view> cases[] = {
        {4e-7f, "0"},   {1e-6f, "0.000001"},    {2.5f, "2.5"}, {std::numeric_limits<float>::quiet_NaN(), "0"},
        {1920, "1920"}, {-2.25f, "-2.25"},      {-4e-7f, "0"}, {std::numeric_limits<float>::infinity(), "0"},
        {0.1f, "0.1"},  {1.0f / 3, "0.333333"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(format_svg_number(value), text) << value;
}

TEST(SvgDocument, EscapesNamesAndText) {
    EXPECT_EQ(escape_xml_attribute(R"(a<b>&"c"')"), "a&lt;b&gt;&amp;&quot;c&quot;&apos;");
    // XML can carry none of these in an attribute, so they are left out as they are from text.
    EXPECT_EQ(escape_xml_attribute("Bad\x01Na\tme\x7f\xc2\x85\xef\xbf\xbf&\xc2\xa0\xef\xbf\xbd"),
              "BadName&amp;\xc2\xa0\xef\xbf\xbd");
    Sketch sketch;
    sketch.add(text(R"(1 < 2 & "3" > 0)"), at(0, 0));
    EXPECT_THAT(write_svg_document(sketch.project), HasSubstr(R"(>1 &lt; 2 &amp; "3" &gt; 0</tspan>)"));
}

TEST(SvgDocument, WritesPathDataWithCurvesWhereHandlesAre) {
    const PathSubpath square{{{{0, 0}}, {{10, 0}}, {{10, 10}}, {{0, 10}}}, true};
    EXPECT_EQ(svg_path_data({{square}}), "M 0 0 L 10 0 L 10 10 L 0 10 L 0 0 Z");
    const PathSubpath curve{{{{0, 0}, std::nullopt, Position{5, -5}}, {{10, 0}}, {{20, 0}, Position{15, 5}}}, false};
    const PathSubpath dot{{{{3, 4}}}, true};
    EXPECT_EQ(svg_path_data({{curve, {}, dot}}), "M 0 0 C 5 -5 10 0 10 0 C 10 0 15 5 20 0 M 3 4 Z");
}

TEST(SvgDocument, KeepsFlipsAndStretchesInTheMatrix) {
    EXPECT_EQ(svg_transform_matrix({.position = {5, 6}, .scale = 2, .scale_x = -1}), "matrix(-2 0 0 2 5 6)");
    EXPECT_EQ(svg_transform_matrix({.scale_x = 3, .scale_y = -0.5f, .rotation = std::numbers::pi_v<float> / 2}),
              "matrix(0 3 0.5 0 0 0)");
}

TEST(SvgDocument, RoundsCornersNoMoreThanTheShortSideAllows) {
    const std::pair<Shape, std::string_view> cases[] = {
        {rectangle(100, 30, solid(opaque_black), {}, 200), R"(width="100" height="30" rx="15")"},
        {rectangle(100, 30, solid(opaque_black), {}, 4), R"(width="100" height="30" rx="4")"},
        {rectangle(100, 30, solid(opaque_black), {}, -3), R"(width="100" height="30" rx="0")"},
    };
    for (const auto& [shape, attributes] : cases) {
        Sketch sketch;
        sketch.add(shape, at(0, 0));
        EXPECT_THAT(write_svg_document(sketch.project), HasSubstr(attributes));
    }
}

// Line breaks inside the text element would be drawn as spaces, so the lines follow each other directly, each at its
// own height, empty ones included.
TEST(SvgDocument, WritesEachTextLineAtItsOwnHeight) {
    Sketch sketch;
    TextEntity lines = text("x\n\ny\n", 10);
    lines.style.line_height = 12;
    sketch.add(lines, at(0, 0));
    EXPECT_THAT(write_svg_document(sketch.project),
                HasSubstr(R"(><tspan x="0" y="0">x</tspan><tspan x="0" y="12"></tspan><tspan x="0" y="24">y</tspan>)"
                          R"(<tspan x="0" y="36"></tspan></text>)"));
}

TEST(SvgDocument, DropsControlCharactersFromText) {
    Sketch sketch;
    sketch.add(text("a\tb\x01\x7f"
                    "c\r\xc2\x85"
                    "d\xc2\xa0\xef\xbf\xbe"
                    "e"),
               at(0, 0));
    const std::string svg = write_svg_document(sketch.project);
    EXPECT_THAT(svg, HasSubstr(">abcd\xc2\xa0"
                               "e</tspan>"));
}

TEST(SvgDocument, PaintsTextStrokesUnderTheFill) {
    Sketch sketch;
    TextEntity outlined = text("Hi", 30, rgba(1, 0, 0));
    outlined.style.stroke = WireStroke{.color = rgba(0, 0, 1), .width = 4};
    outlined.style.opacity = 0.5f;
    outlined.style.alignment = TextAlignment::Center;
    outlined.display_size = {120, 40};
    sketch.add(outlined, at(0, 0));
    sketch.add(text("plain"), at(0, 50));
    const std::string svg = write_svg_document(sketch.project);
    EXPECT_THAT(svg, HasSubstr(R"(x="60" y="0" dominant-baseline="text-before-edge" text-anchor="middle")"));
    EXPECT_THAT(svg, HasSubstr(R"(fill="#ff0000" fill-opacity="0.5" stroke="#0000ff" stroke-opacity="0.5" )"
                               R"(stroke-width="4" stroke-linecap="butt" stroke-linejoin="miter" )"
                               R"(stroke-miterlimit="4" paint-order="stroke">)"));
    EXPECT_THAT(svg, HasSubstr(R"(<clipPath id="text-clip-0" clipPathUnits="userSpaceOnUse"><rect x="0" y="0" )"
                               R"(width="120" height="40" /></clipPath>)"));
    EXPECT_THAT(svg, HasSubstr(R"(stroke="none">)"));
}

TEST(SvgDocument, WrapsAnEntityInTheClipsOfItsGroups) {
    Sketch sketch;
    const GroupID outer = sketch.group({.name = "outer", .clip = WireGroupClip{RectangleGeometry{{50, 50}}, {}}});
    const GroupID inner =
        sketch.group({.name = "inner", .clip = WireGroupClip{EllipseGeometry{{20, 10}}, at(5, 5)}}, outer);
    sketch.add(new_shape_entity(rectangle(10, 10, {})), at(1, 2), &sketch.children(inner));
    const std::string svg = write_svg_document(sketch.project);
    EXPECT_THAT(svg, HasSubstr("    <clipPath id=\"clip-0-0\" clipPathUnits=\"userSpaceOnUse\">\n"
                               "      <rect x=\"0\" y=\"0\" width=\"50\" height=\"50\" rx=\"0\" "
                               "transform=\"matrix(1 0 0 1 0 0)\" />\n"
                               "    </clipPath>\n"));
    EXPECT_THAT(svg, HasSubstr("  <g clip-path=\"url(#clip-0-0)\">\n"
                               "    <g clip-path=\"url(#clip-0-1)\">\n"
                               "      <g id=\"layer-0\" data-name=\"Rectangle\" transform=\"matrix(1 0 0 1 1 2)\" "
                               "opacity=\"1\">\n"
                               "        <rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" rx=\"0\" fill=\"none\" "
                               "stroke=\"none\" />\n"
                               "      </g>\n"
                               "    </g>\n"
                               "  </g>\n"));
}

TEST(SvgWarnings, ListsWhatTheFileCannotCarryHiddenEntitiesIncluded) {
    Sketch sketch;
    sketch.project.lights_3d.insert(LightID{Uuid{9, 1}}, Light3d{});
    sketch.project.fonts.push_back({.family = "inter"});
    Entity blended = new_shape_entity(rectangle(10, 10, {}));
    blended.name = "Box";
    blended.blend_mode = BlendMode::Multiply;
    blended.effects.emplace_back();
    const EntityID box = sketch.add(blended, at(0, 0));
    sketch.project.entities_3d.insert(box, Entity3d{});
    TextEntity hidden = text("gone");
    hidden.style.font_family = "Inter";
    const EntityID title = sketch.add(hidden, at(0, 0));
    sketch.entity(title).name = "Title";
    sketch.entity(title).visible = false;
    const std::vector<ExportWarning> expected = {
        {"3D lights are omitted from static SVG", std::nullopt, 0},
        {"3D perspective and material on 'Box' are flattened", box, 1},
        {"effects on 'Box' are omitted from SVG", box, 2},
        {"blend mode on 'Box' is omitted from SVG", box, 3},
        {"embedded project font 'Inter' used by 'Title' is not packaged in SVG", title, 4},
    };
    EXPECT_EQ(collect_svg_warnings(sketch.project, 0), expected);
    EXPECT_THAT(write_svg_document(sketch.project), Not(HasSubstr("gone")));
}

// An imported mesh's shape only holds its place: the file has no element for it, and says so.
TEST(SvgWarnings, LeavesOutAMeshThatOnlyTheThreeDSceneDraws) {
    Sketch sketch;
    Entity placeholder = new_shape_entity(rectangle(0, 0, {}));
    placeholder.name = "Teapot";
    Transform placed = at(5, 5);
    placed.scale = 756;
    const EntityID teapot = sketch.add(placeholder, placed);
    Entity3d mesh;
    mesh.geometry = MeshGeometry3d{.asset = 7};
    sketch.project.entities_3d.insert(teapot, mesh);
    const std::vector<ExportWarning> expected{{"3D mesh 'Teapot' is omitted from static SVG", teapot, MeshLoss}};
    EXPECT_EQ(collect_svg_warnings(sketch.project, 0), expected);
    EXPECT_THAT(write_svg_document(sketch.project), Not(HasSubstr("Teapot")));
}

// A mask is lost at every instant; a reveal or a text change only at one that shows it under way.
TEST(SvgWarnings, NamesMasksAndWhatTheInstantShowsUnderWay) {
    Sketch sketch;
    Group portal{.name = "Portal"};
    portal.masks.push_back(
        new_group_mask(MaskID{Uuid{7, 1}}, MaskMode::Vector, RectangleGeometry{{10, 10}}, {}, 1).value());
    const GroupID group = sketch.group(std::move(portal));
    const PathSubpath line{{{{0, 0}}, {{50, 0}}}, false};
    Entity ring = new_shape_entity(Shape{PathGeometry{{line}}, {}, vector_scenes::stroke_of(vector_scenes::blue, 2)});
    ring.name = "Ring";
    const EntityID drawn = sketch.add(ring, at(0, 0), &sketch.children(group));
    const EntityID word = sketch.add(text("Word"), at(0, 20));
    sketch.entity(word).name = "Word";
    const EntityID swap = sketch.add(text("old"), at(0, 40));
    sketch.entity(swap).name = "Swap";
    const auto ramp = [](PropertyKind property) {
        return build::track(property, {build::keyframe(0, 0.0f), build::keyframe(1, 1.0f)});
    };
    build::add_clip(sketch.project, build::id_of<ClipID>(1), build::clip(drawn, {ramp(PropertyKind::StrokeReveal)}));
    // Unit by unit, so that the finished reveal is drawn as the units' motion at rest.
    AnimationClip reveal = build::clip(word, {ramp(PropertyKind::TextReveal)});
    reveal.text_reveal =
        TextRevealParameters{.appearance = TextRevealStyle::FadeIn, .unit_duration = 0.2f, .stagger = 0.1f};
    build::add_clip(sketch.project, build::id_of<ClipID>(2), reveal);
    build::add_clip(
        sketch.project, build::id_of<ClipID>(3),
        build::clip(swap,
                    {build::track(PropertyKind::TextContent,
                                  {build::keyframe(0, std::string("old")), build::keyframe(1, std::string("new"))}),
                     build::track(PropertyKind::TextTransition, {build::keyframe(0, TextTransitionKind::Fade)})}));

    const std::vector<ExportWarning> midway = {
        {"group mask of 'Portal' on 'Ring' is omitted from SVG", drawn, 10},
        {"stroke reveal on 'Ring' is omitted from SVG", drawn, 12},
        {"font family reference 'Roboto' used by 'Word' is not packaged in SVG", word, 4},
        {"text reveal on 'Word' is omitted from SVG", word, 13},
        {"font family reference 'Roboto' used by 'Swap' is not packaged in SVG", swap, 4},
        {"text transition on 'Swap' is omitted from SVG", swap, 15},
    };
    EXPECT_EQ(collect_svg_warnings(sketch.project, 0.5), midway);
    std::vector<std::string> done;
    for (const ExportWarning& warning : collect_svg_warnings(sketch.project, 1)) done.push_back(warning.message);
    EXPECT_THAT(done, testing::ElementsAre("group mask of 'Portal' on 'Ring' is omitted from SVG",
                                           "font family reference 'Roboto' used by 'Word' is not packaged in SVG",
                                           "font family reference 'Roboto' used by 'Swap' is not packaged in SVG"));
}

} // namespace
} // namespace corvane::test
