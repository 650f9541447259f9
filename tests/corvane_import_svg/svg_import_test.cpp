#include "corvane_base/base64.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_text_layout/text_layout_context.hpp"
#include "import_fixture.hpp"

#include <numbers>

namespace corvane::import_svg::test {
namespace {

using namespace document;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

TEST(SvgImport, BasicShapesStayEditableAndNamed) {
    const SvgImport result = import_text(R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
        <rect id="box" x="10" y="20" width="30" height="40" rx="5" fill="#f00"/>
        <circle id="dot" cx="100" cy="50" r="10" fill="blue" stroke="black" stroke-width="2"/>
        <line x1="0" y1="0" x2="5" y2="5" stroke="green"/>
        <polygon id="tri" points="0,0 10,0 5,8"/>
        <polyline id="zig" points="0,0 10,10 20,0" fill="none" stroke="red"/>
    </svg>)");
    const Project& project = result.project;
    EXPECT_EQ(project.name, "drawing");
    EXPECT_EQ(project.frame, (Frame{{0, 0}, {200, 100}}));
    ASSERT_EQ(project.hierarchy.size(), 5u);

    const Entity* box = entity_named(project, "box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->shape()->geometry, ShapeGeometry(RectangleGeometry{{30, 40}, 5}));
    EXPECT_EQ(box->transform.position, (Position{10, 20}));
    EXPECT_EQ(box->shape()->fill, (WireFill{{1, 0, 0, 1}, SolidPaint{}}));
    EXPECT_FALSE(box->shape()->stroke);

    const Entity* dot = entity_named(project, "dot");
    EXPECT_EQ(dot->shape()->geometry, ShapeGeometry(EllipseGeometry{{20, 20}}));
    EXPECT_EQ(dot->transform.position, (Position{90, 40}));
    EXPECT_EQ(dot->shape()->stroke->width, 2);
    EXPECT_TRUE(std::holds_alternative<LineGeometry>(entity_named(project, "Line")->shape()->geometry));
    EXPECT_TRUE(std::holds_alternative<PolygonGeometry>(entity_named(project, "tri")->shape()->geometry));
    const auto* zig = std::get_if<PathGeometry>(&entity_named(project, "zig")->shape()->geometry);
    ASSERT_TRUE(zig);
    EXPECT_FALSE(zig->subpaths.front().closed);
    EXPECT_EQ(result.report.native, 5u);
    EXPECT_THAT(result.report.entries, IsEmpty());
}

TEST(SvgImport, SizesTheFrameFromUnitsAndViewBox) {
    struct Case {
        const char* attributes;
        Frame frame;
    };
    const Case cases[] = {
        {R"(width="2in" height="1in" viewBox="0 0 20 10")", {{0, 0}, {192, 96}}},
        {R"(viewBox="5 5 40 30")", {{0, 0}, {40, 30}}},
        {R"(width="80" viewBox="0 0 40 30")", {{0, 0}, {80, 60}}},
        {R"(width="100%" height="100%" viewBox="0 0 16 16")", {{0, 0}, {16, 16}}},
        {"", {{0, 0}, {1, 1}}},
        {R"(width="10em" height="2rem" style="font-size: 20px")", {{0, 0}, {200, 40}}},
    };
    for (const Case& c : cases) {
        const auto result = import_text(fmt::format(
            R"(<svg xmlns="http://www.w3.org/2000/svg" {}><rect width="1" height="1"/></svg>)", c.attributes));
        EXPECT_EQ(result.project.frame, c.frame) << c.attributes;
    }
}

TEST(SvgImport, ASideNeitherGivenNorViewedSpansWhatTheDrawingDrawsAndItsOrigin) {
    struct Case {
        const char* attributes;
        const char* body;
        Frame frame;
    };
    const Case cases[] = {
        {"",
         R"svg(<rect x="40" y="30" width="560" height="400" fill="#e33"/><circle cx="500" cy="300" r="80"/>)svg",
         {{0, 0}, {600, 430}}},
        // Strokes reach past their outlines; what lies before the origin moves in with it.
        {"",
         R"svg(<path d="M0 0 H100" transform="translate(-20 -10)" stroke="#000" stroke-width="10"
            stroke-linecap="square"/>)svg",
         {{0, 0}, {110, 15}}},
        {R"(width="50")", R"svg(<rect y="100" width="500" height="100"/>)svg", {{0, 0}, {50, 200}}},
        {"",
         R"svg(<clipPath id="c"><rect width="50" height="40"/></clipPath><g clip-path="url(#c)"><rect
            width="1000" height="1000"/></g><rect x="10" y="10" width="5" height="5" visibility="hidden"/>)svg",
         {{0, 0}, {50, 40}}},
        {"", R"svg(<rect x="900" y="900" width="10" height="10" fill="none"/>)svg", {{0, 0}, {300, 150}}},
    };
    for (const Case& c : cases) {
        const auto result = import_text(
            fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" {}>{}</svg>)svg", c.attributes, c.body));
        EXPECT_EQ(result.project.frame.min, c.frame.min) << c.body;
        EXPECT_NEAR(result.project.frame.width(), c.frame.width(), 1e-3) << c.body;
        EXPECT_NEAR(result.project.frame.height(), c.frame.height(), 1e-3) << c.body;
        EXPECT_THAT(codes_of(result.report), Contains("svg_size_from_drawing")) << "the frame is said to be assumed";
    }
    // Nothing that is drawn is cut off.
    const auto drawing =
        import_text(fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg">{}</svg>)svg", cases[0].body));
    const Picture picture = render(drawing.project, 600);
    EXPECT_LT(picture.at(575, 300)[0], 20) << "the circle's right edge";
    EXPECT_GT(picture.at(598, 428)[0], 200) << "the rectangle's corner";
}

TEST(SvgImport, AnElementsLengthsInEmsAreOfItsOwnFontSize) {
    // The root's relative size is of the default medium size, 16.
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"
        font-size="2em"><rect id="r" font-size="10" x="2em" width="3em" height="1rem"/><g font-size="5"><circle
        id="c" cx="10em" cy="10em" r="2em"/></g><text id="t" x="1em" y="90" font-size="50%">Tx</text></svg>)svg");
    const Entity* rect = entity_named(result.project, "r");
    const Entity* circle = entity_named(result.project, "c");
    const Entity* text = entity_named(result.project, "t");
    ASSERT_TRUE(rect && circle && text);
    EXPECT_EQ(rect->transform.position.x, 20);
    EXPECT_EQ(rect->shape()->geometry, ShapeGeometry(RectangleGeometry{{30, 32}, 0}));
    EXPECT_EQ(circle->transform.position.x, 40);
    EXPECT_EQ(text->text()->style.font_size, 16);
    EXPECT_EQ(text->transform.position.x, 16);
}

TEST(SvgImport, ScalesADrawingBeyondAProjectsSidesWithinThemKeepingItsAspect) {
    struct Case {
        const char* attributes;
        Frame frame;
    };
    const Case cases[] = {
        {R"(width="1e30" height="5e29" viewBox="0 0 64 32")", {{0, 0}, {16384, 8192}}},
        {R"(width="40000" height="10000")", {{0, 0}, {16384, 4096}}},
        {R"(width="0.001" height="0.004" viewBox="0 0 64 256")", {{0, 0}, {1, 4}}},
        {R"(width="0.5" height="100")", {{0, 0}, {1, 200}}},
    };
    for (const Case& c : cases) {
        const SvgImport result = import_text(fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" {}><rect
            id="half" width="50%" height="100%" fill="#f00"/></svg>)",
                                                         c.attributes));
        EXPECT_EQ(result.project.frame, c.frame) << c.attributes;
        EXPECT_THAT(codes_of(result.report), ElementsAre("svg_size_scaled")) << c.attributes;
        // The content scales with the drawing: the rectangle still covers its left half.
        const Picture picture = render(result.project, 64);
        EXPECT_EQ(picture.at(8, picture.height / 2)[0], 255) << c.attributes;
        EXPECT_EQ(picture.alpha_at(56, picture.height / 2), 0) << c.attributes;
    }
}

