#include "corvane_base/base64.hpp"
#include "corvane_image/png_encoder.hpp"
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
        {square_drawing(R"svg(<switch><rect systemLanguage="ru, de" width="8" height="8"/><rect width="4"
            height="4"/></switch>)svg"),
         "svg_language_chosen", true},
        {square_drawing(R"svg(<rect systemLanguage="de, en-GB" width="8" height="8"/>)svg"), "svg_language_chosen",
         false},
        {square_drawing(R"svg(<text y="20">Hi <tspan textLength="40">there</tspan></text>)svg"), "svg_text_length",
         true},
        {square_drawing(R"svg(<pattern id="p" patternUnits="userSpaceOnUse" width="4" height="4"><rect width="2"
            height="2"/></pattern><defs><rect id="r" width="20" height="20" transform="rotate(30)"
            fill="context-fill"/></defs><use href="#r" fill="url(#p)"/>)svg"),
         "svg_context_paint_box", false},
        {square_drawing(R"svg(<pattern id="p" patternUnits="userSpaceOnUse" width="4" height="4"><rect width="2"
            height="2"/></pattern><defs><rect id="r" width="20" height="20" fill="context-fill"/></defs>
            <use href="#r" fill="url(#p)"/>)svg"),
         "svg_context_paint_box", false},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="50" viewBox="0 0 10 10"/>)svg",
         "svg_root_size_unsettled", true},
        {square_drawing(R"svg(<rect width="4ex" height="4"/>)svg"), "svg_length_unit_approximated", true},
        {square_drawing(R"svg(<rect width="4em" height="4mm"/>)svg"), "svg_length_unit_approximated", false},
        {square_drawing(R"svg(<clipPath id="c"><rect width="5" height="5" clip-rule="odd"/></clipPath><rect
            width="9" height="9" clip-path="url(#c)"/>)svg"),
         "svg_property_invalid", true},
        {square_drawing(R"svg(<style>.a { r: 3px }</style><rect width="4" height="4" style="width: 8px"/>)svg"),
         "svg_property_skipped", true},
        {square_drawing(R"svg(<style>.a { r: 3px }</style><circle class="a" r="4"/>)svg"), "svg_property_skipped",
         true},
        {square_drawing(R"svg(<rect width="4" height="4" x="1"/>)svg"), "svg_property_skipped", false},
        {square_drawing(R"svg(<linearGradient id="g"/><rect id="g" width="4" height="4" fill="url('#g')"/>)svg"),
         "svg_id_repeated", true},
        {square_drawing(R"svg(<rect id="g" width="4" height="4"/><rect id="g" width="4" height="4"/>)svg"),
         "svg_id_repeated", false},
        {square_drawing(R"svg(<text y="10" style="font: caption">Hi</text>)svg"), "svg_property_invalid", true},
        {square_drawing(R"svg(<text y="10" style="font: bold 10px serif">Hi</text>)svg"), "svg_property_invalid",
         false},
        {square_drawing(R"svg(<linearGradient id="g"><stop/></linearGradient><rect width="4" height="4"
            fill="url( #g)"/>)svg"),
         "svg_reference_spaced", true},
        {square_drawing(R"svg(<linearGradient id="g"><stop/></linearGradient><rect width="4" height="4"
            style="stroke: URL(#g )"/>)svg"),
         "svg_reference_spaced", true},
        {square_drawing(R"svg(<linearGradient id="g"><stop/></linearGradient><rect width="4" height="4"
            fill="url('#g') #000"/>)svg"),
         "svg_reference_spaced", false},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" font-size="3ex"><text>A</text></svg>)svg",
         "svg_length_unit_approximated", true},
        {square_drawing(R"svg(<path d="M0 0 H9" stroke="#000" style="stroke-width: 1ex"/>)svg"),
         "svg_length_unit_approximated", true},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" font-size="2em"><text>A</text></svg>)svg",
         "svg_length_unit_approximated", false},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" systemLanguage="fr"><rect width="4"
            height="4"/></svg>)svg",
         "svg_root_condition", true},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" requiredExtensions="urn:x"><rect
            width="4" height="4"/></svg>)svg",
         "svg_root_condition", true},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" systemLanguage="en-US"><rect
            width="4" height="4"/></svg>)svg",
         "svg_root_condition", false},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" systemLanguage="EN-gb"><rect
            width="4" height="4"/></svg>)svg",
         "svg_root_condition", false},
        {square_drawing(R"svg(<rect width="4" height="4" systemLanguage="fr, En"/>)svg"), "svg_language_chosen", false},
        {square_drawing(R"svg(<svg width="4" height="-4"><rect width="4" height="4"/></svg>)svg"),
         "svg_viewport_negative_size", true},
        {square_drawing(R"svg(<svg width="0" height="4"><rect width="4" height="4"/></svg>)svg"),
         "svg_viewport_negative_size", false},
        {square_drawing(R"svg(<linearGradient id="g" gradientTransform="rotate(30)" transform-origin="4 4"><stop/>
            </linearGradient><rect width="8" height="8" fill="url(#g)"/>)svg"),
         "svg_transform_origin_unsettled", true},
        {square_drawing(R"svg(<pattern id="p" width="4" height="4" patternUnits="userSpaceOnUse"
            patternTransform="rotate(30)" style="transform-origin: 2px 2px"><rect width="2" height="2"/></pattern>
            <rect width="8" height="8" fill="url(#p)"/>)svg"),
         "svg_transform_origin_unsettled", true},
        {square_drawing(R"svg(<linearGradient id="g" transform-origin="4 4"><stop/></linearGradient><rect
            width="8" height="8" fill="url(#g)"/>)svg"),
         "svg_transform_origin_unsettled", false},
        {square_drawing(R"svg(<text y="20">A<tspan filter="url(#f)">B</tspan></text>)svg"),
         "svg_text_part_property_skipped", true},
        {square_drawing(R"svg(<text y="20" opacity="0.5">A<tspan fill="#f00">B</tspan></text>)svg"),
         "svg_text_part_property_skipped", false},
        {R"svg(<?xml-stylesheet type="text/css" href="look.css"?><svg xmlns="http://www.w3.org/2000/svg"
            width="8" height="8"/>)svg",
         "svg_style_sheet_outside_file", true},
        {R"svg(<?other-instruction?><svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)svg",
         "svg_style_sheet_outside_file", false},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" transform="rotate(9)"/>)svg",
         "svg_root_transform_skipped", true},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" style="transform: scale(2)"/>)svg",
         "svg_root_transform_skipped", true},
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" style="transform: none"/>)svg",
         "svg_root_transform_skipped", false},
        {square_drawing(R"svg(<clipPath id="c"><rect width="4" height="4"/><rect x="4" width="4" height="4"
            systemLanguage="fr"/></clipPath><rect width="8" height="8" clip-path="url(#c)"/>)svg"),
         "svg_language_chosen", true},
        {square_drawing(R"svg(<mask id="m"><rect width="8" height="8" fill="#fff"/><rect width="4" height="4"
            systemLanguage="de"/></mask><rect width="8" height="8" mask="url(#m)"/>)svg"),
         "svg_language_chosen", true},
        {square_drawing(R"svg(<polyline points="0 0 10 10 5" stroke="#000"/>)svg"), "svg_path_data_error", true},
        {square_drawing(R"svg(<polygon points="0,0 10,10 5,5" stroke="#000"/>)svg"), "svg_path_data_error", false},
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
        style="word-spacing: 4px; text-decoration-style: wavy; kerning: 2">A b</text><text id="plain" y="40"
        baseline-shift="0" word-spacing="0px" font-variant="normal" dominant-baseline="inherit"
        style="text-decoration-style: solid; font-kerning: auto">A b</text>)svg"));
    ASSERT_EQ(result.report.entries.size(), 4u) << testing::PrintToString(codes_of(result.report));
    for (const ImportReportEntry& entry : result.report.entries) {
        EXPECT_EQ(entry.code, "svg_property_skipped");
        EXPECT_EQ(entry.source_id, "shifted");
    }
    EXPECT_EQ(result.report.entries[1].message,
              "The baseline-shift \"super\" is not applied; the element is drawn as if it were not given");
    EXPECT_EQ(result.report.entries[2].message,
              "The text-decoration-style \"wavy\" is not applied; the element is drawn as if it were not given");
}

// Every attribute the importer reads is named when its value cannot be read, wherever the element stands: drawn,
// referred to by a paint, a marker, a clip path or a mask, or inside one of them.
TEST(SvgImportReport, NamesEveryAttributeValueItCannotRead) {
    struct UnreadableCase {
        const char* body;
        const char* attributes; ///< Those named, in the report's order.
    };
    const UnreadableCase cases[] = {
        {R"svg(<linearGradient id="g" spreadMethod="bounce" x1="left"><stop offset="0"/><stop offset="1"
            stop-color="#fff"/></linearGradient><rect width="8" height="8" fill="url(#g)"/>)svg",
         "x1 spreadMethod"},
        {R"svg(<radialGradient id="g" fr="wide"><stop offset="half"/><stop offset="1" stop-color="#fff"/>
            </radialGradient><rect width="8" height="8" stroke="url(#g)" fill="none"/>)svg",
         "fr offset"},
        {R"svg(<pattern id="g" patternUnits="user" patternTransform="spin(3)" width="4" height="4"><rect width="2"
            height="2"/></pattern><rect width="8" height="8" fill="url(#g)"/>)svg",
         "patternUnits patternTransform"},
        {R"svg(<marker id="g" markerUnits="px" orient="sideways" refX="middle"><rect width="2" height="2"/>
            </marker><path d="M1 1 H9" stroke="#000" marker-start="url(#g)"/>)svg",
         "refX markerUnits orient"},
        {R"svg(<svg id="g" width="20" height="20" viewBox="0 0 10" preserveAspectRatio="xMidYMiddle"><rect
            width="2" height="2"/></svg>)svg",
         "viewBox preserveAspectRatio"},
        {R"svg(<clipPath id="g" clipPathUnits="box"><rect width="4" height="tall"/></clipPath><rect width="8"
            height="8" clip-path="url(#g)"/>)svg",
         "clipPathUnits height"},
        {R"svg(<mask id="g" mask-type="lightness" maskUnits="box"><rect width="4" height="tall" fill="#fff"/>
            </mask><rect width="8" height="8" mask="url(#g)"/>)svg",
         "maskUnits mask-type height"},
        {R"svg(<text id="g" x="1 2, 3" y="ten" rotate="a">Hi<tspan id="g" dy="1em 2w">there</tspan></text>)svg",
         "y rotate dy"},
        {R"svg(<path id="g" d="M0 0 H9" pathLength="-4" stroke="#000"/>)svg", "pathLength"},
        {R"svg(<marker id="g" markerUnits="userSpaceOnUse" orient="0.25turn" refX="center" refY="bottom"
            viewBox="0,0 4,4" preserveAspectRatio="defer xMaxYMin slice"><rect width="2" height="2"
            pathLength="0.5"/></marker>
            <linearGradient id="l" spreadMethod="reflect" x1="10%"><stop offset="50%"/><stop offset="1"
            stop-color="#fff"/></linearGradient><path d="M1 1 H9" stroke="url(#l)" marker-start="url(#g)"/>)svg",
         ""},
    };
    for (const auto& [body, attributes] : cases) {
        const SvgImport result = import_text(square_drawing(body));
        std::vector<std::string> invalid;
        for (const ImportReportEntry& entry : result.report.entries) {
            if (entry.code != "svg_attribute_invalid") continue;
            // Each names the element, or the gradient that holds the stop.
            EXPECT_EQ(entry.source_id, "g") << body;
            const std::size_t of = entry.message.find(" of ");
            invalid.push_back(entry.message.substr(of + 4, entry.message.find(' ', of + 4) - of - 4));
        }
        std::string joined;
        for (const std::string& name : invalid) joined += (joined.empty() ? "" : " ") + name;
        EXPECT_EQ(joined, attributes) << body << testing::PrintToString(codes_of(result.report));
        if (std::string_view(attributes).empty()) {
            EXPECT_TRUE(result.report.entries.empty()) << testing::PrintToString(codes_of(result.report));
        }
    }
}

