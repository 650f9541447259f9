#pragma once

#include "corvane_base/base64.hpp"
#include "corvane_base/embedded_files.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_import_figma/figma_import.hpp"
#include "support/project_lookup.hpp"

#include <gmock/gmock.h>

#include <string>

namespace corvane::import_figma::test {

/// A 4 × 2 picture, red on its left half and blue on its right, as a PNG in Base64.
inline std::string split_picture_base64() {
    Bytes pixels;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool left = x < 2;
            pixels.insert(pixels.end(), {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255), 255});
        }
    return base64_encode(image::encode_png(pixels, {4, 2}).value());
}

inline std::string replaced(std::string text, std::string_view mark, std::string_view by) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

/// A poster frame written as the exporting plugin writes it: REST node JSON with its image and font inside.
inline std::string poster_bundle() {
    std::string text = R"({
  "format": "lumenfold-figma",
  "version": 1,
  "name": "Poster",
  "root": {
    "id": "1:2", "name": "Poster", "type": "FRAME", "clipsContent": true,
    "relativeTransform": [[1, 0, 500], [0, 1, 300]], "size": {"x": 400, "y": 300},
    "fills": [{"type": "SOLID", "color": {"r": 1, "g": 1, "b": 1, "a": 1}}],
    "children": [
      {"id": "1:3", "name": "Card", "type": "RECTANGLE", "cornerRadius": 12,
       "relativeTransform": [[1, 0, 20], [0, 1, 20]], "size": {"x": 160, "y": 100},
       "fills": [{"type": "GRADIENT_LINEAR",
                  "gradientHandlePositions": [{"x": 0, "y": 0.5}, {"x": 1, "y": 0.5}, {"x": 0, "y": 1}],
                  "gradientStops": [{"color": {"r": 1, "g": 0, "b": 0, "a": 1}, "position": 0},
                                    {"color": {"r": 0, "g": 0, "b": 1, "a": 1}, "position": 1}]}],
       "strokes": [{"type": "SOLID", "color": {"r": 0, "g": 0, "b": 0, "a": 1}}],
       "strokeWeight": 4, "strokeAlign": "INSIDE", "strokeDashes": [6, 3],
       "effects": [{"type": "DROP_SHADOW", "visible": true, "color": {"r": 0, "g": 0, "b": 0, "a": 0.5},
                    "offset": {"x": 4, "y": 6}, "radius": 8, "spread": 0},
                   {"type": "INNER_SHADOW", "color": {"r": 0, "g": 0, "b": 0, "a": 1},
                    "offset": {"x": 0, "y": 1}, "radius": 2}]},
      {"id": "1:4", "name": "Sun", "type": "ELLIPSE",
       "relativeTransform": [[1, 0, 220], [0, 1, 20]], "size": {"x": 80, "y": 80},
       "fills": [{"type": "GRADIENT_RADIAL",
                  "gradientHandlePositions": [{"x": 0.5, "y": 0.5}, {"x": 1, "y": 0.5}, {"x": 0.5, "y": 1}],
                  "gradientStops": [{"color": {"r": 1, "g": 0.9, "b": 0, "a": 1}, "position": 0},
                                    {"color": {"r": 1, "g": 0.5, "b": 0, "a": 1}, "position": 1}]}],
       "effects": [{"type": "LAYER_BLUR", "radius": 2}]},
      {"id": "1:5", "name": "Rule", "type": "LINE",
       "relativeTransform": [[1, 0, 20], [0, 1, 140]], "size": {"x": 360, "y": 0},
       "strokes": [{"type": "SOLID", "color": {"r": 0.2, "g": 0.2, "b": 0.2, "a": 1}}],
       "strokeWeight": 2, "strokeCap": "ROUND"},
      {"id": "1:6", "name": "Badge", "type": "STAR", "pointCount": 6, "innerRadius": 0.5,
       "relativeTransform": [[1, 0, 320], [0, 1, 20]], "size": {"x": 60, "y": 60},
       "fills": [{"type": "SOLID", "color": {"r": 0, "g": 0.6, "b": 0.3, "a": 1}, "opacity": 0.5}]},
      {"id": "1:7", "name": "Arrow", "type": "VECTOR",
       "relativeTransform": [[1, 0, 20], [0, 1, 160]], "size": {"x": 60, "y": 40},
       "fills": [{"type": "SOLID", "color": {"r": 0.1, "g": 0.1, "b": 0.6, "a": 1}}],
       "fillGeometry": [{"path": "M0 0L60 20L0 40L15 20Z", "windingRule": "NONZERO"}]},
      {"id": "1:8", "name": "Title", "type": "TEXT", "characters": "Hello poster",
       "relativeTransform": [[1, 0, 100], [0, 1, 160]], "size": {"x": 200, "y": 30},
       "style": {"fontFamily": "Roboto", "fontWeight": 700, "fontSize": 24, "lineHeightPx": 28,
                 "letterSpacing": 0.5, "textAlignHorizontal": "CENTER", "textAutoResize": "HEIGHT"},
       "fills": [{"type": "SOLID", "color": {"r": 0.1, "g": 0.1, "b": 0.1, "a": 1}}]},
      {"id": "1:9", "name": "Caption", "type": "TEXT", "characters": "Set in a font that is absent",
       "relativeTransform": [[1, 0, 100], [0, 1, 195]], "size": {"x": 200, "y": 20},
       "style": {"fontFamily": "Nowhere Sans", "fontSize": 12},
       "fills": [{"type": "SOLID", "color": {"r": 0.3, "g": 0.3, "b": 0.3, "a": 1}}]},
      {"id": "1:10", "name": "Window", "type": "FRAME", "clipsContent": true,
       "relativeTransform": [[1, 0, 20], [0, 1, 220]], "size": {"x": 100, "y": 60},
       "fills": [],
       "children": [
         {"id": "1:11", "name": "Photo", "type": "RECTANGLE",
          "relativeTransform": [[1, 0, -20], [0, 1, 0]], "size": {"x": 140, "y": 60},
          "fills": [{"type": "IMAGE", "imageRef": "picture", "scaleMode": "FILL"}]}
       ]},
      {"id": "1:12", "name": "Hidden", "type": "RECTANGLE", "visible": false,
       "relativeTransform": [[1, 0, 0], [0, 1, 0]], "size": {"x": 10, "y": 10},
       "fills": [{"type": "SOLID", "color": {"r": 0, "g": 0, "b": 0, "a": 1}}]}
    ]
  },
  "images": {"picture": "%PICTURE%"},
  "fonts": [{"family": "Roboto", "data": "%FONT%"}]
})";
    text = replaced(std::move(text), "%PICTURE%", split_picture_base64());
    return replaced(std::move(text), "%FONT%", base64_encode(embedded_text_font()));
}

/// A bundle whose root is `node`, with nothing else inside.
inline std::string bundle_of(std::string_view node) {
    return std::string(R"({"format": "lumenfold-figma", "version": 1, "root": )") + std::string(node) + "}";
}

inline FigmaImport import_text(std::string_view text, std::vector<std::string> fonts = {}) {
    IdSource ids(11);
    auto imported = convert_figma_bundle(text, "poster.lumenfold-figma", {.ids = &ids, .font_families = fonts});
    EXPECT_TRUE(imported) << (imported ? "" : imported.error());
    return imported ? std::move(*imported) : FigmaImport{};
}

inline std::string import_error(std::string_view text) {
    IdSource ids(11);
    const auto imported = convert_figma_bundle(text, "poster.lumenfold-figma", {.ids = &ids});
    EXPECT_FALSE(imported);
    return imported ? std::string() : imported.error();
}

using corvane::test::codes_of;
using corvane::test::entity_named;
using corvane::test::group_named;

} // namespace corvane::import_figma::test
