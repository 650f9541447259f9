#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_export/export_events.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace corvane::exporting {

/// What a static SVG file of `project` cannot carry, hidden entities included.
std::vector<ExportWarning> collect_svg_warnings(const document::Project& project);

/// One instant of an evaluated project as an SVG 1.1 document. Never fails: odd values are clamped or written 0.
std::string write_svg_document(const document::Project& evaluated);

/// Six fraction digits without trailing zeros; non-finite and near-zero values are "0".
std::string format_svg_number(float value);
std::string escape_xml_attribute(std::string_view text);
/// The placement's matrix, per-axis scale included so that flips survive.
std::string svg_transform_matrix(const document::Transform& transform);
std::string svg_path_data(const document::PathGeometry& path);

} // namespace corvane::exporting
