#include "corvane_base/base64.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_import_svg/placement.hpp"
#include "import_fixture.hpp"

#include <fmt/format.h>

namespace corvane::import_svg::test {
namespace {

using namespace document;
using testing::Contains;
using testing::IsEmpty;
using testing::Not;

// Markers, the order of fill, stroke and markers, context paints and gradient strokes, each drawn with layers.
const JudgedDrawing paint_cases[] = {
    {"markers_auto", R"svg(<marker id="m" viewBox="0 0 10 10" refX="5" refY="5" markerWidth="4" markerHeight="4"
        orient="auto"><path d="M0 0 L10 5 L0 10 Z M5 -4 V14" fill="#c00" stroke="#000"/></marker>
        <path d="M8 56 L28 12 Q40 40 56 20" fill="none" stroke="#06c" stroke-width="3" marker-start="url(#m)"
        marker-mid="url(#m)" marker-end="url(#m)"/>)svg"},
    {"marker_user_units_visible", R"svg(<marker id="m" markerUnits="userSpaceOnUse" markerWidth="6"
        markerHeight="6" overflow="visible" orient="30deg"><rect x="-6" y="-3" width="14" height="6" fill="#0a0"
        opacity="0.7"/></marker><polyline points="10,10 54,14 30,54" fill="#fd8" stroke="#333" marker-mid="url(#m)"
        marker-end="url(#m)"/>)svg"},
    {"auto_start_reverse", R"svg(<marker id="m" refX="5" refY="5" markerWidth="10" markerHeight="10"
        markerUnits="userSpaceOnUse" orient="auto-start-reverse"><path d="M0 0 L10 5 L0 10 Z" fill="#a0a"/></marker>
        <line x1="10" y1="32" x2="54" y2="40" stroke="#333" stroke-width="2" marker-start="url(#m)"
        marker-end="url(#m)"/>)svg"},
    {"context_in_marker", R"svg(<marker id="m" refX="4" refY="4" markerWidth="8" markerHeight="8"
        markerUnits="userSpaceOnUse"><rect width="8" height="8" fill="context-stroke" stroke="context-fill"/>
        </marker><path d="M10 10 H54 V54" fill="#fc0" stroke="#c0c" stroke-width="2" marker-start="url(#m)"
        marker-mid="url(#m)" marker-end="url(#m)"/>)svg"},
    {"context_in_use", R"svg(<defs><path id="p" d="M8 8 H56 L32 56 Z" fill="context-stroke" stroke="context-fill"
        stroke-width="4"/></defs><use href="#p" fill="#06c" stroke="#fa0"/>)svg"},
    {"stroke_under_fill", R"svg(<rect x="12" y="12" width="40" height="40" rx="6" fill="#0a0" stroke="#036"
        stroke-width="10" stroke-opacity="0.8" paint-order="stroke"/>)svg"},
    {"markers_under_stroke", R"svg(<marker id="m" refX="6" refY="6" markerWidth="12" markerHeight="12"
        markerUnits="userSpaceOnUse"><circle cx="6" cy="6" r="6" fill="#f80"/></marker><path d="M10 32 H54"
        stroke="#00c" stroke-width="4" paint-order="markers fill" marker-start="url(#m)" marker-end="url(#m)"/>)svg"},
    {"faded_stroke_under_fill", R"svg(<path d="M10 10 H54 V54 Z" fill="#0a0" stroke="#00c" stroke-width="8"
        paint-order="stroke" opacity="0.5"/>)svg"},
    {"linear_gradient_stroke", R"svg(<linearGradient id="g"><stop offset="0" stop-color="#f00"/><stop offset="1"
        stop-color="#00f"/></linearGradient><path d="M8 40 C20 0 44 0 56 40" fill="none" stroke="url(#g)"
        stroke-width="8" stroke-linecap="round" stroke-dasharray="12 6"/>)svg"},
    {"radial_gradient_stroke", R"svg(<radialGradient id="g" gradientUnits="userSpaceOnUse" cx="32" cy="32"
        r="28"><stop offset="0.3" stop-color="#ff0"/><stop offset="1" stop-color="#080"/></radialGradient><rect
        x="10" y="10" width="44" height="44" fill="#ccf" stroke="url(#g)" stroke-width="10" stroke-linejoin="round"
        transform="rotate(10 32 32)"/>)svg"},
    {"reflected_gradient_fill_and_stroke", R"svg(<linearGradient id="g" x2="0.3" spreadMethod="reflect"><stop
        offset="0" stop-color="#f00"/><stop offset="1" stop-color="#00f"/></linearGradient><circle cx="32" cy="32"
        r="20" fill="url(#g)" stroke="url(#g)" stroke-width="6" fill-opacity="0.7"/>)svg"},
    {"focal_gradient", R"svg(<radialGradient id="g" fx="0.4" fy="0.35" r="0.4"><stop
        offset="0" stop-color="#ff0"/><stop offset="0.5" stop-color="#0a0"/><stop offset="1" stop-color="#00c"/>
        </radialGradient><path d="M4 4 H60 V60 Z M20 40 H40 V56 H20 Z" fill="url(#g)" fill-rule="evenodd"/>)svg"},
    {"focal_radius", R"svg(<radialGradient id="g" gradientUnits="userSpaceOnUse" cx="32" cy="32" r="28" fx="24"
        fy="30" fr="6"><stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#036"/></radialGradient><rect
        x="4" y="4" width="56" height="56" fill="url(#g)" transform="rotate(20 32 32)"/>)svg"},
    {"skewed_stroke", R"svg(<line x1="16" y1="40" x2="40" y2="16" stroke="#080" stroke-width="12"
        stroke-linecap="round" transform="skewX(-30) translate(20)"/>)svg"},
    {"stop_color_inherit", R"svg(<linearGradient id="g" stop-color="#0a0"><stop offset="0" stop-color="#ff0"/>
        <stop offset="1" stop-color="inherit"/></linearGradient><rect width="64" height="64" fill="url(#g)"/>)svg"},
    // currentColor is inherited as the keyword, and each element that takes it takes its own colour.
    {"current_color_inherited", R"svg(<g color="#c00" fill="currentColor" stroke="currentColor" stroke-width="4">
        <rect x="6" y="6" width="20" height="20" color="#00c"/><g color="#0a0" fill="url(#none) currentColor"><rect
        x="38" y="6" width="20" height="20" color="#fa0"/></g></g><linearGradient id="g" color="#f0f"
        stop-color="currentColor"><stop offset="0" stop-color="inherit" color="#0cc"/><stop offset="1"
        stop-color="inherit"/></linearGradient><rect x="6" y="38" width="52" height="20" fill="url(#g)"/>)svg"},
    {"negative_radius", R"svg(<ellipse cx="32" cy="32" rx="-20" ry="24" fill="#080"/>)svg"},
    {"skewed_text", R"svg(<text x="4" y="48" font-family="DejaVu Sans" font-size="44" font-weight="bold"
        fill="#080" stroke="#00c" stroke-width="3" transform="skewX(-25) translate(20)">HI</text>)svg"},
    {"crossing_even_odd", R"svg(<path d="M32 2 L50 60 L2 22 L62 22 L14 60 Z M8 8 H40 V40 H8 Z M20 30 C70 0 70 64 20
        34 Z" fill="#080" fill-rule="evenodd" stroke="#000"/>)svg"},
    {"crossing_even_odd_clip", R"svg(<clipPath id="c"><path d="M32 2 L50 60 L2 22 L62 22 L14 60 Z"
        clip-rule="evenodd"/></clipPath>
        <rect width="64" height="64" fill="#080" clip-path="url(#c)"/>)svg"},
};

TEST(SvgImportPaint, DrawsMarkersStrokesAndPaintOrderAsTheOutsideJudgeDoes) {
    if (!has_rsvg()) GTEST_SKIP() << "rsvg-convert is not installed";
    const corvane::test::ScratchFolder folder;
    for (const JudgedDrawing& fixture : paint_cases) {
        const std::string svg = square_drawing(fixture.body);
        const auto difference =
            judged_difference(folder, fixture.name, svg, import_painted(svg).project, "import_svg_paint_");
        ASSERT_TRUE(difference);
        EXPECT_LT(*difference, 0.03) << fixture.name;
    }
}

const Entity& entity_at(const Project& project, const HierarchyNode& node) {
    const Entity* entity = node.entity() ? project.entities.find(*node.entity()) : nullptr;
    EXPECT_TRUE(entity);
    static const Entity none = new_shape_entity({});
    return entity ? *entity : none;
}

TEST(SvgImportPaint, AStrokeBeneathTheFillIsACopyOfTheShapeWithTheStrokeAlone) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <g style="paint-order: stroke markers"><rect id="r" x="8" y="8" width="48" height="48" fill="#0a0"
        stroke="#036" stroke-width="6"/></g><rect id="plain" width="4" height="4" fill="#000" stroke="#fff"
        paint-order="fill"/></svg>)svg");
    EXPECT_THAT(result.report.entries, IsEmpty());
    ASSERT_TRUE(result.project.hierarchy.front().group());
    const Group* group = result.project.groups.find(*result.project.hierarchy.front().group());
    ASSERT_TRUE(group);
    ASSERT_EQ(group->children.size(), 2u);
    const Entity& under = entity_at(result.project, group->children[0]);
    const Entity& over = entity_at(result.project, group->children[1]);
    EXPECT_EQ(under.name, "r");
    EXPECT_EQ(over.name, "r");
    ASSERT_TRUE(under.shape() && over.shape());
    EXPECT_TRUE(under.shape()->stroke && !under.shape()->fill);
    EXPECT_TRUE(over.shape()->fill && !over.shape()->stroke);
    EXPECT_TRUE(std::holds_alternative<RectangleGeometry>(under.shape()->geometry));
    // The usual order keeps one layer with both.
    const Entity* plain = entity_named(result.project, "plain");
    ASSERT_TRUE(plain && plain->shape());
    EXPECT_TRUE(plain->shape()->fill && plain->shape()->stroke);
}

TEST(SvgImportPaint, AGradientStrokeBecomesItsOutlineFilledWithTheGradient) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <linearGradient id="g" gradientUnits="userSpaceOnUse"><stop offset="0" stop-color="#f00"/><stop offset="1"
        stop-color="#00f"/></linearGradient><line id="l" x1="8" y1="32" x2="56" y2="32" stroke="url(#g)"
        stroke-width="8"/><linearGradient id="box"><stop offset="0" stop-color="#f00"/><stop offset="1"
        stop-color="#00f"/></linearGradient><line id="flat" x1="8" y1="40" x2="56" y2="40" stroke="url(#box) #0a0"/>
        <line id="bare" x1="8" y1="50" x2="56" y2="50" stroke="url(#box)"/></svg>)svg");
    EXPECT_THAT(codes_of(result.report), testing::ElementsAre("svg_gradient_stroke_outlined"));
    const Entity* outline = entity_named(result.project, "l stroke");
    ASSERT_TRUE(outline && outline->shape());
    EXPECT_FALSE(outline->shape()->stroke);
    ASSERT_TRUE(outline->shape()->fill);
    EXPECT_TRUE(std::holds_alternative<LinearGradient>(outline->shape()->fill->paint));
    const auto* path = std::get_if<PathGeometry>(&outline->shape()->geometry);
    ASSERT_TRUE(path);
    // A butt-capped line's outline is the 48 × 8 band around it.
    Rect box{1e9, 1e9, -1e9, -1e9};
    for (const PathSubpath& subpath : path->subpaths)
        for (const PathNode& node : subpath.nodes) {
            const Point p = affine_of(outline->transform) * Point{node.position.x, node.position.y};
            box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
        }
    EXPECT_NEAR(box.x0, 8, 1e-3);
    EXPECT_NEAR(box.x1, 56, 1e-3);
    EXPECT_NEAR(box.y0, 28, 1e-3);
    EXPECT_NEAR(box.y1, 36, 1e-3);
    // A line has no box for a gradient in its box's units: the fallback paints it, or nothing does.
    const Entity* flat = entity_named(result.project, "flat");
    ASSERT_TRUE(flat && flat->shape() && flat->shape()->stroke);
    EXPECT_EQ(flat->shape()->stroke->color, (Color{0, 0xaa / 255.0f, 0, 1}));
    const Entity* bare = entity_named(result.project, "bare");
    EXPECT_TRUE(!bare || !bare->shape()->stroke);
}

