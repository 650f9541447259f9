#pragma once

#include "corvane_document/project/project.hpp"

namespace corvane::document {

/// Gives the image entity a new picture in the box its old one was shown in, as the entity form does, and carries the
/// same fit into the entity's animation: the keys of its width and height take the box's change on each side, so that
/// the picture keeps its shape as it plays, and the keys that set its position take the same inset, so that it stays
/// centred. Nothing happens when the project holds no such image entity.
void show_picture_in_box(Project& project, EntityID entity, SharedBytes bytes, ImageFormat format, Size intrinsic);

} // namespace corvane::document