TEST(SvgImport, RefusesADrawingOfNoSizeOrOneNoProjectCanHold) {
    const auto refusal = [](std::string_view attributes) {
        return import_error(fmt::format(
            R"(<svg xmlns="http://www.w3.org/2000/svg" {}><rect width="1" height="1"/></svg>)", attributes));
    };
    EXPECT_THAT(refusal(R"(width="0" height="10")"), HasSubstr("width is zero"));
    EXPECT_THAT(refusal(R"(height="0%" viewBox="0 0 10 10")"), HasSubstr("height is zero"));
    EXPECT_THAT(refusal(R"(width="-10" height="10")"), HasSubstr("width \"-10\" is negative"));
    EXPECT_THAT(refusal(R"(viewBox="0 0 0 10")"), HasSubstr("view box \"0 0 0 10\" has no area"));
    EXPECT_THAT(refusal(R"(width="1e30" height="1e20")"), HasSubstr("longer on one side than 16384 times"));
}

TEST(SvgImport, SkewIsBuiltIntoPathsAndReported) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
        <rect id="r" width="10" height="10" transform="translate(5 5) skewX(30)"/>
        <g id="g" transform="skewY(10)"><circle id="c" cx="5" cy="5" r="5"/></g></svg>)svg");
    const auto* path = std::get_if<PathGeometry>(&entity_named(result.project, "r")->shape()->geometry);
    ASSERT_TRUE(path);
    // The bottom edge moves right by its height times tan 30°.
    const auto& nodes = path->subpaths.front().nodes;
    const bool sheared = std::ranges::any_of(nodes, [](const PathNode& node) {
        return std::abs(node.position.x - (10 + 10 * std::tan(std::numbers::pi / 6))) < 1e-3;
    });
    EXPECT_TRUE(sheared);
    EXPECT_TRUE(std::holds_alternative<PathGeometry>(entity_named(result.project, "c")->shape()->geometry));
    EXPECT_THAT(codes_of(result.report), ElementsAre("svg_skew_baked", "svg_skew_baked"));
    EXPECT_EQ(result.report.flattened, 2u);
}

// Every case is drawn by the outside judge too; each shows a rule whose breach moves or changes pixels.
const JudgedDrawing judged_fixtures[] = {
    {"mirrored_group_rotated_child",
     R"svg(<g transform="matrix(-1 0 0 1 64 0)"><rect x="10" y="4" width="30" height="8"
        transform="rotate(35 10 4)" fill="#c00"/></g>)svg"},
    {"stretched_group_rotated_child", R"svg(<g transform="scale(2 0.5)"><rect x="4" y="40" width="20" height="20"
        transform="rotate(45 14 50)" fill="#06c"/></g>)svg"},
    {"skewed_group", R"svg(<g transform="skewX(20)"><rect x="4" y="4" width="30" height="30" fill="#393"
        stroke="#000" stroke-width="2"/></g>)svg"},
    {"even_odd_ring", R"(<path fill-rule="evenodd" fill="#333" d="M32 4a28 28 0 1 0 0.01 0zM32 16a16 16 0 1 0
        0.01 0zM32 26a6 6 0 1 0 0.01 0z"/>)"},
    {"gradients", R"svg(<defs><linearGradient id="a"><stop offset="0" stop-color="#f00"/><stop offset="1"
        stop-color="#00f"/></linearGradient><linearGradient id="b" href="#a" x1="0" y1="0" x2="0" y2="1"
        gradientTransform="rotate(20 .5 .5)"/><radialGradient id="c" gradientUnits="userSpaceOnUse" cx="48" cy="48"
        r="14"><stop offset="0" stop-color="#ff0"/><stop offset="1" stop-color="#0a0" stop-opacity=".5"/>
        </radialGradient></defs><rect x="2" y="2" width="28" height="60" fill="url(#a)"/><rect x="34" y="2"
        width="28" height="28" fill="url(#b)"/><circle cx="48" cy="48" r="14" fill="url(#c)"/>)svg"},
    {"clip_and_opacity", R"svg(<clipPath id="k"><circle cx="32" cy="32" r="20"/></clipPath><g clip-path="url(#k)">
        <rect width="64" height="32" fill="#d60"/><rect y="32" width="64" height="32" fill="#06d" opacity=".5"/></g>)svg"},
    {"use_and_symbol", R"svg(<defs><symbol id="s" viewBox="0 0 10 10"><path d="M0 0h10L5 10z" fill="#a0a"/></symbol>
        <rect id="t" width="8" height="8" fill="#0aa"/></defs><use href="#s" x="4" y="4" width="24" height="24"/>
        <use href="#s" x="36" y="4" width="24" height="12"/><use href="#t" transform="translate(20 40) rotate(30)"/>)svg"},
    {"style_sheet", R"(<style>.a { fill: #0c6 } g.b rect { fill: #c06; stroke: #000; stroke-width: 3 }
        #c { fill: hsl(240, 100%, 50%) }</style><rect class="a" x="4" y="4" width="20" height="20"/>
        <g class="b"><rect x="36" y="4" width="20" height="20"/></g><rect id="c" style="fill-opacity:.5" x="4"
        y="36" width="52" height="20"/>)"},
    {"dashes_and_caps", R"(<path d="M6 10H58M6 30H58M6 50Q32 20 58 50" fill="none" stroke="#222" stroke-width="5"
        stroke-dasharray="8 4 2 4" stroke-linecap="round" stroke-dashoffset="3"/>)"},
    {"stretched_radial_gradient",
     R"svg(<radialGradient id="shadow" cx="32" cy="50" r="28" gradientUnits="userSpaceOnUse"
        gradientTransform="matrix(1 0 0 .25 0 37.5)"><stop offset="0" stop-color="#000"/><stop offset="1"
        stop-opacity="0"/></radialGradient><ellipse cx="32" cy="50" rx="28" ry="7" fill="url(#shadow)"/>
        <radialGradient id="tall" gradientUnits="objectBoundingBox"><stop offset="0" stop-color="#fa0"/><stop
        offset="1" stop-color="#a0f"/></radialGradient><rect x="8" y="4" width="12" height="36" fill="url(#tall)"/>)svg"},
    {"nested_viewport", R"(<svg x="8" y="8" width="48" height="24" viewBox="0 0 10 10"
        preserveAspectRatio="xMinYMid meet"><circle cx="5" cy="5" r="7" fill="#e80"/></svg>)"},
};

TEST(SvgImport, DrawsAsTheOutsideJudgeDoes) {
    if (!has_rsvg()) GTEST_SKIP() << "rsvg-convert is not installed";
    const corvane::test::ScratchFolder folder;
    for (const JudgedDrawing& fixture : judged_fixtures) {
        const std::string svg = square_drawing(fixture.body);
        const auto difference = judged_difference(folder, fixture.name, svg, import_text(svg).project, "import_svg_");
        ASSERT_TRUE(difference);
        EXPECT_LT(*difference, 0.03) << fixture.name;
    }
}

TEST(SvgImport, EvenOddFillsLeaveTheirHolesOpen) {
    const SvgImport result = import_text(square_drawing(judged_fixtures[3].body));
    const Picture picture = render(result.project, 64);
    EXPECT_GT(picture.alpha_at(32, 8), 200);  // outer ring
    EXPECT_LT(picture.alpha_at(32, 20), 30);  // the hole
    EXPECT_GT(picture.alpha_at(32, 32), 200); // the island in it
    EXPECT_THAT(result.report.entries, IsEmpty());
}

TEST(SvgImport, AFocalRadialGradientBecomesAPictureOfIt) {
    // Black at the focus, near the circle's left edge, to white on the circle.
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
        <radialGradient id="g" gradientUnits="userSpaceOnUse" cx="50" cy="50" r="50" fx="10" fy="50">
        <stop offset="0" stop-color="#000"/><stop offset="1" stop-color="#fff"/></radialGradient>
        <rect width="100" height="100" fill="url(#g)"/></svg>)svg");
    EXPECT_THAT(codes_of(result.report), ElementsAre("svg_gradient_picture"));
    const Picture picture = render(result.project, 100);
    double total = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // Along the ray from the focus (10, 50) through the pixel, where it leaves the circle.
            const double vx = x + 0.5 - 10, vy = y + 0.5 - 50, fx = -40;
            const double a = vx * vx + vy * vy, b = fx * vx, c = fx * fx - 50.0 * 50.0;
            const double reach = (-b + std::sqrt(b * b - a * c)) / a;
            total += std::abs(picture.at(x, y)[0] / 255.0 - std::min(1 / reach, 1.0));
        }
    // The closest gradient around one centre was off by 0.09 on average, one centred on the focus by 0.15.
    EXPECT_LT(total / 10000, 0.01);
}