TEST(SvgImportPaint, MarkersAreGroupsAtTheVerticesCutToTheirViewport) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <marker id="clipped" markerWidth="4" markerHeight="4"><circle r="3"/></marker>
        <marker id="open" overflow="visible"><circle r="3"/></marker>
        <marker id="loop"><path d="M0 0 L2 2" stroke="#000" marker-end="url(#loop)"/></marker>
        <path d="M8 8 L20 8 L20 20 L30 30" stroke="#000" marker-start="url(#clipped)" marker-mid="url(#open)"
        marker-end="url(#loop)"/><rect id="r" width="4" height="4" marker-start="url(#missing)"/>
        <marker id="round" overflow="visible"><circle r="1"/></marker><circle cx="40" cy="40" r="10"
        marker-mid="url(#round)"/><rect x="2" y="40" width="20" height="20" rx="4" marker-mid="url(#round)"/></svg>)svg");
    std::size_t clipped = 0, open = 0, loops = 0, round = 0;
    for (const Group& group : result.project.groups.values()) {
        clipped += group.name == "clipped" && group.clip;
        open += group.name == "open" && !group.clip;
        loops += group.name == "loop";
        round += group.name == "round";
    }
    EXPECT_EQ(clipped, 1u);
    EXPECT_EQ(open, 2u);
    // Between a circle's start and end lie the ends of three quarters and of the fourth, which closes it; a rounded
    // rectangle has its four sides and corners.
    EXPECT_EQ(round, 4u + 8u);
    // A marker inside itself is drawn once and ends there.
    EXPECT_EQ(loops, 1u);
    EXPECT_THAT(codes_of(result.report), Contains("svg_marker_cycle"));
    EXPECT_THAT(codes_of(result.report), Contains("svg_reference_missing"));
    EXPECT_THAT(codes_of(result.report), Not(Contains("svg_marker_skipped")));
}

