#include "corvane_showcase/showcase.hpp"

#include "corvane_base/fnv.hpp"
#include "corvane_showcase/families.hpp"

#include <algorithm>
#include <string>
#include <variant>

namespace corvane::showcase {

std::vector<Piece> showcase_pieces() {
    std::vector<Piece> pieces;
#define CORVANE_SHOWCASE_APPEND_FAMILY(name) std::ranges::copy(families::name(), std::back_inserter(pieces));
    CORVANE_SHOWCASE_FAMILIES(CORVANE_SHOWCASE_APPEND_FAMILY)
#undef CORVANE_SHOWCASE_APPEND_FAMILY
    std::ranges::stable_sort(pieces, {}, &Piece::rank);
    return pieces;
}

namespace {

/// A clip that repeats for as long as it lasts ends with the piece, so that the piece's ruler shows what plays and
/// its duration handle stands at its end; its cycles keep their period, so it plays as before.
void end_loops_with_the_piece(document::Project& project) {
    const double end = project.timeline->settings.duration_seconds;
    for (auto& [id, clip] : project.timeline.edit().clips) {
        const bool loops = std::holds_alternative<document::RepeatInfinite>(clip.repeat.count);
        if (loops && clip.start_seconds < end && clip.start_seconds + clip.duration_seconds > end)
            clip.duration_seconds = end - clip.start_seconds;
    }
}

} // namespace

document::Project build_piece(const Piece& piece) {
    // Seeded by the slug, so that the build writes the same documents every time.
    IdSource ids(fnv1a(piece.slug));
    templates::ProjectBuilder project(std::string(piece.name), piece.canvas, ids);
    project.duration(piece.duration_seconds);
    piece.compose(project);
    document::Project built = std::move(project).build();
    end_loops_with_the_piece(built);
    return built;
}

} // namespace corvane::showcase