TEST(SvgImport, GradientsMapTheirUnitsAndReduceTheirStops) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
        <linearGradient id="many" x2="0" y2="1"><stop offset="0" stop-color="#000"/><stop offset=".2" stop-color="#f00"/>
        <stop offset=".4" stop-color="#800"/><stop offset=".6" stop-color="#0f0"/><stop offset=".8" stop-color="#00f"/>
        <stop offset="1" stop-color="#fff"/></linearGradient>
        <rect id="r" x="10" y="10" width="100" height="50" fill="url(#many)" fill-opacity=".5"/></svg>)svg");
    const WireFill& fill = *entity_named(result.project, "r")->shape()->fill;
    const auto* gradient = std::get_if<LinearGradient>(&fill.paint);
    ASSERT_TRUE(gradient);
    // In the rectangle's own space: from its top edge to its bottom edge.
    EXPECT_EQ(gradient->start, (Position{0, 0}));
    EXPECT_NEAR(gradient->end.x, 0, 1e-4);
    EXPECT_NEAR(gradient->end.y, 50, 1e-4);
    EXPECT_EQ(gradient->stops.size(), max_gradient_stops);
    EXPECT_EQ(gradient->stops.front().offset, 0);
    EXPECT_EQ(gradient->stops.back().offset, 1);
    EXPECT_FLOAT_EQ(fill.color.a, 0.5f);
    EXPECT_THAT(codes_of(result.report), ElementsAre("svg_gradient_stops_reduced"));
}

TEST(SvgImport, AStretchedRadialGradientStretchesItsLayerInstead) {
    const SvgImport result = import_text(fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="64"
        height="64">{}</svg>)",
                                                     judged_fixtures[9].body));
    EXPECT_THAT(codes_of(result.report), ElementsAre("svg_stretched_for_gradient", "svg_stretched_for_gradient"));
    for (const auto& [id, entity] : result.project.entities) {
        EXPECT_TRUE(std::holds_alternative<PathGeometry>(entity.shape()->geometry));
        EXPECT_TRUE(std::holds_alternative<RadialGradient>(entity.shape()->fill->paint));
        EXPECT_NE(entity.transform.scale_x, entity.transform.scale_y);
    }
}