struct Reported {
    const char* body;
    const char* code;
};

// What the document cannot hold as the drawing asks, each named in the report.
const Reported reported_cases[] = {
    {R"svg(<linearGradient id="g" gradientTransform="matrix(0 0 0 0 0 0)"><stop offset="0"/><stop offset="1"
        stop-color="#fff"/></linearGradient><rect width="8" height="8" fill="url(#g)"/>)svg",
     "svg_gradient_attribute_invalid"},
    {R"svg(<radialGradient id="g" gradientUnits="bogus"><stop offset="0"/><stop offset="1" stop-color="#fff"/>
        </radialGradient><rect width="8" height="8" fill="url(#g)"/>)svg",
     "svg_gradient_attribute_invalid"},
    {R"svg(<radialGradient id="g" r="-1"><stop offset="0"/><stop offset="1" stop-color="#fff"/></radialGradient>
        <rect width="8" height="8" fill="url(#g)"/>)svg",
     "svg_gradient_attribute_invalid"},
    {R"svg(<path d="M0 0 L8 4 L0 8" stroke="#000" stroke-linejoin="arcs"/>)svg", "svg_line_join_approximated"},
    {R"svg(<rect width="10vw" height="8" x="1ch"/>)svg", "svg_length_unit_approximated"},
    {R"svg(<rect width="8" height="eight"/>)svg", "svg_attribute_invalid"},
    {R"svg(<text y="10"><tref href="#nothing"/>Ho</text>)svg", "svg_reference_missing"},
    {R"svg(<text y="10" stroke="#00f" style="mix-blend-mode: hue">Hi</text>)svg", "svg_text_stroke_under_fill"},
};

TEST(SvgImportPaint, NamesWhatItCannotDrawAsAsked) {
    for (const Reported& fixture : reported_cases) {
        const SvgImport result = import_text(square_drawing(fixture.body));
        EXPECT_THAT(codes_of(result.report), Contains(fixture.code)) << fixture.body;
    }
    // A stroke beneath the fill is what text draws, so that order is exact, as is any order without a fill.
    const SvgImport under = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <text y="10" stroke="#00f" paint-order="stroke">Hi</text><text y="30" stroke="#00f" fill="none">Ho</text>
        </svg>)svg");
    EXPECT_THAT(codes_of(under.report), Not(Contains("svg_text_stroke_under_fill")));
}

TEST(SvgImportPaint, OutlinesThatCrossUnderTheEvenOddRuleAreCutWhereTheyCross) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <path id="star" d="M32 2 L50 60 L2 22 L62 22 L14 60 Z" fill="#080" fill-rule="evenodd"/>
        <clipPath id="c"><path d="M0 0 H40 V40 H0 Z M20 20 H60 V60 H20 Z" clip-rule="evenodd"/></clipPath>
        <g id="cut" clip-path="url(#c)"><rect width="64" height="64"/></g></svg>)svg");
    EXPECT_THAT(result.report.entries, IsEmpty());
    const Entity* star = entity_named(result.project, "star");
    ASSERT_TRUE(star && star->shape());
    EXPECT_TRUE(std::holds_alternative<PathGeometry>(star->shape()->geometry));
    const Group* cut = group_named(result.project, "cut");
    ASSERT_TRUE(cut && cut->clip);
    // The star's points are filled and the pentagon they enclose is not; where the clip's squares overlap, nothing.
    const Picture drawn = render(result.project, 64);
    EXPECT_GT(drawn.alpha_at(32, 12), 240);
    EXPECT_EQ(drawn.alpha_at(32, 34), 0);
    EXPECT_GT(drawn.alpha_at(10, 10), 240);
    EXPECT_EQ(drawn.alpha_at(30, 30), 0);
    EXPECT_GT(drawn.alpha_at(50, 50), 240);
}

