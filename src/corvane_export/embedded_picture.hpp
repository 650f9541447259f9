#pragma once

#include "corvane_document/types/entity.hpp"

#include <string>

namespace corvane::exporting {

/// An image layer's picture as a data URI that every reader shows as the canvas does. A photo stored turned, as its
/// camera's orientation tag says, goes upright as PNG, since many readers of SVG and Lottie files ignore the tag.
std::string picture_data_uri(const document::ImageEntity& image);

} // namespace corvane::exporting