TEST(SvgImport, ExpandsUsesWithinBounds) {
    const SvgImport result = import_text(R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <defs><rect id="t" width="8" height="8"/></defs>
        <use id="u1" href="#t" x="10"/><use id="u2" xlink:href="#t" y="10" xmlns:xlink="http://www.w3.org/1999/xlink"/>
        <g id="loop"><use id="back" href="#loop"/></g><use id="nothing" href="#absent"/></svg>)");
    EXPECT_EQ(result.project.entities.size(), 2u);
    EXPECT_EQ(group_named(result.project, "u1")->transform.position, (Position{10, 0}));
    EXPECT_THAT(codes_of(result.report),
                ElementsAre("svg_use_expanded", "svg_use_expanded", "svg_use_cycle", "svg_reference_missing"));

    // Ten uses of ten uses of ... : 10^6 copies.
    std::string bomb = R"(<svg xmlns="http://www.w3.org/2000/svg"><rect id="l0" width="1" height="1"/>)";
    for (int level = 1; level <= 6; ++level) {
        bomb += fmt::format(R"(<g id="l{}">)", level);
        for (int copy = 0; copy < 10; ++copy) bomb += fmt::format(R"(<use href="#l{}"/>)", level - 1);
        bomb += "</g>";
    }
    EXPECT_THAT(import_error(bomb + "</svg>"), HasSubstr("more than 100000 layers and groups"));

    std::string chain = R"(<svg xmlns="http://www.w3.org/2000/svg"><rect id="c0" width="1" height="1"/>)";
    for (int level = 1; level <= 40; ++level) chain += fmt::format(R"(<use id="c{}" href="#c{}"/>)", level, level - 1);
    EXPECT_THAT(import_error(chain + "</svg>"), HasSubstr("use references nest more than 32 levels"));

    std::string deep = R"(<svg xmlns="http://www.w3.org/2000/svg">)";
    for (int level = 0; level < 300; ++level) deep += "<g>";
    for (int level = 0; level < 300; ++level) deep += "</g>";
    EXPECT_THAT(import_error(deep + "</svg>"), HasSubstr("more than 256 levels deep"));
}

TEST(SvgImport, NeverReadsOutsideTheFile) {
    const corvane::test::ScratchFolder folder;
    const std::string png = base64_encode(image::encode_png(Bytes(4 * 4 * 2, 255), {4, 2}).value());
    folder.write("secret.png", text_of(image::encode_png(Bytes(4, 255), {1, 1}).value()));
    folder.write("other.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect id="x" width="9" height="9"/></svg>)");
    const std::string svg = fmt::format(R"svg(<?xml version="1.0"?>
        <!DOCTYPE svg [ <!ENTITY lol "lollollollollol"> <!ENTITY far SYSTEM "file:///etc/passwd"> ]>
        <svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="64" height="64">
        <image id="up" href="../secret.png" width="4" height="4"/><image id="abs" href="file://{}" width="4"/>
        <image id="inside" x="3" y="5" width="8" height="4" xlink:href="data:image/png;base64,{}"/>
        <use id="away" href="other.svg#x"/><rect fill="url(other.svg#g)" width="4" height="4"/>
        <text id="t" y="20">&lol;&far;</text></svg>)svg",
                                        (folder / "secret.png").string(), png);
    const auto file = folder.write("drawing.svg", svg);
    IdSource ids(1);
    const auto result = import_svg_file(file, {.ids = &ids});
    ASSERT_TRUE(result) << result.error();
    std::size_t images = 0;
    for (const auto& [id, entity] : result->project.entities) {
        if (const ImageEntity* image = entity.image()) {
            ++images;
            EXPECT_EQ(image->intrinsic_size, (Size{4, 2}));
            EXPECT_EQ(image->display_size, (Size{8, 4}));
            EXPECT_EQ(entity.transform.position, (Position{3, 5}));
        }
        if (const TextEntity* text = entity.text()) {
            EXPECT_EQ(text->content, "lollollollollol");
        }
    }
    EXPECT_EQ(images, 1u);
    EXPECT_EQ(result->report.missing_asset, 5u);
    EXPECT_THAT(codes_of(result->report), Contains("svg_entity_outside_file"));
    EXPECT_THAT(codes_of(result->report), Contains("svg_image_outside_file"));
    EXPECT_THAT(codes_of(result->report), Contains("svg_use_outside_file"));
    EXPECT_THAT(codes_of(result->report), Contains("svg_paint_outside_file"));
    EXPECT_EQ(result->report.source_name, "drawing.svg");
}

TEST(SvgImport, ExpandsTheEntitiesTheFileDeclaresWithinBounds) {
    // As older illustration tools write styles and namespaces.
    const SvgImport imported = import_text(R"svg(<?xml version="1.0"?>
        <!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.0//EN" "svg10.dtd" [
          <!-- a comment with <!ENTITY fake "x"> in it -->
          <!ENTITY ns_svg "http://www.w3.org/2000/svg">
          <!ENTITY st0 'fill:#FF0000;stroke:none;'>
          <!ENTITY st0 "fill:blue">
          <!ENTITY word "A &amp; &#x42;&lt;">
          <!ENTITY shape "<rect width='1' height='1'/>">
        ]>
        <svg xmlns="&ns_svg;" width="20" height="20">
          <rect id="red" width="10" height="10" style="&st0;"/>
          <text id="words" y="18" font-size="4">&word; &amp; &lt;C&gt; &shape;&nobody;</text>
        </svg>)svg");
    const document::Entity* red = entity_named(imported.project, "red");
    ASSERT_TRUE(red && red->shape() && red->shape()->fill);
    EXPECT_EQ(red->shape()->fill->color, (Color{1, 0, 0, 1}));
    const document::Entity* words = entity_named(imported.project, "words");
    ASSERT_TRUE(words && words->text());
    EXPECT_EQ(words->text()->content, "A & B< & <C> &nobody;");
    EXPECT_THAT(codes_of(imported.report), Contains("svg_entity_markup_skipped"));
    EXPECT_THAT(codes_of(imported.report), Contains("svg_entity_undeclared"));

    std::string laughs = R"(<!DOCTYPE svg [ <!ENTITY l0 "lol">)";
    for (int level = 1; level <= 9; ++level)
        laughs += fmt::format(R"(<!ENTITY l{0} "&l{1};&l{1};&l{1};&l{1};&l{1};&l{1};&l{1};&l{1};&l{1};&l{1};">)", level,
                              level - 1);
    laughs += R"(]><svg xmlns="http://www.w3.org/2000/svg"><text>&l9;</text></svg>)";
    EXPECT_THAT(import_error(laughs), HasSubstr("entities expand to more than 16777216 bytes"));
    EXPECT_THAT(import_error(R"(<!DOCTYPE svg [ <!ENTITY a "x&b;"> <!ENTITY b "&a;"> ]>
        <svg xmlns="http://www.w3.org/2000/svg"><text>&a;</text></svg>)"),
                HasSubstr("entity \"a\" refers to itself"));
}

TEST(SvgImport, APatternOfOneImageFillsItsShapeWithThatImage) {
    // As design tools write an image fill: a pattern of the shape's box whose one use shows an image.
    const std::string png = base64_encode(image::encode_png(Bytes(4 * 2 * 4, 255), {4, 2}).value());
    const SvgImport result = import_text(fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg"
        xmlns:xlink="http://www.w3.org/1999/xlink" width="200" height="100">
        <defs><pattern id="p" patternContentUnits="objectBoundingBox" width="1" height="1">
          <use xlink:href="#picture" transform="scale(0.25 0.5)"/></pattern>
          <pattern id="tiles" patternUnits="userSpaceOnUse" width="10" height="10">
          <image href="data:image/png;base64,{0}" width="10" height="5"/></pattern>
          <pattern id="dots" width="1" height="1"><circle r="1"/></pattern>
          <image id="picture" width="4" height="2" xlink:href="data:image/png;base64,{0}"/></defs>
        <rect id="card" x="20" y="10" width="80" height="40" rx="8" fill="url(#p)" stroke="#000"/>
        <rect id="tiled" x="120" y="10" width="40" height="40" fill="url(#tiles)"/>
        <rect id="dotted" x="120" y="60" width="10" height="10" fill="url(#dots)"/></svg>)svg",
                                                     png));
    const Group* card = group_named(result.project, "card");
    ASSERT_TRUE(card && card->clip);
    ASSERT_EQ(card->children.size(), 1u);
    const Entity* picture = result.project.entities.find(*card->children[0].entity());
    ASSERT_TRUE(picture && picture->image());
    const Transform& placed = picture->transform;
    EXPECT_FLOAT_EQ(picture->image()->display_size.width * placed.scale * placed.scale_x, 80) << "it covers the box";
    EXPECT_FLOAT_EQ(picture->image()->display_size.height * placed.scale * placed.scale_y, 40);
    EXPECT_EQ(picture->transform.position, (Position{20, 10}));
    const Entity* outline = entity_named(result.project, "card");
    ASSERT_TRUE(outline && outline->shape());
    EXPECT_FALSE(outline->shape()->fill) << "the stroke stays above the picture, without a fill";
    EXPECT_TRUE(outline->shape()->stroke);
    // An image that repeats is tiled as any pattern is: 4 × 4 tiles of 10 meet the 40 × 40 square.
    ASSERT_TRUE(group_named(result.project, "tiled"));
    EXPECT_EQ(group_named(result.project, "tiled")->children.size(), 16u);
    EXPECT_FALSE(entity_named(result.project, "tiled")) << "no stroke, so no outline of its own";
    EXPECT_THAT(codes_of(result.report), ElementsAre("svg_pattern_tiled", "svg_pattern_tiled"));
    const Picture drawn = render(result.project, 200);
    EXPECT_EQ(drawn.at(60, 30), (corvane::test::Pixel{255, 255, 255, 255}));
    EXPECT_EQ(drawn.alpha_at(21, 11), 0) << "the rounded corner cuts the picture";
}

