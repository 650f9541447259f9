#include "corvane_base/invariant.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>

namespace corvane {

void broken_invariant(std::string_view statement, std::source_location where) {
    std::fputs(fmt::format("broken invariant: {} ({}:{})\n", statement, where.file_name(), where.line()).c_str(),
               stderr);
    std::abort();
}

void report_failure(std::string_view what, std::string_view error) {
    // Unlike fmt::print, fputs does not throw when standard error is closed.
    std::fputs(fmt::format("{} failed: {}\n", what, error).c_str(), stderr);
}

} // namespace corvane
