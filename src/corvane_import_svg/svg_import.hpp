#pragma once

#include "corvane_base/result.hpp"
#include "corvane_base/uuid.hpp"
#include "corvane_document/import/import_report.hpp"
#include "corvane_document/project/project.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::text_layout {
struct TextLayoutContext;
}

// SVG drawings as new projects whose shapes and text stay editable. Nothing outside the file is ever read, and every
// element the document cannot express is listed in the report.
namespace corvane::import_svg {

inline constexpr std::uint64_t max_svg_file_bytes = std::uint64_t{128} << 20;
/// Elements nested in elements, counting what `use` references bring in.
inline constexpr std::size_t max_svg_depth = 256;
/// `use` references inside what `use` references brought in.
inline constexpr std::size_t max_use_depth = 32;
/// Layers and groups made from one file, `use` copies included.
inline constexpr std::size_t max_svg_nodes = 100'000;
/// The sides a project's frame may have; a drawing beyond them is scaled within them.
inline constexpr double min_frame_side = document::min_project_side, max_frame_side = document::max_project_side;
/// Drawings embedded as images inside drawings embedded as images.
inline constexpr std::size_t max_embedding_depth = 4;

/// Straight-alpha RGBA8 rows of a project's whole frame drawn at `width` × `height`; none when it cannot be drawn.
using ProjectPainter =
    std::function<std::optional<Bytes>(const document::Project&, std::uint32_t width, std::uint32_t height)>;

struct SvgImportOptions {
    IdSource* ids = nullptr; ///< A system-seeded source when null.
    /// Installed font families; a text whose families are all absent is reported as missing its font.
    std::vector<std::string> font_families;
    /// Measures text so that it sits where the drawing puts it; a context of its own when null.
    text_layout::TextLayoutContext* text = nullptr;
    /// Draws what layers cannot hold (a mask of any content, a clip the document cannot cut, a group's opacity
    /// over overlapping layers, blending kept inside a group) into a picture, which the report lists as flattened.
    /// Without one those are approximated.
    ProjectPainter painter;
    /// How many drawings embedded as images this one lies inside.
    std::size_t embedding_depth = 0;
    /// For a drawing embedded as an image, the box it fills: its size along a side that it gives neither by a length
    /// nor by a view box, as an image without a size of its own takes its box's.
    std::optional<document::Size> viewport;
};

/// The size of a drawing that gives none and is not embedded in a box, as CSS assumes for a replaced element.
inline constexpr double assumed_drawing_width = 300, assumed_drawing_height = 150;

struct SvgImport {
    document::Project project;
    document::ImportReport report;
};

/// `source_name` names the project and the report.
Result<SvgImport> convert_svg(std::string_view text, std::string_view source_name, const SvgImportOptions& options);

/// At most 128 MiB of UTF-8 text. The project is named after the file's stem, or "Imported SVG".
Result<SvgImport> import_svg_file(const std::filesystem::path& path, const SvgImportOptions& options);

} // namespace corvane::import_svg