TEST(SvgImport, RefusesBrokenFilesWithAClearError) {
    const std::string whole = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><g><rect width="5"
        height="5"/></g></svg>)";
    for (const std::size_t cut : {whole.size() - 3, whole.size() / 2, std::size_t{30}})
        EXPECT_THAT(import_error(whole.substr(0, cut)), HasSubstr("cut short")) << cut;
    EXPECT_THAT(import_error("<svg><rect width='1' height='1'></svg>"), HasSubstr("not well-formed XML"));
    EXPECT_THAT(import_error("<svg>\xff\xfe</svg>"), HasSubstr("not UTF-8"));
    EXPECT_THAT(import_error("<html><body/></html>"), HasSubstr("<html>, not <svg>"));
    EXPECT_THAT(import_error("  "), HasSubstr("empty"));
    const corvane::test::ScratchFolder folder;
    IdSource ids(1);
    EXPECT_THAT(import_svg_file(folder / "absent.svg", {.ids = &ids}).error(), HasSubstr("could not read SVG file"));
}

TEST(SvgImport, TextKeepsItsWordsPlaceAndFont) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="100">
        <text id="title" x="150" y="50" font-family="'No Such Face', sans-serif" font-size="20"
        text-anchor="middle" fill="#123456">  Hello
        <tspan font-weight="bold">world</tspan></text>
        <text font-family="DejaVu Sans"><tspan x="10" y="80">first line</tspan><tspan x="10" y="95">second</tspan></text>
        <text id="turned" x="5" style="transform: rotate(90deg); transform-origin: 5px 0" transform="scale(3)">up</text>
        <text id="short" font-family="monospace" style="font: italic bold 12px/1.5 'DejaVu Sans', serif; font-weight: 300">shorthand</text>
        </svg>)svg");
    // The bold word is a text of its own beside the rest; together they are centred on x = 150, on one
    // baseline at y = 50.
    const Group* title = group_named(result.project, "title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->children.size(), 2u);
    const Entity* hello = entity_named(result.project, "Hello");
    const Entity* world = entity_named(result.project, "world");
    ASSERT_TRUE(hello && hello->text() && world && world->text());
    EXPECT_EQ(hello->text()->style.font_family, "DejaVu Sans");
    EXPECT_EQ(hello->text()->style.font_size, 20);
    EXPECT_EQ(hello->text()->style.font_weight, 400);
    EXPECT_EQ(world->text()->style.font_weight, 700);
    EXPECT_EQ(world->text()->style.fill, (Color{0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1}));
    const float left = hello->transform.position.x;
    const float right = world->transform.position.x + world->text()->display_size.width;
    EXPECT_NEAR((left + right) / 2, 150, 0.5);
    EXPECT_GT(world->transform.position.x, left + hello->text()->display_size.width + 3) << "a space between them";
    EXPECT_FLOAT_EQ(hello->transform.position.y, world->transform.position.y);
    EXPECT_GT(hello->transform.position.y, 30);
    EXPECT_LT(hello->transform.position.y, 40);
    EXPECT_TRUE(entity_named(result.project, "first line"));
    EXPECT_TRUE(entity_named(result.project, "second"));
    EXPECT_NEAR(entity_named(result.project, "turned")->transform.rotation, std::numbers::pi / 2, 1e-6)
        << "a style's transform replaces the attribute";
    const TextStyle& shorthand = entity_named(result.project, "short")->text()->style;
    EXPECT_EQ(shorthand.font_family, "DejaVu Sans");
    EXPECT_EQ(shorthand.font_size, 12);
    EXPECT_EQ(shorthand.font_style, FontStyle::Italic);
    EXPECT_EQ(shorthand.font_weight, 300) << "a longhand after the shorthand wins";
    EXPECT_THAT(codes_of(result.report), ElementsAre("svg_font_missing", "svg_text_split_by_style"));
    EXPECT_EQ(result.report.missing_font, 1u);
    EXPECT_EQ(result.report.flattened, 1u);
}

TEST(SvgImport, ATextIsSetLeftToRightAsSvgSetsItWhateverItsFirstLetter) {
    // A text entity takes the direction of its first letter that has one, where SVG sets a text left to right
    // unless told otherwise: the marks after right-to-left words stand to their right, as rsvg-convert draws them.
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="100"
        font-size="20"><text id="called" x="10" y="30">שלום!</text>
        <text id="quoted" x="10" y="60">مرحبا abc</text>
        <text id="plain" x="10" y="90">שלום עולם</text></svg>)svg");
    auto context = text_layout::new_text_layout_context();
    const auto rightmost = [&](const char* name) {
        const Entity* entity = entity_named(result.project, name);
        EXPECT_TRUE(entity && entity->text()) << name;
        if (!entity || !entity->text()) return std::string();
        const std::string& content = entity->text()->content;
        const auto layout = text_layout::layout_text(context, content, text_layout::layout_request(*entity->text()));
        const auto& last = layout->clusters.back();
        return content.substr(last.text_start, last.text_end - last.text_start);
    };
    EXPECT_EQ(rightmost("called"), "!");
    const TextEntity& called = *entity_named(result.project, "called")->text();
    EXPECT_NEAR(called.display_size.width,
                text_layout::layout_text(context, "שלום!", text_layout::layout_request(called))->width, 1e-3)
        << "the mark takes no room";
    EXPECT_EQ(rightmost("quoted"), "c");
    EXPECT_EQ(entity_named(result.project, "plain")->text()->content, "שלום עולם")
        << "a text that reads alike either way keeps its characters";
    EXPECT_THAT(result.report.entries, IsEmpty());
}

TEST(SvgImport, APieceOfTextInALookOfItsOwnStartsWhereThePieceBeforeItEnds) {
    // Letters are not kerned across pieces, whatever follows.
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="100">
        <text x="10" y="50" font-family="DejaVu Sans" font-size="40">Te<tspan fill="#f00">xo</tspan><tspan
        fill="#00f">r</tspan>x</text></svg>)svg");
    const Entity* first = entity_named(result.project, "Te");
    const Entity* second = entity_named(result.project, "xo");
    const Entity* third = entity_named(result.project, "r");
    const Entity* fourth = entity_named(result.project, "x");
    ASSERT_TRUE(first && second && third && fourth);
    EXPECT_FLOAT_EQ(first->transform.position.x, 10);
    for (const auto& [before, after] : {std::pair{first, second}, {second, third}, {third, fourth}})
        EXPECT_NEAR(after->transform.position.x, before->transform.position.x + before->text()->display_size.width,
                    1e-3)
            << after->name;
}

