#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_templates/project_builder.hpp"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The built-in showcase documents: short pieces that the hub offers to start from.
//
// A family is one source file of pieces that share a subject (titles, lower thirds, charts, ...). It defines one
// function, `std::span<const Piece> NAME()` in `corvane::showcase::families`, that lists its pieces, and is
// registered by one line `family(NAME)` in families.hpp. Nothing else names it.
//
// At build time `corvane_showcase_writer` makes every piece into a document of the project file format and writes
// them, in hub order, into one table that the program embeds (embedded_documents.hpp). The program decodes them
// through the document reader on a thread of its own (showcase_loader.hpp), so the hub's first frame never waits.
namespace corvane::showcase {

/// Where a piece stands in the hub: every `Lead` piece comes before every `Catalogue` piece; within one rank the
/// families' order, then each family's own order, holds.
enum class Rank : std::uint8_t { Lead, Catalogue };

struct Piece {
    std::string_view slug; ///< Lower-case words joined by hyphens; the file is the slug plus ".lumenfold".
    std::string_view name; ///< The project's name, shown on the hub's tile.
    document::Size canvas;
    double duration_seconds = 5;
    /// A moment that shows what the piece is about: the hub tile's still frame.
    double poster_seconds = 0;
    Rank rank = Rank::Catalogue;
    /// Adds the layers and clips to a builder that already has the name, the canvas and the duration.
    void (*compose)(templates::ProjectBuilder& project) = nullptr;
};

/// Every piece, in the order the hub shows them.
std::vector<Piece> showcase_pieces();

/// The piece as a project. The same piece always gives the same project, ids included.
document::Project build_piece(const Piece& piece);

} // namespace corvane::showcase
