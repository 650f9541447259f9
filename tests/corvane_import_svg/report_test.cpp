#include "import_fixture.hpp"

#include <fmt/format.h>

namespace corvane::import_svg::test {
namespace {

using namespace document;
using testing::Contains;
using testing::Not;

/// A drawing whose report must, or must not, hold an entry of `code`.
struct ReadingCase {
    std::string svg;
    const char* code;
    bool named;
};

constexpr const char* marker_defs = R"svg(<marker id="m" refX="2" refY="2" markerWidth="4" markerHeight="4"{}>
    <rect width="4" height="4" fill="#00f"/></marker>)svg";

std::string with_marker(std::string_view marker_attributes, std::string_view path_attributes) {
    return square_drawing(fmt::format("{}<path d=\"M4 4 L20 4 L20 20\" fill=\"none\" stroke=\"#000\" {}/>",
                                      fmt::format(fmt::runtime(marker_defs), marker_attributes), path_attributes));
}

// Where the drawing alone does not settle what it shows, the report says which reading was taken; where it does,
// the report says nothing of it.
TEST(SvgImportReport, NamesEveryReadingTheDrawingLeavesOpen) {
    const std::string clipped_root_body = R"svg(<clipPath id="c"><rect width="5" height="5"/></clipPath>
        <rect width="10" height="10"/></svg>)svg";
    const ReadingCase cases[] = {
        {square_drawing(R"svg(<rect width="8" height="8" fill="rgb(0 128 0)"/>)svg"), "svg_color_syntax_unsettled",
         true},
        {square_drawing(R"svg(<linearGradient id="g"><stop stop-color="hsl(120 100% 25% / 0.5)"/><stop offset="1"/>
            </linearGradient><rect width="8" height="8" fill="url(#g)"/>)svg"),
         "svg_color_syntax_unsettled", true},
        {square_drawing(R"svg(<rect width="8" height="8" fill="url(#none) rgb(0 128 0)"/>)svg"),
         "svg_color_syntax_unsettled", true},
        {square_drawing(R"svg(<rect width="8" height="8" fill="rgb(0, 128, 0)" stroke="RGBA(0,0,0,.5)"/>)svg"),
         "svg_color_syntax_unsettled", false},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10" clip-path="url(#c)">)svg" +
             clipped_root_body,
         "svg_root_cut_unsized", true},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100%" viewBox="0 0 10 10" mask="url(#c)">)svg" +
             clipped_root_body,
         "svg_root_cut_unsized", true},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" clip-path="url(#c)">)svg" +
             clipped_root_body,
         "svg_root_cut_unsized", false},
        {with_marker(" viewBox=\"0 0 4 2\"", "marker-start=\"url(#m)\""), "svg_marker_view_box_aspect", true},
        {with_marker(" viewBox=\"0 0 8 8\"", "marker-start=\"url(#m)\""), "svg_marker_view_box_aspect", false},
        {with_marker(" viewBox=\"0 0 4 2\" preserveAspectRatio=\"none\"", "marker-start=\"url(#m)\""),
         "svg_marker_view_box_aspect", false},
        {square_drawing(fmt::format(fmt::runtime(marker_defs), "") +
                        R"svg(<path d="M4 4 H20 V20 Z M40 4 H60" marker-mid="url(#m)"/>)svg"),
         "svg_marker_subpaths", true},
        {square_drawing(fmt::format(fmt::runtime(marker_defs), "") +
                        R"svg(<path d="M4 4 H20 V20 M40 4 H60 Z" marker-mid="url(#m)"/>)svg"),
         "svg_marker_subpaths", false},
        {square_drawing(fmt::format(fmt::runtime(marker_defs), "") +
                        R"svg(<path d="M4 4 H20 V20 Z M40 4 H60" marker-start="url(#m)" marker-end="url(#m)"/>)svg"),
         "svg_marker_subpaths", false},
        {square_drawing(R"svg(<pattern id="p" patternUnits="userSpaceOnUse" width="8" height="8" overflow="visible">
            <circle cx="8" cy="8" r="3"/></pattern><rect width="32" height="32" fill="url(#p)"/>)svg"),
         "svg_pattern_overflow", true},
        {square_drawing(R"svg(<pattern id="p" patternUnits="userSpaceOnUse" width="8" height="8" overflow="visible">
            <circle cx="4" cy="4" r="3"/></pattern><rect width="32" height="32" fill="url(#p)"/>)svg"),
         "svg_pattern_overflow", false},
        {square_drawing(R"svg(<radialGradient id="g" fr="0.5"><stop/><stop offset="1" stop-color="#fff"/>
            </radialGradient><rect width="8" height="8" fill="url(#g)"/>)svg"),
         "svg_radial_gradient_spanless", true},
        {square_drawing(R"svg(<radialGradient id="g" fr="0.7"><stop/><stop offset="1" stop-color="#fff"/>
            </radialGradient><rect width="8" height="8" fill="url(#g)"/>)svg"),
         "svg_radial_gradient_spanless", false},
    };
    for (const auto& [svg, code, named] : cases) {
        // With a painter and without, since gradients and groups take other paths without one.
        for (const SvgImport& result : {import_text(svg), import_painted(svg)}) {
            if (named)
                EXPECT_THAT(codes_of(result.report), Contains(code)) << svg;
            else
                EXPECT_THAT(codes_of(result.report), Not(Contains(code))) << svg;
        }
    }
}

TEST(SvgImportReport, AColourWithSpacedChannelsIsReadAsNewerCssReadsItAndSaysWhere) {
    const SvgImport result = import_text(square_drawing(R"svg(<rect id="r" width="8" height="8"
        fill="rgb(0 128 0 / 50%)"/><linearGradient id="g"><stop stop-color="rgb(0 0 255)"/></linearGradient>
        <rect id="s" width="8" height="8" fill="url(#g)"/>)svg"));
    EXPECT_EQ(entity_named(result.project, "r")->shape()->fill->color, (Color{0, 128 / 255.0f, 0, 0.5f}));
    EXPECT_EQ(entity_named(result.project, "s")->shape()->fill->color, (Color{0, 0, 1, 1}));
    ASSERT_EQ(result.report.entries.size(), 2u);
    // A stop is found through its gradient.
    EXPECT_EQ(result.report.entries[0].source_id, "r");
    EXPECT_EQ(result.report.entries[1].source_id, "g");
    EXPECT_EQ(result.report.entries[1].message,
              "The colour \"rgb(0 0 255)\" of stop-color sets its channels apart by spaces, a form SVG does not define "
              "and programs read differently; it was read as newer CSS reads it");
}

TEST(SvgImportReport, NamesPropertiesThatChangeTheDrawingButAreNotApplied) {
    const SvgImport result = import_text(square_drawing(R"svg(<text id="shifted" y="20" baseline-shift="super"
        style="word-spacing: 4px">A b</text><text id="plain" y="40" baseline-shift="0" word-spacing="normal"
        dominant-baseline="inherit">A b</text>)svg"));
    ASSERT_EQ(result.report.entries.size(), 2u) << testing::PrintToString(codes_of(result.report));
    for (const ImportReportEntry& entry : result.report.entries) {
        EXPECT_EQ(entry.code, "svg_property_skipped");
        EXPECT_EQ(entry.source_id, "shifted");
    }
    EXPECT_EQ(result.report.entries[1].message,
              "The baseline-shift \"super\" is not applied; the element is drawn as if it were not given");
}

} // namespace
} // namespace corvane::import_svg::test
