#include "import_fixture.hpp"

#include <fmt/format.h>

namespace corvane::import_svg::test {
namespace {

using namespace document;
using testing::Contains;
using testing::Each;
using testing::Eq;
using testing::Not;

struct Case {
    const char* name;
    const char* body;
    double tolerance = 0.03;
};

const Case tiled_cases[] = {
    {"user_space", R"svg(<pattern id="p" patternUnits="userSpaceOnUse" x="2" y="3" width="12" height="10">
        <rect width="6" height="5" fill="#080"/><circle cx="9" cy="7" r="3" fill="#00f"/></pattern>
        <rect x="4" y="4" width="56" height="56" rx="8" fill="url(#p)"/>)svg"},
    {"box_units_percent", R"svg(<pattern id="p" width="25%" height="0.5"><rect width="8" height="8"
        fill="#c00"/></pattern><rect x="8" y="8" width="48" height="40" fill="url(#p)"/>)svg"},
    {"turned", R"svg(<pattern id="p" patternUnits="userSpaceOnUse" width="10" height="10"
        patternTransform="rotate(30) scale(1.5)"><rect width="5" height="10" fill="#080"/></pattern>
        <circle cx="32" cy="32" r="28" fill="url(#p)"/>)svg",
     // Where turned tiles meet, their smoothed edges leave a faint seam.
     0.05},
    {"view_box", R"svg(<pattern id="p" patternUnits="userSpaceOnUse" width="16" height="8" viewBox="0 0 20 10"><circle
        cx="5" cy="5" r="5" fill="#a0f"/></pattern>
        <rect width="64" height="64" fill="url(#p)"/>)svg"},
    {"content_box_units", R"svg(<pattern id="p" patternContentUnits="objectBoundingBox" x="0.05" width="0.25"
        height="0.25"><rect width="0.125" height="0.125" fill="#080"/></pattern>
        <rect x="4" y="8" width="56" height="48" fill="url(#p)" stroke="#000"/>)svg"},
    {"inherited", R"svg(<pattern id="base" patternUnits="userSpaceOnUse" width="16" height="16"><rect width="8"
        height="8" fill="#f80"/></pattern><pattern id="p" href="#base" x="4" fill-opacity="0.5"/>
        <rect width="64" height="64" fill="url(#p)" fill-opacity="0.7"/>)svg"},
    {"stroke", R"svg(<pattern id="p" patternUnits="userSpaceOnUse" width="8" height="8"><rect x="1" y="1"
        width="4" height="4" fill="#080"/></pattern><rect x="10" y="10" width="44" height="44" fill="#ccc"
        stroke="url(#p)" stroke-width="10" stroke-opacity="0.6"/>)svg"},
    {"faded", R"svg(<pattern id="p" patternUnits="userSpaceOnUse" width="8" height="8"><rect x="1" y="1"
        width="4" height="4" fill="#080"/></pattern><circle cx="32" cy="32" r="26" fill="url(#p)"
        opacity="0.4"/>)svg"},
};

TEST(SvgImportPatterns, TileTheirContentAsTheOutsideJudgeDoes) {
    if (!has_rsvg()) GTEST_SKIP() << "rsvg-convert is not installed";
    const corvane::test::ScratchFolder folder;
    for (const Case& fixture : tiled_cases) {
        const std::string svg = square_drawing(fixture.body);
        const SvgImport result = import_text(svg);
        const auto difference = judged_difference(folder, fixture.name, svg, result.project, "import_svg_pattern_");
        ASSERT_TRUE(difference);
        EXPECT_LT(*difference, fixture.tolerance) << fixture.name;
        EXPECT_THAT(codes_of(result.report), Each(Eq("svg_pattern_tiled"))) << fixture.name;
    }
}

TEST(SvgImportPatterns, KeepTheirTilesEditable) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <pattern id="p" patternUnits="userSpaceOnUse" width="32" height="16"><rect id="brick" width="30"
        height="14" fill="#a40" stroke="#000" stroke-width="6"/></pattern>
        <rect id="wall" width="64" height="64" fill="url(#p)"/></svg>)svg");
    const Group* wall = group_named(result.project, "wall");
    ASSERT_TRUE(wall && wall->clip);
    ASSERT_EQ(wall->children.size(), 8u);
    for (const HierarchyNode& tile : wall->children) {
        const Group* copy = result.project.groups.find(*tile.group());
        ASSERT_TRUE(copy && copy->clip) << "each tile is cut to its cell, which its brick's outline passes";
        ASSERT_EQ(copy->children.size(), 1u);
        EXPECT_TRUE(result.project.entities.find(*copy->children[0].entity())->shape());
    }
}

TEST(SvgImportPatterns, FadeAsOneWhereTheirLayersOverlap) {
    const SvgImport result = import_painted(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <pattern id="p" patternUnits="userSpaceOnUse" width="16" height="16"><rect width="12" height="12"
        fill="#00f"/><rect x="4" y="4" width="12" height="12" fill="#f00"/></pattern>
        <rect id="square" width="64" height="64" fill="url(#p)" fill-opacity="0.5"/></svg>)svg");
    const Entity* square = entity_named(result.project, "square");
    ASSERT_TRUE(square && square->image());
    EXPECT_FLOAT_EQ(square->transform.opacity, 0.5f);
    // Where the red square covers the blue one, no blue shows through it.
    const Picture drawn = render(result.project, 64);
    EXPECT_LT(drawn.at(8, 8)[2], 16);
    EXPECT_GT(drawn.at(8, 8)[0], 240);
}