TEST(SvgImportPaint, SkewedTextIsTheOutlinesOfItsLettersWithTheSkewBuiltIn) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <text id="t" x="4" y="40" font-size="30" fill="#080" stroke="#00c" paint-order="stroke"
        transform="skewX(20)">Hi</text></svg>)svg");
    EXPECT_THAT(codes_of(result.report), testing::ElementsAre("svg_text_skew_baked"));
    const Entity* fill = entity_named(result.project, "t");
    const Entity* outline = entity_named(result.project, "t stroke");
    ASSERT_TRUE(fill && fill->shape() && outline && outline->shape());
    EXPECT_TRUE(std::holds_alternative<PathGeometry>(fill->shape()->geometry));
    EXPECT_EQ(fill->shape()->fill->color, (Color{0, 0x88 / 255.0f, 0, 1}));
    EXPECT_EQ(outline->shape()->fill->color, (Color{0, 0, 0xcc / 255.0f, 1}));
    EXPECT_FALSE(outline->shape()->stroke);
    // Beneath the fill, as the paint order asks.
    ASSERT_EQ(result.project.hierarchy.size(), 2u);
    EXPECT_EQ(&entity_at(result.project, result.project.hierarchy.front()), outline);
}

TEST(SvgImportPaint, AnOutlineAboveATextsFillIsACopyOfTheTextWithTheOutlineAlone) {
    const SvgImport result = import_painted(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="64">
        <text id="over" y="20" fill="#0a0" stroke="#00f" stroke-width="3">Hi</text>
        <text id="under" y="40" fill="#0a0" stroke="#00f" paint-order="stroke">Hi</text>
        <text id="faded" y="60" fill="#0a0" stroke="#00f" stroke-width="3" opacity="0.5">Hi</text></svg>)svg");
    EXPECT_THAT(codes_of(result.report), Not(Contains("svg_text_stroke_under_fill")));
    const Entity* fill = entity_named(result.project, "over");
    const Entity* outline = entity_named(result.project, "over stroke");
    ASSERT_TRUE(fill && fill->text() && outline && outline->text());
    EXPECT_FALSE(fill->text()->style.stroke);
    EXPECT_EQ(outline->text()->style.fill, transparent_black);
    ASSERT_TRUE(outline->text()->style.stroke);
    EXPECT_FLOAT_EQ(outline->text()->style.stroke->width, 3);
    const auto& order = result.project.hierarchy;
    const auto at = [&](const char* name) {
        return std::ranges::find_if(order,
                                    [&](const HierarchyNode& node) {
                                        return node.entity() &&
                                               result.project.entities.find(*node.entity())->name == name;
                                    }) -
               order.begin();
    };
    EXPECT_LT(at("over"), at("over stroke"));
    // Beneath the fill, one text holds both.
    const Entity* under = entity_named(result.project, "under");
    ASSERT_TRUE(under && under->text() && under->text()->style.stroke);
    EXPECT_FALSE(entity_named(result.project, "under stroke"));
    // A faded text fades as one: where its outline covers its fill, the fill does not show through.
    const Entity* faded = entity_named(result.project, "faded");
    ASSERT_TRUE(faded && faded->image());
    EXPECT_FLOAT_EQ(faded->transform.opacity, 0.5f);
}