TEST(SvgImport, EachChunkIsAnchoredWhereItStartsAndOneGivenOnlyALineStartsAtThePen) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="100"
        font-family="DejaVu Sans" font-size="16"><text x="100" y="20">Hello<tspan y="40">World</tspan><tspan
        y="60" text-anchor="middle">Mid</tspan><tspan x="200" y="80" text-anchor="end">End</tspan></text></svg>)svg");
    const Entity* hello = entity_named(result.project, "Hello");
    const Entity* world = entity_named(result.project, "World");
    const Entity* mid = entity_named(result.project, "Mid");
    const Entity* end = entity_named(result.project, "End");
    ASSERT_TRUE(hello && world && mid && end);
    const auto right_of = [](const Entity* text) {
        return text->transform.position.x + text->text()->display_size.width;
    };
    EXPECT_FLOAT_EQ(hello->transform.position.x, 100);
    EXPECT_NEAR(world->transform.position.x, right_of(hello), 1e-3);
    // The chunk is centred on the pen where the one before it ended.
    EXPECT_NEAR((mid->transform.position.x + right_of(mid)) / 2, right_of(world), 1e-3);
    EXPECT_NEAR(right_of(end), 200, 1e-3);
    EXPECT_GT(end->transform.position.y, mid->transform.position.y);
}

TEST(SvgImport, AChunkIsAnchoredWithTheSpaceThatWhiteSpaceLeavesAtItsEndWhereMoreCharactersFollow) {
    // White space collapses over the whole text, as lines written one to a row leave it between their spans.
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="100"
        font-family="DejaVu Sans" font-size="16"><text text-anchor="middle">
          <tspan x="100" y="20">Centred</tspan>
          <tspan x="100" y="40" text-anchor="end">Ended</tspan>
          <tspan x="100" y="60">Last</tspan>
        </text><text xml:space="preserve" text-anchor="end"><tspan x="100" y="80">Kept </tspan></text></svg>)svg");
    const auto box = [&](const char* name) {
        const Entity* text = entity_named(result.project, name);
        EXPECT_TRUE(text) << name;
        const float left = text ? text->transform.position.x : 0;
        return std::pair{left, left + (text ? text->text()->display_size.width : 0)};
    };
    const auto [centred_left, centred_right] = box("Centred");
    // The word and its space are centred on x = 100.
    const double space = 200 - (centred_left + centred_right);
    EXPECT_GT(space, 3);
    EXPECT_NEAR(box("Ended").second, 100 - space, 1e-3);
    EXPECT_NEAR(box("Kept").second, 100 - space, 1e-3) << "a kept space is set, and anchored";
    const auto [last_left, last_right] = box("Last");
    EXPECT_NEAR((last_left + last_right) / 2, 100, 1e-3) << "nothing follows the last word's space";
}

TEST(SvgImport, AShiftOfThePenMovesWhatFollowsIt) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200"
        font-family="DejaVu Sans" font-size="10"><text x="100" y="20" text-anchor="middle"><tspan x="100"
        dy="2">One</tspan><tspan x="100" dy="2em" text-anchor="end">Two</tspan></text><text x="10" y="100"
        dx="5">A<tspan dy="10">B</tspan>C<tspan dx="20" fill="#f00">D</tspan></text></svg>)svg");
    const auto at = [&](const char* name) {
        const Entity* text = entity_named(result.project, name);
        EXPECT_TRUE(text) << name;
        return text ? text->transform.position : Position{};
    };
    const auto right_of = [&](const char* name) {
        const Entity* text = entity_named(result.project, name);
        return at(name).x + (text ? text->text()->display_size.width : 0);
    };
    // A line of its own, anchored at its start: centred, then ending on x = 100, 20 units further down.
    EXPECT_NEAR((at("One").x + right_of("One")) / 2, 100, 1e-3);
    EXPECT_NEAR(right_of("Two"), 100, 1e-3);
    EXPECT_NEAR(at("Two").y - at("One").y, 20, 1e-3);
    // Within a line set from its start, what follows a shift moves with it.
    EXPECT_FLOAT_EQ(at("A").x, 15);
    EXPECT_NEAR(at("BC").x, right_of("A"), 1e-3);
    EXPECT_NEAR(at("BC").y - at("A").y, 10, 1e-3);
    EXPECT_NEAR(at("D").x, right_of("BC") + 20, 1e-3);
    EXPECT_FLOAT_EQ(at("D").y, at("BC").y);
    EXPECT_THAT(codes_of(result.report), Not(Contains("svg_text_glyph_positions")));
}

TEST(SvgImport, WhatAppliesToAWholeTextIsTheTextsWhereverItsCharactersStand) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
        <clipPath id="c"><rect width="40" height="100"/></clipPath><text id="faded" x="10" y="30"
        opacity="0.3"><tspan>Faded</tspan></text><text id="cut" x="10" y="70" clip-path="url(#c)"><tspan>Clipped
        </tspan></text><text id="parts" x="10" y="90">A<tspan clip-path="url(#c)" mask="url(#c)" filter="url(#c)"
        opacity="0.5">B</tspan><tspan systemLanguage="fr">C</tspan></text></svg>)svg");
    ASSERT_TRUE(entity_named(result.project, "faded"));
    EXPECT_FLOAT_EQ(entity_named(result.project, "faded")->transform.opacity, 0.3f);
    const Group* cut = group_named(result.project, "cut");
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->clip || !cut->masks.empty());
    // A part's own clip, mask, filter and opacity are not applied, and each is named; a part for readers of
    // another language is left out.
    const Entity* parts = entity_named(result.project, "parts");
    ASSERT_TRUE(parts && parts->text());
    EXPECT_EQ(parts->text()->content, "AB");
    EXPECT_FLOAT_EQ(parts->transform.opacity, 1);
    EXPECT_THAT(codes_of(result.report),
                ElementsAre("svg_text_part_property_skipped", "svg_text_part_property_skipped",
                            "svg_text_part_property_skipped", "svg_text_part_property_skipped", "svg_language_chosen"));
}

