#pragma once

#include "corvane_base/word_table.hpp"
#include "corvane_document/scene/scene_operation_error.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What an importer kept, changed or left out of a file, shared by every importer that fills the import report.
namespace corvane::document {

enum class ImportOutcome : std::uint8_t { Native, Approximated, Flattened, Skipped, MissingFont, MissingAsset };
inline constexpr auto import_outcome_words = word_table<ImportOutcome>({
    {ImportOutcome::Native, "native"},
    {ImportOutcome::Approximated, "approximated"},
    {ImportOutcome::Flattened, "flattened"},
    {ImportOutcome::Skipped, "skipped"},
    {ImportOutcome::MissingFont, "missing_font"},
    {ImportOutcome::MissingAsset, "missing_asset"},
});

struct ImportReportEntry {
    std::string outcome;                  ///< A word of `import_outcome_words`.
    std::string code;                     ///< Stable, in snake case, such as "svg_mask_skipped".
    std::optional<std::string> source_id; ///< The element of the source file, when it has one.
    std::string message;
    bool operator==(const ImportReportEntry&) const = default;
};

/// The compatibility report of one import. Natively imported elements are counted; everything else is listed too.
struct ImportReport {
    std::uint64_t generation = 0; ///< Set by the editor when the import is applied.
    std::string source_name;
    std::uint64_t native = 0, approximated = 0, flattened = 0, skipped = 0, missing_font = 0, missing_asset = 0;
    std::vector<ImportReportEntry> entries;

    void count_native(std::uint64_t elements = 1) { native += elements; }
    /// Counts the outcome; every outcome but native is also listed as an entry.
    void note(ImportOutcome outcome, std::string_view code, std::optional<std::string> source_id, std::string message);

    bool operator==(const ImportReport&) const = default;
};

/// What of an imported project the model refused, in words for the import's error: "a fill", "its frame", ….
std::string_view refused_import_part(SceneOperationError::Kind kind);

} // namespace corvane::document
