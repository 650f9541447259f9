#include "corvane_showcase/showcase.hpp"

#include "corvane_base/fnv.hpp"
#include "corvane_showcase/families.hpp"

#include <algorithm>
#include <string>

namespace corvane::showcase {

std::vector<Piece> showcase_pieces() {
    std::vector<Piece> pieces;
#define CORVANE_SHOWCASE_APPEND_FAMILY(name) std::ranges::copy(families::name(), std::back_inserter(pieces));
    CORVANE_SHOWCASE_FAMILIES(CORVANE_SHOWCASE_APPEND_FAMILY)
#undef CORVANE_SHOWCASE_APPEND_FAMILY
    std::ranges::stable_sort(pieces, {}, &Piece::rank);
    return pieces;
}

document::Project build_piece(const Piece& piece) {
    // Seeded by the slug, so that the build writes the same documents every time.
    IdSource ids(fnv1a(piece.slug));
    templates::ProjectBuilder project(std::string(piece.name), piece.canvas, ids);
    project.duration(piece.duration_seconds);
    piece.compose(project);
    return std::move(project).build();
}

} // namespace corvane::showcase
