#include "corvane_document/import/import_report.hpp"

namespace corvane::document {
namespace {

template <class Report>
auto& counter(Report& report, ImportOutcome outcome) {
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

std::uint64_t ImportReport::count(ImportOutcome outcome) const { return counter(*this, outcome); }

} // namespace corvane::document
