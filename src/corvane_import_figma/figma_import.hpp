#pragma once

#include "corvane_base/result.hpp"
#include "corvane_base/uuid.hpp"
#include "corvane_document/import/import_report.hpp"
#include "corvane_document/project/project.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Figma bundles as new projects: a versioned envelope around the REST node JSON of one page or frame, with its
// images and fonts inside (docs/figma-bundle.md). Every size, count and depth read from a bundle is bounded, and
// whatever the document cannot express is listed in the report.
namespace corvane::import_figma {

inline constexpr std::uint64_t max_bundle_bytes = std::uint64_t{96} << 20;
/// The one envelope version this build reads.
inline constexpr std::uint64_t bundle_version = 1;
/// Nodes nested in nodes below the root.
inline constexpr std::size_t max_node_depth = 48;
/// Nodes converted from one bundle, and the layers and groups made from them.
inline constexpr std::size_t max_nodes = 100'000;
inline constexpr std::size_t max_images = 1024;
inline constexpr std::size_t max_fonts = 64;
/// Fills, strokes or effects read from one node.
inline constexpr std::size_t max_paints = 64;
inline constexpr std::size_t max_text_bytes = std::size_t{1} << 20;

struct FigmaImportOptions {
    IdSource* ids = nullptr; ///< A system-seeded source when null.
    /// Installed font families; a text whose family is neither installed nor in the bundle misses its font.
    std::vector<std::string> font_families;
};

struct FigmaImport {
    document::Project project;
    document::ImportReport report;
};

/// `source_name` names the report, and the project when the bundle gives no name.
Result<FigmaImport> convert_figma_bundle(std::string_view text, std::string_view source_name,
                                         const FigmaImportOptions& options);

/// At most `max_bundle_bytes` of UTF-8 JSON.
Result<FigmaImport> import_figma_bundle_file(const std::filesystem::path& path, const FigmaImportOptions& options);

} // namespace corvane::import_figma
