#include "corvane_base/base64.hpp"
#include "corvane_image/png_encoder.hpp"
#include "import_fixture.hpp"

#include <fmt/format.h>

namespace corvane::import_svg::test {
namespace {

using namespace document;
using testing::AnyOf;
using testing::Contains;
using testing::IsEmpty;
using testing::Not;

/// A pale-to-dark image of 4 × 4 pixels, as a data reference.
std::string shaded_image() {
    Bytes pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const auto level = static_cast<std::uint8_t>(255 - 60 * x);
            pixels.insert(pixels.end(), {level, level, level, 255});
        }
    return "data:image/png;base64," + base64_encode(image::encode_png(pixels, {4, 4}).value());
}

// Each can only be drawn exactly as a picture: what layers, group masks and entity blending cannot hold. Where a
// layer blends with what lies behind it, the backdrop covers the canvas: the outside judge mixes channels over
// nothing as if over black.
const JudgedDrawing picture_cases[] = {
    {"gradient_mask", R"svg(<linearGradient id="g"><stop offset="0" stop-color="#fff"/><stop offset="1"
        stop-color="#000"/></linearGradient><mask id="m"><rect x="4" y="4" width="56" height="56" fill="url(#g)"/>
        </mask><rect id="target" width="64" height="64" fill="#080" mask="url(#m)"/>)svg"},
    {"alpha_mask", R"svg(<linearGradient id="g"><stop offset="0" stop-color="#000" stop-opacity="0"/><stop offset="1"
        stop-color="#000"/></linearGradient><mask id="m" mask-type="alpha"><rect width="64" height="64"
        fill="url(#g)"/></mask><g id="target" mask="url(#m)"><rect width="64" height="64" fill="#00f"/></g>)svg"},
    {"masked_mask", R"svg(<mask id="inner"><rect x="16" y="16" width="32" height="32" fill="#888"/></mask>
        <mask id="m" mask="url(#inner)" maskUnits="userSpaceOnUse"><rect width="64" height="64" fill="#fff"/></mask>
        <rect id="target" x="8" y="8" width="48" height="48" fill="#080" mask="url(#m)"/>)svg"},
    {"mask_child_masked", R"svg(<mask id="inner"><rect width="32" height="64" fill="#fff"/></mask>
        <mask id="m"><circle cx="32" cy="32" r="24" fill="#fff" mask="url(#inner)"/></mask>
        <rect id="target" width="64" height="64" fill="#080" mask="url(#m)"/>)svg"},
    {"mask_region", R"svg(<mask id="m" width="0.5"><rect width="64" height="64" fill="#fff"/></mask>
        <g id="target" mask="url(#m)"><rect x="8" y="8" width="48" height="48"
        fill="#080"/></g>)svg"},
    {"group_opacity_overlap", R"svg(<g id="target" opacity="0.5"><circle cx="24" cy="32" r="18" fill="#f00"/>
        <circle cx="40" cy="32" r="18" fill="#00f"/></g>)svg"},
    {"isolated_blending", R"svg(<rect width="40" height="40" fill="#080"/><g id="target" style="isolation:isolate">
        <rect x="16" y="16" width="40" height="40" fill="#fc0" style="mix-blend-mode:multiply"/></g>)svg"},
    {"blended_group", R"svg(<rect width="40" height="40" fill="#08f"/><g id="target" style="mix-blend-mode:screen">
        <rect x="16" y="16" width="40" height="40" fill="#f00"/><rect x="24" y="24" width="30" height="30"
        fill="#0a0"/></g>)svg"},
    {"hue", R"svg(<rect width="64" height="64" fill="#ccb"/><rect width="40" height="40" fill="#2a6"/>
        <rect x="8" y="8" width="20" height="20" fill="#fd4"/><rect id="target" x="16" y="16" width="44"
        height="44" fill="#c3f" opacity="0.8" style="mix-blend-mode:hue"/>)svg"},
    {"luminosity_group", R"svg(<rect width="64" height="64" fill="#a74"/><rect width="40" height="40" fill="#26c"/>
        <g id="target" style="mix-blend-mode:luminosity"><rect x="16" y="16" width="40" height="40" fill="#eee"/>
        <circle cx="40" cy="40" r="12" fill="#333"/></g>)svg"},
    {"saturation_and_color", R"svg(<rect width="64" height="32" fill="#c84"/><rect width="64" height="32" y="32"
        fill="#48c"/><rect id="target" x="8" y="8" width="24" height="48" fill="#888"
        style="mix-blend-mode:saturation"/><rect x="36" y="8" width="20" height="48" fill="#0f0"
        style="mix-blend-mode:color"/>)svg"},
};

TEST(SvgImportPictures, DrawWhatLayersCannotHoldAsTheOutsideJudgeDoes) {
    if (!has_rsvg()) GTEST_SKIP() << "rsvg-convert is not installed";
    const corvane::test::ScratchFolder folder;
    for (const JudgedDrawing& fixture : picture_cases) {
        std::string body = fixture.body;
        const std::string svg = square_drawing(body);
        const SvgImport result = import_painted(svg);
        const auto difference = judged_difference(folder, fixture.name, svg, result.project, "import_svg_picture_");
        ASSERT_TRUE(difference);
        EXPECT_LT(*difference, 0.03) << fixture.name;
        EXPECT_THAT(codes_of(result.report), AnyOf(Contains("svg_picture"), Contains("svg_blend_picture")))
            << fixture.name;
        // The picture stands where the element stood, under its name.
        const Entity* picture = entity_named(result.project, "target");
        ASSERT_TRUE(picture && picture->image()) << fixture.name;
    }
}

TEST(SvgImportPictures, AClipPathsShapesAreCutByTheirOwnClipPaths) {
    const SvgImport result = import_painted(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <clipPath id="inner"><circle cx="32" cy="32" r="20"/></clipPath>
        <clipPath id="c"><rect x="20" width="44" height="64" clip-path="url(#inner)"/></clipPath>
        <rect id="target" width="64" height="64" fill="#080" clip-path="url(#c)"/></svg>)svg");
    const Picture picture = render(result.project, 64);
    EXPECT_GT(picture.alpha_at(40, 32), 240); // in the rectangle and the circle
    EXPECT_EQ(picture.alpha_at(16, 32), 0);   // in the circle only
    EXPECT_EQ(picture.alpha_at(60, 4), 0);    // in the rectangle only
}

TEST(SvgImportPictures, TextInAClipPathCutsByItsGlyphs) {
    const SvgImport result = import_painted(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <clipPath id="c"><text x="4" y="44" font-size="40" font-family="DejaVu Sans">Ab</text></clipPath>
        <rect id="target" width="64" height="64" fill="#080" clip-path="url(#c)"/></svg>)svg");
    ASSERT_TRUE(entity_named(result.project, "target")->image());
    const Picture picture = render(result.project, 64);
    int covered = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) covered += picture.alpha_at(x, y) > 128;
    // The glyphs cover a part of their line and nothing above the capitals.
    EXPECT_GT(covered, 64 * 64 / 10);
    EXPECT_LT(covered, 64 * 64 / 3);
    for (int x = 0; x < 64; ++x) EXPECT_EQ(picture.alpha_at(x, 4), 0);
}

