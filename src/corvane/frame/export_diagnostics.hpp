#pragma once

#include <optional>
#include <string_view>

namespace corvane::shell {

/// Whether a failed export was in fact cancelled, or else the diagnostic code of its error, told by the start of the
/// error's display text.
struct ExportFailureKind {
    bool cancelled = false;
    std::string_view code;

    bool operator==(const ExportFailureKind&) const = default;
};

/// Errors the table does not know are "export_failed".
ExportFailureKind classify_export_failure(std::string_view display_text);

} // namespace corvane::shell