TEST(SvgImportReport, AMarkersReferencePointMayBeGivenBySide) {
    const SvgImport result = import_text(square_drawing(R"svg(<marker id="m" markerUnits="userSpaceOnUse"
        markerWidth="8" markerHeight="8" refX="right" refY="bottom"><rect width="8" height="8" fill="#00f"/></marker>
        <marker id="c" markerUnits="userSpaceOnUse" markerWidth="8" markerHeight="8" viewBox="0 0 4 4" refX="center"
        refY="center"><rect width="4" height="4" fill="#f00"/></marker>
        <path d="M20 20 H40" marker-start="url(#m)" marker-end="url(#c)"/>)svg"));
    const Picture picture = render(result.project, 64);
    // The corner at the right and bottom of the first marker lies on the path's start.
    EXPECT_EQ(picture.at(16, 16)[2], 255);
    EXPECT_EQ(picture.alpha_at(24, 24), 0);
    // The centre of the second marker's view box lies on the path's end.
    EXPECT_EQ(picture.at(37, 17)[0], 255);
    EXPECT_EQ(picture.at(43, 23)[0], 255);
    EXPECT_EQ(picture.alpha_at(46, 20), 0);
}

TEST(SvgImportReport, ALengthInBoxUnitsIsANumberOfBoxes) {
    const SvgImport result = import_text(square_drawing(R"svg(<linearGradient id="a" x2="50%"><stop/><stop
        offset="1" stop-color="#fff"/></linearGradient><linearGradient id="b" href="#a" x2="0.5px"/>
        <rect id="percent" width="8" height="8" fill="url(#a)"/><rect id="unit" width="8" height="8"
        fill="url(#b)"/>)svg"));
    EXPECT_EQ(entity_named(result.project, "unit")->shape()->fill,
              entity_named(result.project, "percent")->shape()->fill);
    EXPECT_TRUE(result.report.entries.empty());
}

TEST(SvgImportReport, DrawsOnlySvgsOwnElementsAndNamesWhatWasMeantToDraw) {
    const SvgImport result = import_text(square_drawing(R"svg(<s:rect xmlns:s="http://www.w3.org/2000/svg" id="a"
        width="4" height="4"/><x:rect xmlns:x="urn:x" id="b" width="4" height="4"/>
        <g xmlns="urn:y" id="c"><rect id="d" width="4" height="4"/></g><svg:circle xmlns:svg="urn:y" id="e" r="4"/>
        <q:box xmlns:q="urn:q"><rect xmlns="http://www.w3.org/2000/svg" id="f" width="4" height="4"/></q:box>
        <e:settings xmlns:e="urn:e" zoom="2"/><u:rect id="g" width="4" height="4"/><rect xmlns="" id="h"
        width="4" height="4"/>
        <text y="20">A<x:tspan xmlns:x="urn:x">B</x:tspan></text>)svg"));
    EXPECT_TRUE(entity_named(result.project, "a"));
    for (const char* name : {"b", "c", "d", "e", "f", "g", "h"})
        EXPECT_FALSE(entity_named(result.project, name)) << name;
    ASSERT_TRUE(entity_named(result.project, "A"));
    EXPECT_EQ(entity_named(result.project, "A")->text()->content, "A");
    // One entry for each namespace whose elements would draw; an editor's settings draw nothing anywhere.
    std::vector<std::string> messages;
    for (const auto& entry : result.report.entries) {
        EXPECT_EQ(entry.code, "svg_foreign_element_skipped");
        messages.push_back(entry.message);
    }
    EXPECT_THAT(messages, testing::ElementsAre(testing::HasSubstr("\"urn:x\""), testing::HasSubstr("\"urn:y\""),
                                               testing::HasSubstr("\"urn:q\""),
                                               testing::HasSubstr("<u:rect> has a prefix that no namespace"),
                                               testing::HasSubstr("<rect> is in no namespace")));
    // A drawing that names SVG's namespace by a prefix alone leaves its unprefixed elements in none.
    const SvgImport prefixed = import_text(R"svg(<s:svg xmlns:s="http://www.w3.org/2000/svg" width="8" height="8">
        <s:rect id="a" width="4" height="4"/><rect id="b" width="4" height="4"/></s:svg>)svg");
    EXPECT_TRUE(entity_named(prefixed.project, "a"));
    EXPECT_FALSE(entity_named(prefixed.project, "b"));
    ASSERT_EQ(prefixed.report.entries.size(), 1u);
    EXPECT_THAT(prefixed.report.entries[0].message, testing::HasSubstr("<rect> is in no namespace"));
    EXPECT_THAT(import_error(R"(<svg xmlns="urn:other" width="4" height="4"><rect width="4" height="4"/></svg>)"),
                testing::HasSubstr("in the namespace \"urn:other\", not in SVG's"));
}

TEST(SvgImportReport, AReferenceInTheLinkingNamespaceCountsUnderAnyPrefix) {
    const SvgImport result = import_text(square_drawing(R"svg(<defs><rect id="r" width="8" height="8"/></defs>
        <use id="bound" xmlns:l="http://www.w3.org/1999/xlink" l:href="#r"/><use id="usual"
        xmlns:xlink="http://www.w3.org/1999/xlink" xlink:href="#r"/><use id="other" xmlns:xlink="urn:x"
        xlink:href="#r"/>)svg"));
    for (const char* use : {"bound", "usual"}) {
        ASSERT_TRUE(group_named(result.project, use)) << use;
        EXPECT_EQ(group_named(result.project, use)->children.size(), 1u) << use;
    }
    EXPECT_FALSE(group_named(result.project, "other"));
}

TEST(SvgImportReport, AppliesOnlyStyleSheetsInCssForTheScreen) {
    const SvgImport result = import_text(square_drawing(R"svg(<style type="text/x-other">#a { fill: #f00 }</style>
        <style type="Text/CSS; charset=utf-8">#b { fill: #0f0 }</style><style>#c { fill: #00f }</style>
        <x:style xmlns:x="urn:x">#d { fill: #f00 }</x:style><style media="print">#e { fill: #f00 }</style>
        <style media="print, Screen">#f { fill: #0f0 } @media all, print { #h { fill: #0f0 } } @media print { #i {
        fill: #f00 } }</style><style media="screen and (min-width: 9px)">#g { fill:
        #f00 }</style><rect id="a" width="4" height="4"/><rect id="b" width="4" height="4"/><rect id="c" width="4"
        height="4"/><rect id="d" width="4" height="4"/><rect id="e" width="4" height="4"/><rect id="f" width="4"
        height="4"/><rect id="g" width="4" height="4"/><rect id="h" width="4" height="4"/><rect id="i" width="4"
        height="4"/>)svg"));
    EXPECT_EQ(entity_named(result.project, "a")->shape()->fill->color, opaque_black);
    EXPECT_EQ(entity_named(result.project, "b")->shape()->fill->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(entity_named(result.project, "c")->shape()->fill->color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(entity_named(result.project, "d")->shape()->fill->color, opaque_black);
    EXPECT_EQ(entity_named(result.project, "e")->shape()->fill->color, opaque_black);
    EXPECT_EQ(entity_named(result.project, "f")->shape()->fill->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(entity_named(result.project, "g")->shape()->fill->color, opaque_black);
    EXPECT_EQ(entity_named(result.project, "h")->shape()->fill->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(entity_named(result.project, "i")->shape()->fill->color, opaque_black);
    EXPECT_THAT(codes_of(result.report), testing::ElementsAre("svg_style_sheet_skipped", "svg_style_sheet_skipped",
                                                              "svg_style_sheet_skipped", "svg_css_rule_skipped"));
}

TEST(SvgImportReport, ReadsSvgUnderAnyPrefixAndOverflowGivenByStyle) {
    const SvgImport result = import_text(square_drawing(R"svg(<s:rect xmlns:s="http://www.w3.org/2000/svg" id="a"
        width="4" height="4"/>
        <svg id="shown" width="8" height="8" style="overflow: visible"><rect width="16" height="16"/></svg>
        <svg id="cut" width="8" height="8"><rect width="16" height="16"/></svg>
        <marker id="m" style="overflow: inherit"><rect width="8" height="8"/></marker>
        <path d="M20 20 H30" marker-end="url(#m)"/><svg width="64" height="64"><marker id="n" overflow="inherit">
        <rect width="8" height="8"/></marker><path d="M20 40 H30" marker-end="url(#n)"/></svg>)svg"));
    EXPECT_TRUE(entity_named(result.project, "a"));
    EXPECT_FALSE(group_named(result.project, "shown")->clip);
    EXPECT_TRUE(group_named(result.project, "cut")->clip);
    // A marker that inherits its overflow from an element that gives none shows what overflows it, unless that
    // element is a nested drawing, which hides it.
    EXPECT_FALSE(group_named(result.project, "m")->clip);
    EXPECT_TRUE(group_named(result.project, "n")->clip);
    EXPECT_TRUE(result.report.entries.empty()) << testing::PrintToString(codes_of(result.report));
}

TEST(SvgImportReport, AStrokesGradientOfNoRadiusOrLengthPaintsItsLastColourExactly) {
    const SvgImport result = import_text(square_drawing(R"svg(<radialGradient id="r" r="0"><stop/><stop offset="1"
        stop-color="#0f0" stop-opacity="0.5"/></radialGradient><linearGradient id="l" x2="0"><stop/><stop
        offset="1" stop-color="#00f"/></linearGradient><rect id="round" width="8" height="8" fill="none"
        stroke="url(#r)" stroke-opacity="0.5"/><rect id="flat" width="8" height="8" fill="none" stroke="url(#l)"/>)svg"));
    EXPECT_EQ(entity_named(result.project, "round")->shape()->stroke->color, (Color{0, 1, 0, 0.25f}));
    EXPECT_EQ(entity_named(result.project, "flat")->shape()->stroke->color, (Color{0, 0, 1, 1}));
    EXPECT_TRUE(result.report.entries.empty()) << testing::PrintToString(codes_of(result.report));
}

TEST(SvgImportReport, AnImageThatSlicesIsCutToItsBox) {
    const std::string png = base64_encode(image::encode_png(Bytes{255, 0, 0, 255, 255, 0, 0, 255}, {2, 1}).value());
    const SvgImport result = import_text(square_drawing(fmt::format(R"svg(<image x="20" y="20" width="8" height="8"
        preserveAspectRatio="xMidYMid slice" href="data:image/png;base64,{}"/>)svg",
                                                                    png)));
    const Picture picture = render(result.project, 64);
    EXPECT_EQ(picture.alpha_at(24, 24), 255);
    EXPECT_EQ(picture.alpha_at(18, 24), 0);
    EXPECT_EQ(picture.alpha_at(30, 24), 0);
    EXPECT_TRUE(result.report.entries.empty()) << testing::PrintToString(codes_of(result.report));
}

TEST(SvgImportReport, AnUnreadableValueLeavesWhatTheElementInherits) {
    const SvgImport result = import_text(square_drawing(R"svg(<g stroke-linejoin="arcs" stroke="#000"><rect id="shown"
        width="4" height="4" visibility="bogus" stroke-linejoin="pointy"/></g><g visibility="hidden"><rect id="hidden"
        width="4" height="4" visibility="bogus"/></g>)svg"));
    EXPECT_TRUE(entity_named(result.project, "shown")->visible);
    EXPECT_FALSE(entity_named(result.project, "hidden")->visible);
    // The inherited join is still drawn as a mitre, and said so.
    EXPECT_THAT(codes_of(result.report), Contains("svg_line_join_approximated"));
    EXPECT_THAT(codes_of(result.report), Contains("svg_property_invalid"));
}

std::string svg_data_url(std::string_view svg) { return "data:image/svg+xml;base64," + base64_encode(bytes_of(svg)); }

TEST(SvgImportReport, ADrawingEmbeddedAsAnImageBecomesItsOwnLayersCutToTheBox) {
    // A wide drawing met into a square box: centred, with the box's top and bottom left empty.
    const std::string inner = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect id="wide"
        width="40" height="10" fill="#00f"/><script>alert(1)</script></svg>)svg";
    const SvgImport result = import_text(square_drawing(
        fmt::format(R"svg(<image id="i" x="8" y="8" width="40" height="40" href="{}"/>)svg", svg_data_url(inner))));
    ASSERT_TRUE(entity_named(result.project, "wide"));
    const Picture picture = render(result.project, 64);
    EXPECT_EQ(picture.at(28, 28)[2], 255);
    EXPECT_EQ(picture.alpha_at(28, 12), 0);
    // The drawing's own frame cuts what lies past it.
    EXPECT_EQ(picture.alpha_at(50, 28), 0);
    EXPECT_THAT(codes_of(result.report), Contains("svg_image_svg_drawn"));
    // What the embedded drawing's own import says is said too.
    EXPECT_THAT(codes_of(result.report), Contains("svg_script_skipped"));

    // One that gives no size fills the box at its own scale, as an image without a size of its own does.
    const SvgImport unsized = import_text(square_drawing(fmt::format(
        R"svg(<image width="48" height="48" href="{}"/>)svg",
        svg_data_url(R"svg(<svg xmlns="http://www.w3.org/2000/svg"><rect width="50%" height="8" fill="#0f0"/><rect
            x="30" y="30" width="8" height="8" fill="#00f"/></svg>)svg"))));
    const Picture filled = render(unsized.project, 64);
    EXPECT_EQ(filled.at(34, 34)[2], 255);
    EXPECT_EQ(filled.alpha_at(29, 34), 0);
    EXPECT_EQ(filled.at(20, 4)[1], 255) << "a percentage is of the box";
    EXPECT_EQ(filled.alpha_at(28, 4), 0);

    // One of a size no project can be is fitted into the box all the same, which leaves nothing to say of it.
    const SvgImport huge = import_text(square_drawing(fmt::format(
        R"svg(<image width="40" height="40" href="{}"/>)svg",
        svg_data_url(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1e30" height="1e30" viewBox="0 0 2 2"><rect
            width="1" height="1" fill="#00f"/></svg>)svg"))));
    EXPECT_EQ(render(huge.project, 64).at(10, 10)[2], 255);
    EXPECT_THAT(codes_of(huge.report), Not(Contains("svg_size_scaled")));

    // Drawings inside drawings end, however deep they go.
    std::string nested = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)svg";
    for (std::size_t level = 0; level <= max_embedding_depth; ++level)
        nested = fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><image width="8"
            height="8" href="{}"/></svg>)svg",
                             svg_data_url(nested));
    const SvgImport deep = import_text(nested);
    EXPECT_THAT(codes_of(deep.report), Contains("svg_image_svg_skipped"));
}

TEST(SvgImportReport, APercentageInADrawingWithoutAViewBoxIsOfItsSize) {
    const SvgImport result = import_text(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="80">
        <rect id="half" width="50%" height="50%"/><symbol id="s" viewBox="0 0 10 10"><rect id="inside" width="10"
        height="10"/></symbol><use href="#s"/></svg>)svg");
    const auto* half = std::get_if<RectangleGeometry>(&entity_named(result.project, "half")->shape()->geometry);
    ASSERT_TRUE(half);
    EXPECT_FLOAT_EQ(half->size.width, 50);
    EXPECT_FLOAT_EQ(half->size.height, 40);
    // A symbol used without a size fills the drawing, met into its middle.
    const Picture picture = render(result.project, 100);
    EXPECT_EQ(picture.alpha_at(50, 5), 255);
    EXPECT_EQ(picture.alpha_at(5, 40), 0);
}

TEST(SvgImportReport, AMasksColourInterpolationIsInheritedAndMayBeGivenByAStyle) {
    for (const char* defs : {R"svg(<defs color-interpolation="linearRGB">)svg",
                             R"svg(<style>mask { color-interpolation: linearRGB }</style><defs>)svg"}) {
        const SvgImport result = import_painted(square_drawing(fmt::format(
            R"svg({}<mask id="m"><rect width="64" height="64" fill="#808080"/></mask></defs><rect width="64"
            height="64" mask="url(#m)"/>)svg",
            defs)));
        // Half grey as written is a fifth of full light in linear values.
        EXPECT_NEAR(render(result.project, 64).alpha_at(32, 32), 55, 4) << defs;
    }
}

TEST(SvgImportReport, AMaskTypeGivenByAStyleSheetCounts) {
    // Black lets nothing through by its lightness, and everything by its opacity.
    const std::string svg = square_drawing(R"svg(<style>#a { mask-type: alpha }</style><mask id="a"><rect
        width="64" height="64"/></mask><mask id="l"><rect width="64" height="64"/></mask><rect x="8" y="8"
        width="16" height="16" fill="#00f" mask="url(#a)"/><rect x="40" y="8" width="16" height="16" fill="#00f"
        mask="url(#l)"/>)svg");
    for (const SvgImport& result : {import_text(svg), import_painted(svg)}) {
        const Picture picture = render(result.project, 64);
        EXPECT_EQ(picture.alpha_at(16, 16), 255);
        EXPECT_EQ(picture.alpha_at(48, 16), 0);
    }
}

TEST(SvgImportReport, AUsesSizeStandsInForThatOfTheDrawingItShows) {
    const SvgImport result = import_text(square_drawing(R"svg(<defs><svg id="d" viewBox="0 0 10 10" width="8"
        height="8"><rect width="10" height="10"/></svg></defs><use href="#d" x="4" y="4"/><use href="#d" x="30"
        y="4" width="24" height="auto"/>)svg"));
    const Picture picture = render(result.project, 64);
    EXPECT_EQ(picture.alpha_at(10, 10), 255);
    EXPECT_EQ(picture.alpha_at(14, 14), 0);
    // The second keeps the drawing's own height and is as wide as it gives, its content met into the middle.
    EXPECT_EQ(picture.alpha_at(42, 8), 255);
    EXPECT_EQ(picture.alpha_at(32, 8), 0);
    EXPECT_EQ(picture.alpha_at(42, 14), 0);
}

TEST(SvgImportReport, ASymbolTakesItsOwnSizeWhereTheUseGivesNone) {
    const SvgImport result = import_text(square_drawing(R"svg(<symbol id="s" viewBox="0 0 10 10" width="8"
        height="8"><rect width="10" height="10"/></symbol><use href="#s" x="4" y="4"/><use href="#s" x="40" y="4"
        width="16" height="16"/>)svg"));
    const Picture picture = render(result.project, 64);
    EXPECT_EQ(picture.alpha_at(10, 10), 255);
    EXPECT_EQ(picture.alpha_at(14, 14), 0);
    EXPECT_EQ(picture.alpha_at(54, 18), 255);
    EXPECT_EQ(picture.alpha_at(58, 22), 0);
}

TEST(SvgImportReport, AnElementWithoutAnIdIsFoundByItsLine) {
    const SvgImport result = import_text("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\">\n"
                                         "<rect width=\"4\" height=\"tall\"/>\n<rect id=\"r\" width=\"wide\"/>\n"
                                         "</svg>");
    ASSERT_EQ(result.report.entries.size(), 2u);
    EXPECT_FALSE(result.report.entries[0].source_id);
    EXPECT_EQ(result.report.entries[0].message,
              "The value \"tall\" of height could not be read and was left out (the <rect> on line 2)");
    EXPECT_EQ(result.report.entries[1].source_id, "r");
    EXPECT_EQ(result.report.entries[1].message, "The value \"wide\" of width could not be read and was left out");
}

} // namespace
} // namespace corvane::import_svg::test