TEST(SvgImportPictures, AMaskOverAnImageReadsTheImagesLightness) {
    const std::string svg = fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <mask id="m"><image width="64" height="64" preserveAspectRatio="none" href="{}"/></mask>
        <rect id="target" width="64" height="64" fill="#000" mask="url(#m)"/></svg>)svg",
                                        shaded_image());
    const Picture picture = render(import_painted(svg).project, 64);
    EXPECT_GT(picture.alpha_at(4, 32), 240);
    EXPECT_NEAR(picture.alpha_at(60, 32), 75, 12);
    // Without a painter the mask is approximated, and the report says so.
    EXPECT_THAT(codes_of(import_text(svg).report), Contains("svg_mask_approximated"));
}

TEST(SvgImportPictures, AMaskInLinearRgbReadsTheLightnessOfLinearValues) {
    const SvgImport result = import_painted(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <mask id="m" color-interpolation="linearRGB"><rect width="64" height="64" fill="#808080"/></mask>
        <rect id="target" width="64" height="64" mask="url(#m)"/></svg>)svg");
    // Half grey as written is a fifth of full light in linear values.
    EXPECT_NEAR(render(result.project, 64).alpha_at(32, 32), 55, 4);
}

TEST(SvgImportPictures, APictureOfAHugeCanvasKeepsToWhatARendererDraws) {
    const SvgImport result = import_painted(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="16384" height="100">
        <linearGradient id="g"><stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#888"/>
        </linearGradient><mask id="m"><rect width="16384" height="100" fill="url(#g)"/></mask>
        <rect id="target" width="16384" height="100" mask="url(#m)"/></svg>)svg");
    const Entity* picture = entity_named(result.project, "target");
    ASSERT_TRUE(picture && picture->image());
    EXPECT_LE(picture->image()->intrinsic_size.width, 4096);
    EXPECT_NEAR(picture->image()->display_size.width * picture->transform.scale, result.project.frame.width(), 10);
}

