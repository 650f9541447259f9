#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::editor {

/// How the importer carried one element of a drawing over.
enum class ImportOutcome : std::uint8_t { Native, Approximated, Flattened, Skipped, MissingFont, MissingAsset };

struct ImportReportEntry {
    ImportOutcome outcome = ImportOutcome::Native;
    std::string element; ///< What the source called it.
    std::string message;
    bool operator==(const ImportReportEntry&) const = default;
};

struct ImportCounts {
    std::uint32_t native = 0;
    std::uint32_t approximated = 0;
    std::uint32_t flattened = 0;
    std::uint32_t skipped = 0;
    std::uint32_t missing_font = 0;
    std::uint32_t missing_asset = 0;
    bool operator==(const ImportCounts&) const = default;
};

/// What the last drawing import kept, approximated, flattened or skipped.
struct ImportReport {
    std::string source_name;
    std::vector<ImportReportEntry> entries;
    ImportCounts counts;
    std::uint64_t generation = 0; ///< Changes with every import, so that a panel can tell a new report.
    bool operator==(const ImportReport&) const = default;
};

} // namespace corvane::editor
