#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/media/font_asset.hpp"
#include "corvane_document/types/entity.hpp"
#include "corvane_json/value.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The images and fonts a bundle carries in Base64. Each is decoded and checked whole before the nodes are read.
namespace corvane::import_figma {

struct BundleImage {
    SharedBytes bytes; ///< The encoded file, unchanged.
    document::ImageFormat format = document::ImageFormat::Png;
    std::uint32_t width = 0, height = 0;
};

struct BundleAssets {
    std::map<std::string, BundleImage, std::less<>> images; ///< By the image reference the paints use.
    std::vector<document::FontAsset> fonts;
    /// Why an image or font could not be taken, by its key or place, for the report.
    std::vector<std::pair<std::string, std::string>> refused_images, refused_fonts;
};

/// An error only when the lists themselves are malformed or too long; a bad single asset is refused and listed.
Result<BundleAssets> read_bundle_assets(json::Value envelope);

} // namespace corvane::import_figma
