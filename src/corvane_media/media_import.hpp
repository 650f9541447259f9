#pragma once

#include "corvane_document/media/media_asset.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvane::media {

/// The first picture of imported video or GIF, as a PNG file.
struct ImportedPoster {
    std::string name;
    SharedBytes png;
    std::uint32_t width = 0, height = 0;
};

struct ImportedMedia {
    document::MediaAsset asset;
    /// 64 (min, max) pairs for media with sound; empty when it has none or they could not be had.
    std::vector<std::pair<float, float>> waveform;
    /// For video and GIF.
    std::optional<ImportedPoster> poster;
};

/// Reads a video, animated GIF or audio file into a checked media asset with its poster and waveform.
/// A failure is one sentence for the user. Blocks while the tools run.
Result<ImportedMedia> import_media_file(const std::filesystem::path& path);

/// The 64 (min, max) pairs drawn for the sound of media; empty when it has none or they could not be had.
/// Blocks while the tools run.
std::vector<std::pair<float, float>> waveform_of(const document::MediaAsset& asset);

std::string media_validation_message(document::MediaAssetError error);

} // namespace corvane::media