TEST(SvgImportPatterns, TakenFromAContextLieInTheContextsSpaceAndBox) {
    // Stripes four wide from the use's origin, though the rectangle that takes them is moved by two; in box units,
    // the stripes divide the use's box, twice the rectangle's.
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <pattern id="p" patternUnits="userSpaceOnUse" width="8" height="64"><rect width="4" height="64"
        fill="#f00"/><rect x="4" width="4" height="64" fill="#00f"/></pattern>
        <pattern id="q" width="0.25" height="1" patternContentUnits="objectBoundingBox"><rect width="0.125"
        height="1" fill="#f00"/><rect x="0.125" width="0.125" height="1" fill="#00f"/></pattern>
        <defs><rect id="r" width="28" height="30" transform="translate(2 0)" fill="context-fill"/>
        <g id="pair"><rect width="16" height="30" fill="context-fill"/><rect x="16" width="16" height="30"/></g>
        </defs><use href="#r" fill="url(#p)"/><use href="#pair" y="34" fill="url(#q)"/></svg>)svg");
    EXPECT_THAT(codes_of(result.report), Not(Contains("svg_context_paint_box")));
    const Picture drawn = render(result.project, 64);
    EXPECT_GT(drawn.at(3, 10)[0], 200);
    EXPECT_GT(drawn.at(5, 10)[2], 200);
    EXPECT_GT(drawn.at(9, 10)[0], 200);
    // A tile of the use's 32 units is 8 wide: red to 4, blue to 8, red again to 12.
    EXPECT_GT(drawn.at(2, 44)[0], 200);
    EXPECT_GT(drawn.at(6, 44)[2], 200);
    EXPECT_GT(drawn.at(10, 44)[0], 200);
}

TEST(SvgImportPatterns, ATileWhoseContentStaysInsideIsNotCut) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <pattern id="p" patternUnits="userSpaceOnUse" width="16" height="16"><circle cx="8" cy="8" r="5"
        stroke="#000" stroke-width="2"/></pattern><rect id="dots" width="64" height="64" fill="url(#p)"/></svg>)svg");
    const Group* dots = group_named(result.project, "dots");
    ASSERT_TRUE(dots && dots->clip);
    ASSERT_EQ(dots->children.size(), 16u);
    for (const HierarchyNode& tile : dots->children) EXPECT_FALSE(result.project.groups.find(*tile.group())->clip);
}

TEST(SvgImportPatterns, LeaveOutWhatNeverEndsOrCannotBeDrawnAndSaySo) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <pattern id="self" patternUnits="userSpaceOnUse" width="16" height="16"><rect width="16" height="16"
        fill="url(#self)" stroke="#080"/></pattern>
        <pattern id="dust" patternUnits="userSpaceOnUse" width="0.5" height="0.5"><rect width="0.2"
        height="0.2"/></pattern>
        <pattern id="flat" patternUnits="userSpaceOnUse" width="8" height="8" patternTransform="scale(0)"><rect
        width="4" height="4"/></pattern>
        <rect width="32" height="32" fill="url(#self)"/><rect y="32" width="32" height="32" fill="url(#dust)"/>
        <rect x="32" width="32" height="32" fill="url(#flat)"/></svg>)svg");
    const auto codes = codes_of(result.report);
    EXPECT_THAT(codes, Contains("svg_reference_recursive"));
    EXPECT_THAT(codes, Contains("svg_pattern_too_fine"));
    EXPECT_THAT(codes, Contains("svg_pattern_skipped"));
    // The recursive tile keeps its outline; only the use of itself is left out.
    const Picture picture = render(result.project, 64);
    EXPECT_GT(picture.alpha_at(0, 8), 100);
    EXPECT_EQ(picture.alpha_at(8, 8), 0);
}

TEST(SvgImportPatterns, LeaveOutAPatternWhoseCopiesWouldBeTooManyLayersYetImportTheRest) {
    // 400 tiles of 300 layers each: more than a whole drawing may hold.
    std::string content;
    for (int i = 0; i < 300; ++i) content += fmt::format(R"(<rect x="{}" width="0.01" height="1"/>)", i * 0.01);
    const SvgImport result = import_text(fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64"
        height="64"><pattern id="p" patternUnits="userSpaceOnUse" width="3.2" height="3.2">{}</pattern>
        <rect width="64" height="64" fill="url(#p)"/><circle id="kept" cx="32" cy="32" r="8"/></svg>)svg",
                                                     content));
    EXPECT_THAT(codes_of(result.report), Contains("svg_pattern_too_fine"));
    EXPECT_TRUE(entity_named(result.project, "kept"));
}

} // namespace
} // namespace corvane::import_svg::test