TEST(SvgImportPaint, ABlendedTextsPartsKeepItsBlendWhereNoPictureComposesThem) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="64">
        <text id="over" y="20" fill="#0a0" stroke="#00f" style="mix-blend-mode:multiply">Hi</text>
        <text id="skewed" y="50" fill="#0a0" stroke="#00f" style="mix-blend-mode:multiply"
        transform="skewX(20)">Hi</text></svg>)svg");
    for (const char* name : {"over", "over stroke", "skewed", "skewed stroke"}) {
        const Entity* part = entity_named(result.project, name);
        ASSERT_TRUE(part) << name;
        EXPECT_EQ(part->blend_mode, BlendMode::Multiply) << name;
    }
}

TEST(SvgImportPaint, AChIsTheAdvanceOfAZeroInTheElementsFont) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="64"
        font-size="10"><rect id="zeros" width="10ch" height="8" font-family="DejaVu Sans" font-size="20"/></svg>)svg");
    EXPECT_THAT(codes_of(result.report), Not(Contains("svg_length_unit_approximated")));
    const auto* zeros = std::get_if<RectangleGeometry>(&entity_named(result.project, "zeros")->shape()->geometry);
    ASSERT_TRUE(zeros);
    // DejaVu Sans sets its figures 1303 units of 2048 apart.
    EXPECT_NEAR(zeros->size.width, 10 * 20 * 1303.0 / 2048, 0.05);
}