TEST(SvgImport, AnElementsTransformTurnsAboutItsOriginWhereverItIsRead) {
    // In a clip path, drawn as a vector clip and as a picture's coverage, and in a box a use measures.
    const std::string clip = R"svg(<clipPath id="c"><rect x="20" y="20" width="24" height="24"
        transform="rotate(180)" transform-origin="32 32"/></clipPath>)svg";
    for (const SvgImport& result :
         {import_text(square_drawing(clip + R"svg(<rect width="64" height="64" clip-path="url(#c)"/>)svg")),
          import_painted(square_drawing(clip + R"svg(<g clip-path="url(#c)" opacity="0.99"><rect width="40"
            height="40"/><rect x="24" y="24" width="40" height="40"/></g>)svg"))}) {
        const Picture picture = render(result.project, 64);
        EXPECT_GT(picture.alpha_at(32, 32), 240);
        EXPECT_EQ(picture.alpha_at(10, 10), 0);
        EXPECT_EQ(picture.alpha_at(50, 50), 0);
    }
}

TEST(SvgImport, LengthsAlongAnOutlineThatSaysHowLongItIsAreOfThatLength) {
    const SvgImport result = import_text(square_drawing(R"svg(<path id="a" d="M0 0 H40" pathLength="4"
        stroke="#000" stroke-dasharray="1 0.5" stroke-dashoffset="0.25"/><rect id="b" width="10" height="10"
        pathLength="80" stroke="#000" stroke-dasharray="2"/>)svg"));
    const auto dashes = [&](const char* name) {
        const auto& stroke = entity_named(result.project, name)->shape()->stroke;
        return std::pair{stroke->dash_pattern, stroke->dash_offset};
    };
    EXPECT_EQ(dashes("a"), (std::pair{std::vector<float>{10, 5}, 2.5f}));
    EXPECT_EQ(dashes("b"), (std::pair{std::vector<float>{1, 1}, 0.0f}));
    EXPECT_THAT(result.report.entries, IsEmpty());
}

TEST(SvgImport, ConditionsChooseWhatAClipOrMaskIsMadeOf) {
    const SvgImport result = import_painted(square_drawing(R"svg(<clipPath id="c"><rect width="32" height="64"/>
        <rect x="32" width="32" height="64" systemLanguage="fr"/></clipPath><mask id="m"><rect width="64"
        height="64" fill="#fff"/><rect width="64" height="16" systemLanguage="de"/></mask><rect id="r" width="64"
        height="64" clip-path="url(#c)" mask="url(#m)"/>)svg"));
    const Picture picture = render(result.project, 64);
    EXPECT_EQ(picture.alpha_at(16, 8), 255);
    EXPECT_EQ(picture.alpha_at(48, 40), 0);
    // Both stay vector cuts: which language is shown is no approximation a picture would make moot.
    EXPECT_FALSE(entity_named(result.project, "r")->image());
}

TEST(SvgImport, EachPartOfATextKeepsItsOwnVisibilitySpacingAndLines) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"
        font-family="DejaVu Sans"><text y="30">Shown<tspan visibility="hidden">Hidden</tspan></text><text y="60"
        visibility="hidden">No<tspan visibility="visible">Yes</tspan></text><text y="90">Tight<tspan
        letter-spacing="5" text-decoration="underline">Wide</tspan></text></svg>)svg");
    for (const auto& [name, visible] : {std::pair{"Shown", true}, {"Hidden", false}, {"No", false}, {"Yes", true}}) {
        ASSERT_TRUE(entity_named(result.project, name)) << name;
        EXPECT_EQ(entity_named(result.project, name)->visible, visible) << name;
    }
    ASSERT_TRUE(entity_named(result.project, "Tight") && entity_named(result.project, "Wide"));
    EXPECT_EQ(entity_named(result.project, "Tight")->text()->style.letter_spacing, 0);
    EXPECT_EQ(entity_named(result.project, "Wide")->text()->style.letter_spacing, 5);
}

TEST(SvgImport, AnOlderTextReferenceTakesTheCharactersItRefersTo) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="100">
        <defs><text id="source">Hel<tspan>lo</tspan></text></defs><text y="50" font-family="DejaVu Sans">Say
        <tref href="#source" fill="#0a0"/><tref href="#source" display="none"/></text></svg>)svg");
    EXPECT_TRUE(entity_named(result.project, "Say"));
    const Entity* referred = entity_named(result.project, "Hello");
    ASSERT_TRUE(referred && referred->text());
    EXPECT_EQ(referred->text()->content, "Hello");
    EXPECT_EQ(referred->text()->style.fill, (Color{0, 0xaa / 255.0f, 0, 1}));
    EXPECT_EQ(result.project.entities.size(), 2u) << "a reference not displayed adds nothing";
}

TEST(SvgImport, TextFindsAnInstalledFamilyAndSaysWhenItHadTo) {
    struct Case {
        const char* families;
        const char* used;
        bool missing;
    };
    const Case cases[] = {
        {"DejaVu Sans", "DejaVu Sans", false},   {"Sans", "DejaVu Sans", false},
        {"'Gone', serif", "DejaVu Serif", true}, {"Bitstream Vera Sans", "DejaVu Sans", true},
        {"Gone, Also Gone", "Roboto", true},     {"Roboto", "Roboto", false},
    };
    for (const Case& c : cases) {
        const auto result = import_text(fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg"><text id="t"
            font-family="{}">Words</text></svg>)",
                                                    c.families),
                                        {"DejaVu Sans", "DejaVu Serif"});
        const Entity* text = entity_named(result.project, "t");
        ASSERT_TRUE(text) << c.families;
        EXPECT_EQ(text->text()->style.font_family, c.used) << c.families;
        EXPECT_EQ(result.report.missing_font, c.missing ? 1u : 0u) << c.families;
    }
}

TEST(SvgImport, ClipsAndMasksBecomeGroupClipsAndMasks) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
        <clipPath id="c"><circle cx="50" cy="50" r="20"/></clipPath>
        <mask id="white"><rect width="50" height="100" fill="#fff"/></mask>
        <mask id="grey"><rect width="100" height="100" fill="rgb(50%,50%,50%)"/></mask>
        <mask id="ring"><circle cx="80" cy="80" r="8" fill="black"/><rect x="60" y="60" width="40" height="40"
          fill="white"/><circle cx="80" cy="80" r="10" fill="black"/></mask>
        <rect id="clipped" width="100" height="100" clip-path="url(#c)"/>
        <g id="masked" mask="url(#white)"><rect width="100" height="100"/></g>
        <g id="faded" mask="url(#grey)"><rect width="100" height="100"/></g>
        <g id="holed" mask="url(#ring)"><rect x="60" y="60" width="40" height="40"/></g></svg>)svg");
    const Group* clipped = group_named(result.project, "clipped");
    ASSERT_TRUE(clipped && clipped->clip);
    EXPECT_EQ(clipped->children.size(), 1u);
    const Group* masked = group_named(result.project, "masked");
    ASSERT_EQ(masked->masks.size(), 1u);
    EXPECT_EQ(masked->masks[0].kind, MaskMode::Vector);
    const Group* faded = group_named(result.project, "faded");
    ASSERT_EQ(faded->masks.size(), 1u);
    EXPECT_EQ(faded->masks[0].kind, MaskMode::Alpha);
    EXPECT_NEAR(faded->masks[0].opacity, 0.5, 0.01);
    // Black painted over the white cuts a hole; black on nothing changes nothing.
    EXPECT_EQ(group_named(result.project, "holed")->masks.size(), 2u);
    EXPECT_THAT(result.report.entries, IsEmpty());
    const Picture picture = render(result.project, 100);
    EXPECT_GT(picture.alpha_at(50, 50), 200);
    EXPECT_GT(picture.alpha_at(25, 10), 100); // the masks only, at half strength
    EXPECT_LT(picture.alpha_at(75, 10), 160);
    EXPECT_LT(picture.alpha_at(80, 80), 160) << "the hole shows only the faded layer below";
    EXPECT_GT(picture.alpha_at(65, 65), 240);
}

