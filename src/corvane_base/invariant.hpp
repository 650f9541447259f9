#pragma once

#include <source_location>
#include <string_view>

namespace corvane {

/// Stops the program, stating the invariant that no longer holds. Ordinary input must never get here.
[[noreturn]] void broken_invariant(std::string_view statement,
                                   std::source_location where = std::source_location::current());

/// Checked in every build.
inline void invariant(bool holds, std::string_view statement,
                      std::source_location where = std::source_location::current()) {
    if (!holds) broken_invariant(statement, where);
}

/// Writes "<what> failed: <error>" to standard error, for background duties that the program outlives.
void report_failure(std::string_view what, std::string_view error);

} // namespace corvane