TEST(SvgImportPictures, AChannelMixingBlendInsideAnIsolatedGroupIsReportedAsNotBlended) {
    // The group keeps its blending inside, where what lies behind is only its own first layer.
    const SvgImport result = import_painted(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <rect width="64" height="64" fill="#c33"/><g id="g" style="isolation:isolate"><rect width="40" height="40"
        fill="#3c3"/><rect id="h" x="20" y="20" width="40" height="40" fill="#33c" style="mix-blend-mode:hue"/>
        </g></svg>)svg");
    EXPECT_THAT(codes_of(result.report), Contains("svg_blend_mode_unsupported"));
    EXPECT_TRUE(entity_named(result.project, "g")->image());
}

TEST(SvgImportPictures, WhatLayersHoldExactlyStaysEditable) {
    const SvgImport result = import_painted(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <mask id="m"><rect width="32" height="64" fill="#fff"/></mask>
        <g id="apart" opacity="0.5"><rect width="20" height="20"/><rect x="30" width="20" height="20"/></g>
        <g id="masked" mask="url(#m)"><rect width="64" height="64"/></g>
        <rect id="attribute" width="10" height="10" mix-blend-mode="multiply"/></svg>)svg");
    EXPECT_EQ(group_named(result.project, "apart")->children.size(), 2u);
    EXPECT_EQ(group_named(result.project, "masked")->masks.size(), 1u);
    // Blending is a style property only; as an attribute it means nothing.
    EXPECT_EQ(entity_named(result.project, "attribute")->blend_mode, BlendMode::Normal);
    EXPECT_THAT(result.report.entries, IsEmpty());
}

TEST(SvgImportPictures, AMaskThatRefersToItselfLeavesThatReferenceOutAndSaysSo) {
    const SvgImport result = import_painted(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <linearGradient id="g"><stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#000"/>
        </linearGradient><mask id="m"><rect width="64" height="64" fill="url(#g)" mask="url(#m)"/></mask>
        <rect id="target" width="64" height="64" mask="url(#m)"/></svg>)svg");
    EXPECT_THAT(codes_of(result.report), Contains("svg_reference_recursive"));
    // The mask's content is drawn unmasked: the lighter left lets more through.
    const Picture picture = render(result.project, 64);
    EXPECT_GT(picture.alpha_at(4, 32), 200);
    EXPECT_LT(picture.alpha_at(60, 32), 40);
}

TEST(SvgImportPictures, MasksThatMaskEachOtherLeaveTheirChainOut) {
    const SvgImport result = import_painted(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <mask id="a" mask="url(#b)"><rect width="32" height="64" fill="#fff"/></mask>
        <mask id="b" mask="url(#a)"><rect width="64" height="32" fill="#fff"/></mask>
        <rect id="target" width="64" height="64" mask="url(#b)"/></svg>)svg");
    EXPECT_THAT(codes_of(result.report), Contains("svg_reference_recursive"));
    // Only the mask the layer names applies: the top half, whole.
    const Picture picture = render(result.project, 64);
    EXPECT_GT(picture.alpha_at(48, 16), 240);
    EXPECT_EQ(picture.alpha_at(16, 48), 0);
}

} // namespace
} // namespace corvane::import_svg::test
