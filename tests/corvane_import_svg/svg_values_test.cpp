#include "corvane_import_svg/path_data.hpp"
#include "corvane_import_svg/style_sheet.hpp"
#include "corvane_import_svg/svg_values.hpp"

#include <gmock/gmock.h>

#include <cmath>

namespace corvane::import_svg {
namespace {

using document::Color;
using testing::ElementsAre;

MATCHER_P4(ColorNear, r, g, b, a, "") {
    return std::abs(arg.r - r) < 0.002 && std::abs(arg.g - g) < 0.002 && std::abs(arg.b - b) < 0.002 &&
           std::abs(arg.a - a) < 0.002;
}

TEST(SvgValues, ReadsEveryColourForm) {
    EXPECT_THAT(*parse_color("#f80"), ColorNear(1, 0x88 / 255.0, 0, 1));
    EXPECT_THAT(*parse_color("#FF880080"), ColorNear(1, 0x88 / 255.0, 0, 0x80 / 255.0));
    EXPECT_THAT(*parse_color("#0f08"), ColorNear(0, 1, 0, 0x88 / 255.0));
    EXPECT_THAT(*parse_color("CornflowerBlue"), ColorNear(100 / 255.0, 149 / 255.0, 237 / 255.0, 1));
    EXPECT_THAT(*parse_color(" rgb(255, 0, 51) "), ColorNear(1, 0, 0.2, 1));
    EXPECT_THAT(*parse_color("rgba(100%,50%,0%,0.25)"), ColorNear(1, 0.5, 0, 0.25));
    EXPECT_THAT(*parse_color("rgb(0 128 255 / 50%)"), ColorNear(0, 128 / 255.0, 1, 0.5));
    EXPECT_THAT(*parse_color("hsl(120, 100%, 25%)"), ColorNear(0, 0.5, 0, 1));
    EXPECT_THAT(*parse_color("hsla(0deg,100%,50%,.5)"), ColorNear(1, 0, 0, 0.5));
    EXPECT_THAT(*parse_color("transparent"), ColorNear(0, 0, 0, 0));
    EXPECT_THAT(*parse_color("hsl(120deg 100% 25%)"), ColorNear(0, 0.5, 0, 1));
    // Commas between some arguments and spaces between others, or an alpha without its slash, are neither form.
    for (const char* broken : {"#12", "#ggg", "rgb(1,2)", "hsl(1,2,3)", "blurple", "", "url(#a)", "rgb(0, 128 0)",
                               "rgb(0 128 0 0.5)", "rgb(0,128,0 / 1)", "rgb(0 128 / 1)"})
        EXPECT_FALSE(parse_color(broken)) << broken;
}

TEST(SvgValues, ReadsPackedNumbersAndUnits) {
    EXPECT_THAT(*number_list("1.5.5-2e1,+3 .25"), ElementsAre(1.5, 0.5, -20, 3, 0.25));
    EXPECT_FALSE(number_list("1 x"));
    const LengthContext lengths{.viewport_width = 200, .viewport_height = 100, .font_size = 10};
    EXPECT_DOUBLE_EQ(*parse_length("2em", lengths), 20);
    EXPECT_DOUBLE_EQ(*parse_length("1in", lengths), 96);
    EXPECT_DOUBLE_EQ(*parse_length("72pt", lengths), 96);
    EXPECT_NEAR(*parse_length("25.4mm", lengths), 96, 1e-9);
    EXPECT_DOUBLE_EQ(*parse_length("50%", lengths, LengthAxis::Horizontal), 100);
    EXPECT_DOUBLE_EQ(*parse_length("50%", lengths, LengthAxis::Vertical), 50);
    EXPECT_FALSE(parse_length("3furlongs", lengths));
}

TEST(SvgValues, ComposesTransformListsLeftToRight) {
    const Affine m = *parse_transform_list("translate(10,20) scale(2) rotate(90, 1, 0)");
    const Point p = m * Point{1, 1};
    EXPECT_NEAR(p.x, 10, 1e-9); // rotate (1,1) about (1,0) to (0,0), then scale, then move
    EXPECT_NEAR(p.y, 20, 1e-9);
    const Affine skew = *parse_transform_list("skewX(45)");
    EXPECT_NEAR((skew * Point{0, 1}).x, 1, 1e-9);
    EXPECT_FALSE(parse_transform_list("translate(1,2"));
    EXPECT_FALSE(parse_transform_list("wobble(3)"));
    EXPECT_FALSE(parse_transform_list("matrix(1 2 3)"));

    // A style's transform, with its units and the point it turns about.
    const Point turned = *parse_css_transform("translate(10px, 0) rotate(90deg)", "5px 5px") * Point{5, 0};
    EXPECT_NEAR(turned.x, 20, 1e-9);
    EXPECT_NEAR(turned.y, 5, 1e-9);
    EXPECT_NEAR((*parse_css_transform("scale(2e0)", "") * Point{1, 1}).x, 2, 1e-9);
    EXPECT_EQ(parse_css_transform("none", ""), Affine{});
    for (const char* refused : {"rotate(1turn)", "translate(5%, 0)", "rotate(0.5rad)"})
        EXPECT_FALSE(parse_css_transform(refused, "")) << refused;
    EXPECT_FALSE(parse_css_transform("rotate(10deg)", "center"));
}

TEST(SvgValues, TellsLocalReferencesFromOutsideOnes) {
    EXPECT_EQ(local_reference("url(#grad)"), "grad");
    EXPECT_EQ(local_reference("url('#grad')"), "grad");
    EXPECT_EQ(local_reference("#shape"), "shape");
    for (const char* outside : {"other.svg#shape", "url(file:///etc/passwd#x)", "../secret.png", "http://x/y.svg"}) {
        EXPECT_FALSE(local_reference(outside)) << outside;
        EXPECT_TRUE(is_outside_reference(outside)) << outside;
    }
}

std::vector<PathVerb> verbs(const BezierPath& path) {
    std::vector<PathVerb> result;
    for (const PathElement& element : path.elements()) result.push_back(element.verb);
    return result;
}

TEST(PathData, ReadsEveryCommandAbsoluteAndRelative) {
    struct Case {
        const char* data;
        Point end;
    };
    const Case cases[] = {
        {"M1 2 L3 4", {3, 4}},
        {"m1 2 l3 4", {4, 6}},
        {"M1 2 3 4 5 6", {5, 6}}, // further pairs of a moveto are linetos
        {"m1 1 2 2", {3, 3}},
        {"M0 0 H5 V7", {5, 7}},
        {"M1 1 h5 v7", {6, 8}},
        {"M0 0 C1 1 2 1 3 0 S5 -1 6 0", {6, 0}},
        {"M0 0 c1 1 2 1 3 0 s2 -1 3 0", {6, 0}},
        {"M0 0 Q1 1 2 0 T4 0", {4, 0}},
        {"M0 0 q1 1 2 0 t2 0", {4, 0}},
        {"M0 0 A5 5 0 0 1 10 0", {10, 0}},
        {"M0 0 a5 5 0 1 0 10 0", {10, 0}},
        {"M0 0a5 5 0 0110 0", {10, 0}}, // packed flags
    };
    for (const Case& c : cases) {
        const ParsedPathData parsed = parse_path_data(c.data);
        EXPECT_TRUE(parsed.complete) << c.data;
        const Point end = parsed.path.current_point();
        EXPECT_NEAR(end.x, c.end.x, 1e-9) << c.data;
        EXPECT_NEAR(end.y, c.end.y, 1e-9) << c.data;
    }
}

TEST(PathData, ArcsFollowTheirEllipse) {
    // The upper half of a circle of radius 5 about (5, 0), with the sweep flag choosing the side.
    for (const bool sweep : {true, false}) {
        const auto parsed = parse_path_data(sweep ? "M0 0 A5 5 0 0 1 10 0" : "M0 0 A5 5 0 0 0 10 0");
        const auto flat = parsed.path.flattened(0.01);
        ASSERT_FALSE(flat.empty());
        for (const Point p : flat.front().points) EXPECT_NEAR(distance(p, {5, 0}), 5, 0.02);
        const auto box = parsed.path.bounds();
        EXPECT_NEAR(sweep ? box->y0 : box->y1, sweep ? -5 : 5, 0.01);
    }
    // Radii too small for the distance grow until they reach.
    const auto grown = parse_path_data("M0 0 A1 1 0 0 1 10 0").path.bounds();
    EXPECT_NEAR(grown->y0, -5, 0.01);
}

TEST(PathData, SmoothCurvesReflectTheLastControlPoint) {
    const auto parsed = parse_path_data("M0 0 C0 1 2 1 2 0 S4 -1 4 0");
    const PathElement second = parsed.path.elements()[2];
    EXPECT_EQ(second.control1, (Point{2, -1}));
    // Without a curve before, the reflection is the current point.
    const auto alone = parse_path_data("M0 0 L1 0 S3 1 3 0");
    EXPECT_EQ(alone.path.elements()[2].control1, (Point{1, 0}));
}

TEST(PathData, KeepsWhatCameBeforeAnError) {
    const ParsedPathData parsed = parse_path_data("M0 0 L10 0 L10 10 Z L5 x 7");
    EXPECT_FALSE(parsed.complete);
    EXPECT_THAT(verbs(parsed.path), ElementsAre(PathVerb::Move, PathVerb::Line, PathVerb::Line, PathVerb::Close));
    EXPECT_FALSE(parse_path_data("L 5 5").complete); // must begin with a moveto
    // After a close, drawing starts again from the closed subpath's first point.
    const auto reopened = parse_path_data("M1 1 L5 1 Z l0 4");
    EXPECT_EQ(reopened.path.current_point(), (Point{1, 5}));
}

TEST(StyleSheet, OrdersBySpecificityThenSourceOrder) {
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(R"(<svg><g class="layer"><path id="p" class="a b"/></g><rect class="a"/></svg>)"));
    StyleSheet sheet;
    sheet.add(R"(/* comment */ #p { fill: red } .a.b { fill: green; stroke: blue !important }
                 path { fill: black } .a { fill: gray } g > path { opacity: .5 } svg path { color: teal }
                 a:hover, path[d] { fill: pink } @media print { path { fill: white } })");
    const pugi::xml_node path = xml.select_node("//path").node();
    std::vector<std::pair<std::string, std::string>> applied;
    for (const Declaration* declaration : sheet.matching(path))
        applied.emplace_back(declaration->name, declaration->value);
    // Weakest first: type (0,0,1) < descendant / child (0,0,2) < class (0,1,0) < two classes < id.
    EXPECT_THAT(applied, ElementsAre(std::pair<std::string, std::string>{"fill", "black"},
                                     std::pair<std::string, std::string>{"opacity", ".5"},
                                     std::pair<std::string, std::string>{"color", "teal"},
                                     std::pair<std::string, std::string>{"fill", "gray"},
                                     std::pair<std::string, std::string>{"fill", "green"},
                                     std::pair<std::string, std::string>{"stroke", "blue"},
                                     std::pair<std::string, std::string>{"fill", "red"}));
    EXPECT_TRUE(sheet.matching(path)[5]->important);
    EXPECT_THAT(sheet.unsupported, ElementsAre("a:hover", "path[d]", "@media print"));
    // The child combinator needs the parent itself.
    EXPECT_EQ(sheet.matching(xml.select_node("//rect").node()).size(), 1u);
}

} // namespace
} // namespace corvane::import_svg
