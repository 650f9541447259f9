#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/result.hpp"
#include "corvane_showcase/showcase.hpp"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The table the build embeds: one line a document, "slug TAB poster seconds TAB document JSON", in hub order. A
// compact document holds no line break, so the lines need no escaping.
namespace corvane::showcase {

struct TableEntry {
    std::string_view slug;
    double poster_seconds = 0;
    std::string_view document; ///< The text of a project file.
};

/// Every piece made into a document of one project, each read back as a check. Fails with the slug and the reason
/// of the first piece that a file could not hold, or that does not read back as written.
Result<std::string> write_document_table(std::span<const Piece> pieces);

/// The entries in table order. A line without its three fields is left out; its document is not looked at here.
std::vector<TableEntry> read_document_table(std::string_view table);

} // namespace corvane::showcase
