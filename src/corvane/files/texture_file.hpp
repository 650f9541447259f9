#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/media/texture_asset.hpp"

#include <filesystem>

namespace corvane::shell {

/// An image file for a material slot, or with `environment` a Radiance HDR environment whatever its name. The
/// format comes from the extension; the pixels are decoded only when the texture is drawn. No more than the document
/// limit is ever read.
Result<document::WireTexture> load_texture_file(const std::filesystem::path& path, bool environment);

} // namespace corvane::shell