TEST(SvgImportPaint, ReadsValuesAsTheirRulesSay) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"
        font-size="20"><rect id="mixed" width="8" height="8" fill="rgba(0, 50%, 0, 0.5)"/>
        <linearGradient id="empty"/><rect id="fallback" width="8" height="8" fill="url(#empty) #0a0"/>
        <rect id="unfilled" width="8" height="8" fill="url(#empty)"/>
        <rect id="rem" width="2rem" height="1rem" font-size="40"/><linearGradient id="hard"><stop offset="0"
        stop-color="#f00"/><stop offset="0.7" stop-color="#ff0"/><stop offset="0.7" stop-color="#fff"/><stop
        offset="0.7" stop-color="#00f"/><stop offset="0.7" stop-color="#0f0"/><stop offset="0.9" stop-color="#000"/>
        </linearGradient><rect id="hard" width="8" height="8" fill="url(#hard)"/></svg>)svg");
    EXPECT_THAT(codes_of(result.report), Not(Contains("svg_gradient_stops_reduced")));
    // Of stops at one offset only the first and the last are ever seen.
    const auto* hard = std::get_if<LinearGradient>(&entity_named(result.project, "hard")->shape()->fill->paint);
    ASSERT_TRUE(hard);
    ASSERT_EQ(hard->stops.size(), 4u);
    EXPECT_EQ(hard->stops[1].color, (Color{1, 1, 0, 1}));
    EXPECT_EQ(hard->stops[2].color, (Color{0, 1, 0, 1}));
    // Channels that mix numbers and percentages make no colour: the fill stays black.
    EXPECT_EQ(entity_named(result.project, "mixed")->shape()->fill->color, opaque_black);
    // A gradient without stops gives way to the fallback, or paints nothing.
    EXPECT_EQ(entity_named(result.project, "fallback")->shape()->fill->color, (Color{0, 0xaa / 255.0f, 0, 1}));
    const Entity* unfilled = entity_named(result.project, "unfilled");
    ASSERT_TRUE(unfilled);
    EXPECT_FALSE(unfilled->shape()->fill);
    // rem is the root's font size, not the element's.
    const auto* rem = std::get_if<RectangleGeometry>(&entity_named(result.project, "rem")->shape()->geometry);
    ASSERT_TRUE(rem);
    EXPECT_FLOAT_EQ(rem->size.width, 40);
    EXPECT_FLOAT_EQ(rem->size.height, 20);
}

TEST(SvgImportPaint, AGradientAFillCannotHoldIsAPictureCutToTheShape) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <linearGradient id="g" x2="0.5" spreadMethod="repeat"><stop offset="0" stop-color="#f00"/><stop offset="1"
        stop-color="#00f"/></linearGradient><rect id="r" x="8" y="8" width="48" height="48" fill="url(#g)"/></svg>)svg");
    EXPECT_THAT(codes_of(result.report), testing::ElementsAre("svg_gradient_picture"));
    const Group* cut = group_named(result.project, "r");
    ASSERT_TRUE(cut && cut->clip);
    ASSERT_EQ(cut->children.size(), 1u);
    const Entity& picture = entity_at(result.project, cut->children.front());
    ASSERT_TRUE(picture.image());
    // The repeat starts again half way across: red at both quarters' starts, blue just before the middle.
    const Picture drawn = render(result.project, 64);
    EXPECT_GT(drawn.at(10, 32)[0], 200);
    EXPECT_GT(drawn.at(33, 32)[0], 200);
    EXPECT_GT(drawn.at(31, 32)[2], 200);
}

TEST(SvgImportPaint, AContextGradientInBoxUnitsLiesOverTheContextsBox) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
        <linearGradient id="g"><stop offset="0" stop-color="#f00"/><stop offset="1" stop-color="#00f"/>
        </linearGradient><defs><g id="pair"><rect id="left" width="10" height="10" fill="context-fill"/>
        <rect x="90" width="10" height="10"/></g></defs><use href="#pair" y="20" fill="url(#g)"/>
        <rect id="origin" x="5" y="5" width="10" height="10" transform="scale(2)" transform-origin="10 10"/>
        </svg>)svg");
    EXPECT_THAT(codes_of(result.report), Not(Contains("svg_context_paint_box")));
    const Entity* left = entity_named(result.project, "left");
    ASSERT_TRUE(left && left->shape() && left->shape()->fill);
    const auto* gradient = std::get_if<LinearGradient>(&left->shape()->fill->paint);
    ASSERT_TRUE(gradient);
    // Across the use's whole box, 100 wide, rather than the rectangle's 10.
    EXPECT_NEAR(gradient->start.x, 0, 1e-3);
    EXPECT_NEAR(gradient->end.x, 100, 1e-3);
    // A transform turns and scales about its origin, given by attribute as well.
    const Entity* origin = entity_named(result.project, "origin");
    ASSERT_TRUE(origin);
    EXPECT_NEAR(origin->transform.position.x, 0, 1e-4);
    EXPECT_NEAR(origin->transform.position.y, 0, 1e-4);
}

