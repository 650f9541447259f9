#pragma once

#include "corvane_document/types/entity.hpp"
#include "corvane_image/image.hpp"

#include <optional>

#include <string>

namespace corvane::exporting {

/// An image layer's picture as a data URI that every reader shows as the canvas does. A photo stored turned, as its
/// camera's orientation tag says, goes upright as PNG, since many readers of SVG and Lottie files ignore the tag.
std::string picture_data_uri(const document::ImageEntity& image);

/// The size in pixels of the picture that `picture_data_uri` embeds, upright; none when its header cannot be read.
std::optional<image::ImageSize> embedded_picture_size(const document::ImageEntity& image);

} // namespace corvane::exporting