TEST(SvgImport, AClipPathTurnsInItsTargetsSpaceAroundTheBoxItsUnitsReferTo) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <clipPath id="c" clipPathUnits="objectBoundingBox" transform="translate(32 -8) rotate(45)"><rect x="0.2"
        y="0.2" width="0.6" height="0.6"/></clipPath><rect width="64" height="64" clip-path="url(#c)"/></svg>)svg");
    // The square of the box's middle, turned about the origin and moved: a diamond around (32, 37).
    const Picture picture = render(result.project, 64);
    EXPECT_GT(picture.alpha_at(32, 37), 240);
    EXPECT_GT(picture.alpha_at(32, 14), 240);
    EXPECT_EQ(picture.alpha_at(32, 6), 0);
    EXPECT_EQ(picture.alpha_at(6, 14), 0);
}

TEST(SvgImport, AClipPathGivenAsAShapeClipsAboutTheElementsBox) {
    struct Probe {
        const char* clip;
        int inside_x, inside_y, outside_x, outside_y;
    };
    // A 40 × 40 square at (12, 12) with a stroke 8 wide.
    const Probe probes[] = {
        {"circle()", 32, 13, 14, 14},                     // radius 20 about the middle
        {"circle(10px at left top)", 14, 14, 26, 26},     // about the box's corner
        {"circle() stroke-box", 32, 9, 10, 10},           // radius 24: the box with half the stroke
        {"ellipse(50% 25%)", 13, 32, 32, 16},             // 20 across, 10 high
        {"inset(10px 5px)", 18, 23, 16, 20},              // 5 in from the sides, 10 from top and bottom
        {"polygon(0 0, 100% 0, 0 100%)", 14, 14, 50, 50}, // the upper left half
    };
    for (const Probe& probe : probes) {
        const SvgImport result = import_text(fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64"
            height="64"><rect id="r" x="12" y="12" width="40" height="40" stroke="#000" stroke-width="8"
            clip-path="{}"/></svg>)svg",
                                                         probe.clip));
        ASSERT_TRUE(group_named(result.project, "r") && group_named(result.project, "r")->clip) << probe.clip;
        EXPECT_THAT(result.report.entries, IsEmpty()) << probe.clip;
        const Picture picture = render(result.project, 64);
        EXPECT_GT(picture.alpha_at(probe.inside_x, probe.inside_y), 200) << probe.clip;
        EXPECT_EQ(picture.alpha_at(probe.outside_x, probe.outside_y), 0) << probe.clip;
    }
}

TEST(SvgImport, WhatIsNotDisplayedHasNoPartInAGroupsBox) {
    // The box is the drawn square's, 20 to 44, so the clip's left half ends at 32.
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <clipPath id="left" clipPathUnits="objectBoundingBox"><rect width="0.5" height="1"/></clipPath>
        <g clip-path="url(#left)"><rect width="64" height="64" display="none"/><rect x="20" y="20" width="24"
        height="24"/></g></svg>)svg");
    const Picture picture = render(result.project, 64);
    EXPECT_GT(picture.alpha_at(30, 32), 240);
    EXPECT_EQ(picture.alpha_at(34, 32), 0);
}

TEST(SvgImport, ATextsBoxIsWhatItsGlyphsCover) {
    // Letters without ascenders reach from their x-height to the baseline, 45 to 100 here: the upper half of that
    // box ends at 72, well below the middle of the font's whole line.
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128">
        <clipPath id="top" clipPathUnits="objectBoundingBox"><rect width="1" height="0.5"/></clipPath>
        <text id="t" x="4" y="100" font-size="100" font-family="DejaVu Sans" clip-path="url(#top)">xx</text>
        </svg>)svg");
    const Picture picture = render(result.project, 128);
    int upper = 0, lower = 0;
    for (int x = 0; x < 128; ++x) {
        upper += picture.alpha_at(x, 69) > 128;
        lower += picture.alpha_at(x, 76) > 128;
    }
    EXPECT_GT(upper, 4);
    EXPECT_EQ(lower, 0);
}

TEST(SvgImport, AnImagesClipRectangleCutsInFromEachSideOfItsBox) {
    const std::string png = base64_encode(image::encode_png(Bytes(4 * 4 * 4, 255), {4, 4}).value());
    const SvgImport result = import_text(fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64"
        height="64"><image id="cut" width="64" height="64" clip="rect(2, 4, 6, 8)" href="data:image/png;base64,{}"/>
        <image y="0" width="1" height="1" clip="rect(oops)" href="data:image/png;base64,{}"/></svg>)svg",
                                                     png, png));
    const Picture picture = render(result.project, 64);
    EXPECT_GT(picture.alpha_at(9, 3), 240);
    EXPECT_GT(picture.alpha_at(58, 56), 240);
    EXPECT_EQ(picture.alpha_at(6, 32), 0);  // left
    EXPECT_EQ(picture.alpha_at(32, 1), 0);  // top
    EXPECT_EQ(picture.alpha_at(61, 32), 0); // right
    EXPECT_EQ(picture.alpha_at(32, 59), 0); // bottom
    EXPECT_THAT(codes_of(result.report), ElementsAre("svg_clip_rectangle_skipped"));
}

TEST(SvgImport, ReportsWhatItLeavesOutAndSkipsWhatIsHidden) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:x="urn:x" width="10"
        height="10"><x:editor-settings><x:view/></x:editor-settings><rect display="none" width="5" height="5"/>
        <rect id="hidden" visibility="hidden" width="5" height="5"/><script>alert(1)</script>
        <rect id="blurred" filter="url(#f)" width="5" height="5" fill="bogus"><animate attributeName="x"/></rect>
        <rect id="blend" style="mix-blend-mode: luminosity" width="1" height="1"/><video/></svg>)svg");
    EXPECT_EQ(result.project.entities.size(), 3u);
    EXPECT_FALSE(entity_named(result.project, "hidden")->visible);
    EXPECT_THAT(codes_of(result.report),
                ElementsAre("svg_script_skipped", "svg_property_invalid", "svg_filter_skipped", "svg_animation_skipped",
                            "svg_blend_mode_unsupported", "svg_element_unsupported"));
    // An unreadable fill leaves the default black.
    EXPECT_EQ(entity_named(result.project, "blurred")->shape()->fill->color, opaque_black);
    EXPECT_EQ(result.report.skipped, 5u) << testing::PrintToString(codes_of(result.report));
    EXPECT_EQ(result.report.approximated, 1u) << testing::PrintToString(codes_of(result.report));
    EXPECT_EQ(result.report.native, 1u);
}

TEST(SvgImport, NotesABlendModeTheDocumentLacksOnEveryKindOfLayer) {
    const std::string png = base64_encode(image::encode_png(Bytes(4, 255), {1, 1}).value());
    const SvgImport result = import_text(fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="10"
        height="10"><rect style="mix-blend-mode: luminosity" width="1" height="1"/>
        <image style="mix-blend-mode: hue" width="1" height="1" href="data:image/png;base64,{}"/>
        <text style="mix-blend-mode: color" y="8">Hi</text></svg>)svg",
                                                     png));
    EXPECT_THAT(codes_of(result.report),
                ElementsAre("svg_blend_mode_unsupported", "svg_blend_mode_unsupported", "svg_blend_mode_unsupported"));
    ASSERT_EQ(result.project.entities.size(), 3u);
    for (const Entity& entity : result.project.entities.values()) EXPECT_EQ(entity.blend_mode, BlendMode::Normal);
}

} // namespace
} // namespace corvane::import_svg::test