TEST(SvgImportPaint, ATransformOriginOfKeywordsAndPercentagesLiesInTheViewport) {
    const struct {
        const char* origin;
        double x, y;
    } cases[] = {
        {"left top", 10, 10},          {"center", -40, -40},
        {"bottom right", -90, -90},    {"10% 10px", 0, 0},
        {"right", -90, -40},           {"top", -40, 10},
        {"center center 0", -40, -40}, {"middle", 5, 5}, // unread: the transform is left out and named
    };
    for (const auto& c : cases) {
        const SvgImport result = import_text(
            fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect id="r" x="5" y="5"
                width="10" height="10" transform="scale(2)" transform-origin="{}"/></svg>)svg",
                        c.origin));
        const Entity* rect = entity_named(result.project, "r");
        ASSERT_TRUE(rect) << c.origin;
        EXPECT_NEAR(rect->transform.position.x, c.x, 1e-4) << c.origin;
        EXPECT_NEAR(rect->transform.position.y, c.y, 1e-4) << c.origin;
        const auto codes = codes_of(result.report);
        EXPECT_EQ(std::ranges::count(codes, "svg_transform_invalid"), c.x == 5 ? 1 : 0) << c.origin;
    }
}

TEST(SvgImportPaint, AnImageWithHardPixelsIsEnlargedPixelByPixel) {
    // Black and white halves, two pixels wide.
    const Bytes pixels{0, 0, 0, 255, 255, 255, 255, 255};
    const std::string png = base64_encode(image::encode_png(pixels, {2, 1}).value());
    const SvgImport result = import_text(fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64"
        height="32"><image id="hard" width="64" height="32" image-rendering="pixelated"
        href="data:image/png;base64,{}"/></svg>)svg",
                                                     png));
    EXPECT_THAT(codes_of(result.report), testing::ElementsAre("svg_image_pixels_enlarged"));
    const Entity* hard = entity_named(result.project, "hard");
    ASSERT_TRUE(hard && hard->image());
    EXPECT_EQ(hard->image()->intrinsic_size, (Size{16, 8}));
    // Smoothing between two pixels would leave the middle grey; between copies of them it stays sharp.
    const Picture drawn = render(result.project, 64);
    EXPECT_LT(drawn.at(29, 16)[0], 16);
    EXPECT_GT(drawn.at(34, 16)[0], 240);
}

TEST(SvgImportPaint, TextPaintedWithAGradientIsAPictureOfItsGlyphs) {
    const SvgImport result = import_painted(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="64">
        <linearGradient id="g"><stop offset="0" stop-color="#f00"/><stop offset="1" stop-color="#00f"/>
        </linearGradient><text id="word" x="4" y="50" font-size="56" font-weight="bold" fill="url(#g)">HH</text>
        <text id="plain" y="10" fill="url(#g)" stroke="#000">o</text></svg>)svg");
    EXPECT_THAT(codes_of(result.report), Contains("svg_gradient_picture"));
    const Entity* word = entity_named(result.project, "word");
    ASSERT_TRUE(word && word->image());
    // A solid stroke stays text, above the picture of the fill.
    const Entity* plain = entity_named(result.project, "plain");
    const Entity* outline = entity_named(result.project, "plain stroke");
    ASSERT_TRUE(plain && plain->image() && outline && outline->text());
    EXPECT_EQ(outline->text()->style.fill, transparent_black);
    EXPECT_TRUE(outline->text()->style.stroke);
    const Picture drawn = render(result.project, 128);
    // The first H's left stem is red, the second's right stem blue, and between the stems of an H nothing.
    std::optional<std::pair<int, int>> left, right;
    for (int x = 0; x < 128; ++x)
        if (drawn.alpha_at(x, 30) > 200) {
            if (!left) left = {x, drawn.at(x + 2, 30)[0]};
            right = {x, drawn.at(x - 2, 30)[2]};
        }
    ASSERT_TRUE(left && right);
    EXPECT_GT(left->second, 180);
    EXPECT_GT(right->second, 150);
}

TEST(SvgImportPaint, TextPaintedWithAPatternIsAPictureOfItsTilesThroughItsGlyphs) {
    const SvgImport result = import_painted(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="64">
        <pattern id="p" patternUnits="userSpaceOnUse" width="8" height="64"><rect width="4" height="64"
        fill="#f00"/><rect x="4" width="4" height="64" fill="#00f"/></pattern><text id="word" x="4" y="56"
        font-size="64" font-weight="bold" font-family="DejaVu Sans" fill="url(#p)" stroke="url(#p)"
        stroke-width="2" paint-order="stroke">II</text></svg>)svg");
    EXPECT_THAT(codes_of(result.report), Not(Contains("svg_pattern_skipped")));
    const Entity* fill = entity_named(result.project, "word");
    const Entity* outline = entity_named(result.project, "word stroke");
    ASSERT_TRUE(fill && fill->image() && outline && outline->image());
    // The outline lies beneath, as the paint order asks.
    const auto& order = result.project.hierarchy;
    const auto at = [&](const Entity* wanted) {
        return std::ranges::find_if(order,
                                    [&](const HierarchyNode& node) {
                                        return node.entity() && result.project.entities.find(*node.entity()) == wanted;
                                    }) -
               order.begin();
    };
    EXPECT_LT(at(outline), at(fill));
    // The stripes show through the letters, and nothing between them.
    const Picture drawn = render(result.project, 128);
    int red = 0, blue = 0, outside = 0;
    for (int x = 0; x < 128; ++x) {
        const auto pixel = drawn.at(x, 30);
        if (drawn.alpha_at(x, 30) < 8) {
            ++outside;
        } else if (drawn.alpha_at(x, 30) > 240) {
            red += pixel[0] > 200 && pixel[2] < 60;
            blue += pixel[2] > 200 && pixel[0] < 60;
        }
    }
    EXPECT_GT(red, 4);
    EXPECT_GT(blue, 4);
    EXPECT_GT(outside, 20);
}

