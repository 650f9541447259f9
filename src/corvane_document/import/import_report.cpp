#include "corvane_document/import/import_report.hpp"

namespace corvane::document {
namespace {

std::uint64_t& counter(ImportReport& report, ImportOutcome outcome) {
    switch (outcome) {
    case ImportOutcome::Native: return report.native;
    case ImportOutcome::Approximated: return report.approximated;
    case ImportOutcome::Flattened: return report.flattened;
    case ImportOutcome::Skipped: return report.skipped;
    case ImportOutcome::MissingFont: return report.missing_font;
    case ImportOutcome::MissingAsset: return report.missing_asset;
    }
    broken_invariant("every import outcome has a count");
}

} // namespace

void ImportReport::note(ImportOutcome outcome, std::string_view code, std::optional<std::string> source_id,
                        std::string message) {
    ++counter(*this, outcome);
    if (outcome == ImportOutcome::Native) return;
    entries.push_back(
        {std::string(import_outcome_words.text(outcome)), std::string(code), std::move(source_id), std::move(message)});
}

std::string_view refused_import_part(SceneOperationError::Kind kind) {
    using Kind = SceneOperationError::Kind;
    switch (kind) {
    case Kind::InvalidProjectFrame: return "its frame";
    case Kind::InvalidPaint: return "a fill";
    case Kind::InvalidStroke: return "a stroke";
    case Kind::InvalidText: return "a text";
    case Kind::InvalidGroupClip: return "a clip";
    case Kind::InvalidGroupMasks: return "a mask";
    case Kind::InvalidGeometry: return "a shape, size or transform";
    default: return "its content";
    }
}

} // namespace corvane::document
