#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_export/export_events.hpp"
#include "corvane_text_layout/text_layout_context.hpp"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvane::exporting {

/// What a static SVG file of `project` at `time_seconds` cannot carry, hidden entities included.
std::vector<ExportWarning> collect_svg_warnings(const document::Project& project, double time_seconds);

/// Where our own layout sets a text: the box it is drawn in (a side that follows the text comes from the layout, so
/// that a size kept from before an animated content or font size changed it clips nothing the renderer shows), and
/// each laid-out line with its baseline, wrapped lines included.
struct SvgTextLine {
    std::string text;
    float baseline = 0;
};
struct SvgTextLayout {
    document::Size box;
    std::vector<SvgTextLine> lines;
};
using SvgTextLayouts = std::unordered_map<document::EntityID, SvgTextLayout>;
/// Lays out every text entity of `evaluated` as the renderer does.
SvgTextLayouts lay_out_svg_texts(const document::Project& evaluated, text_layout::TextLayoutContext& context);

/// One instant of an evaluated project as an SVG 1.1 document. A text without a layout is set in its display size,
/// one line per line feed from the top of the em box. Never fails: odd values are clamped or written 0.
std::string write_svg_document(const document::Project& evaluated, const SvgTextLayouts& texts = {});

/// Six fraction digits without trailing zeros; non-finite and near-zero values are "0".
std::string format_svg_number(float value);
/// For a double-quoted attribute, without the characters that XML cannot carry (as texts are written).
std::string escape_xml_attribute(std::string_view text);
/// The placement's matrix, per-axis scale included so that flips survive.
std::string svg_transform_matrix(const document::Transform& transform);
std::string svg_path_data(const document::PathGeometry& path);

} // namespace corvane::exporting
