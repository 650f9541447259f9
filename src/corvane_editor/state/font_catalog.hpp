#pragma once

#include "corvane_document/types/text.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::editor {

struct FontCatalogEntry {
    std::string id;
    std::string family;
    std::string category;
    std::string subset;
    std::vector<std::uint16_t> weights;
    std::vector<document::FontStyle> styles;
};

/// The web-font catalogue as the panels show it.
struct FontCatalog {
    /// Empty before the first request, so that opening the font library fetches the catalogue; then "loading",
    /// "ready" or "failed".
    std::string status;
    std::string message;        ///< Shown under the catalogue; empty when there is nothing to say.
    std::string downloading_id; ///< The catalogue font being downloaded; empty when none is.
    std::vector<FontCatalogEntry> fonts;
};

} // namespace corvane::editor
