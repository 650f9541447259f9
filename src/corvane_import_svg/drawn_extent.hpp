#pragma once

#include "corvane_base/geometry/rect.hpp"
#include "corvane_document/project/project.hpp"

#include <optional>

namespace corvane::import_svg {

/// The box around what the project's visible layers draw, with their strokes and within their groups' clips, in
/// the project's own space; none when nothing is drawn. Masks, which only take away, are not measured.
std::optional<Rect> drawn_extent(const document::Project& project);

} // namespace corvane::import_svg