TEST(SvgImportPaint, AContextGradientOnTextLiesOverTheContextsBox) {
    const SvgImport result = import_painted(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <linearGradient id="g"><stop offset="0" stop-color="#f00"/><stop offset="1" stop-color="#00f"/>
        </linearGradient><defs><g id="pair"><rect width="32" height="64" fill="context-fill"/><text x="36" y="40"
        font-size="40" font-family="DejaVu Sans" fill="context-fill">I</text></g></defs>
        <use href="#pair" fill="url(#g)"/></svg>)svg");
    EXPECT_THAT(codes_of(result.report), Not(Contains("svg_context_paint_box")));
    // The letter stands at the far end of the use's box, where the gradient is all but blue.
    const Picture drawn = render(result.project, 64);
    std::optional<int> stem;
    for (int x = 34; x < 64 && !stem; ++x)
        if (drawn.alpha_at(x, 30) > 240 && drawn.alpha_at(x + 2, 30) > 240) stem = x + 1;
    ASSERT_TRUE(stem);
    EXPECT_GT(drawn.at(*stem, 30)[2], 4 * drawn.at(*stem, 30)[0]);
}

TEST(SvgImportPaint, TheLinesOfATextMayBeGivenByTheirOwnProperty) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="64">
        <text x="10" y="40" font-family="DejaVu Sans" font-size="30" style="text-decoration-line: underline">Hi</text>
        </svg>)svg");
    const auto lines = std::ranges::count_if(result.project.entities, [](const auto& entry) {
        return entry.second.shape() && std::holds_alternative<RectangleGeometry>(entry.second.shape()->geometry);
    });
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(result.report.entries.empty()) << testing::PrintToString(codes_of(result.report));
}

TEST(SvgImportPaint, TextDecorationsAreRectanglesPaintedAsTheTextIs) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="64">
        <text id="t" x="10" y="40" font-family="DejaVu Sans" font-size="30" fill="#0a0"
        text-decoration="underline line-through">Hi <tspan fill="#00f">there</tspan></text></svg>)svg");
    EXPECT_THAT(codes_of(result.report), Not(Contains("svg_text_decoration_skipped")));
    // Each piece draws its own lines in its own colour: an underline beneath it (u), a line through it above (x).
    std::string order;
    std::vector<Color> colors;
    const auto visit = [&](const Entity& entity) {
        const auto* band = entity.shape() ? std::get_if<RectangleGeometry>(&entity.shape()->geometry) : nullptr;
        if (!band) {
            order += entity.text() ? "t" : "?";
            return;
        }
        EXPECT_GT(band->size.height, 1);
        const double middle = entity.transform.position.y + band->size.height / 2;
        order += middle > 40 ? "u" : middle < 35 ? "x" : "?";
        colors.push_back(entity.shape()->fill->color);
    };
    for (const HierarchyNode& node : result.project.hierarchy) {
        if (node.entity()) visit(entity_at(result.project, node));
        if (const auto group = node.group())
            for (const HierarchyNode& child : result.project.groups.find(*group)->children)
                visit(entity_at(result.project, child));
    }
    EXPECT_EQ(order, "utxutx");
    ASSERT_EQ(colors.size(), 4u);
    EXPECT_EQ(colors.front(), (Color{0, 0xaa / 255.0f, 0, 1}));
    EXPECT_EQ(colors.back(), (Color{0, 0, 1, 1}));
}

TEST(SvgImportPaint, ARootThatIsNotDisplayedDrawsNothing) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"
        display="none"><rect width="64" height="64" fill="#f00"/></svg>)svg");
    EXPECT_TRUE(result.project.entities.empty());
    EXPECT_TRUE(result.project.hierarchy.empty());
}

} // namespace
} // namespace corvane::import_svg::test
