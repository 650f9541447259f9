#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/result.hpp"
#include "corvane_base/word_table.hpp"
#include "corvane_document/types/ids.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::document {

enum class MediaKind : std::uint8_t { Video, AnimatedGif, Audio };
inline constexpr auto media_kind_words = word_table<MediaKind>({
    {MediaKind::Video, "video"},
    {MediaKind::AnimatedGif, "animated_gif"},
    {MediaKind::Audio, "audio"},
});

struct PixelDimensions {
    std::uint32_t width = 0, height = 0;
    bool operator==(const PixelDimensions&) const = default;
};

struct AudioStreamMetadata {
    std::uint32_t sample_rate_hz = 0;
    std::uint16_t channels = 0;
    bool operator==(const AudioStreamMetadata&) const = default;
};

struct MediaProvenance {
    std::string source_name;
    std::optional<std::string> source_uri;
    std::optional<std::string> importer;
    bool operator==(const MediaProvenance&) const = default;
};

struct MediaMetadata {
    MediaKind kind = MediaKind::Video;
    std::string name;
    double duration_seconds = 0;
    std::string container;
    std::string codec;
    std::optional<PixelDimensions> dimensions; ///< Required for video and animated GIF.
    std::optional<AudioStreamMetadata> audio;  ///< Required for audio.
    MediaProvenance provenance;
    bool operator==(const MediaMetadata&) const = default;
};

/// A video, animated GIF or audio file embedded in a project.
struct MediaAsset {
    ContentID id = 0;
    MediaMetadata metadata;
    SharedBytes bytes;
    bool operator==(const MediaAsset&) const = default;
};

/// The broken rules of media assets and, from `EmptyTrackName` on, of media tracks.
enum class MediaAssetError : std::uint8_t {
    EmptyPayload,
    ContentIdMismatch,
    ContentIdCollision,
    ContentIdExists,
    EmptyName,
    EmptyCodecOrContainer,
    InvalidDuration,
    MissingDimensions,
    InvalidDimensions,
    MissingAudioStream,
    InvalidAudioStream,
    EmptyTrackName,
    MissingAsset,
    MissingPosterEntity,
    AudioTargetsEntity,
    InvalidVisualTarget,
    InvalidStart,
    InvalidTrim,
    InvalidPlaybackRate,
    InvalidVolume,
};
std::string_view describe(MediaAssetError error);

Result<void, MediaAssetError> check_media_asset(const MediaAsset& asset);
/// Builds an asset from imported bytes, naming it by their hash.
Result<MediaAsset, MediaAssetError> validate_media_asset(SharedBytes bytes, MediaMetadata metadata);
/// Appends a valid asset. An identical asset that is already there counts as success.
Result<void, MediaAssetError> insert_media_asset(std::vector<MediaAsset>& media, MediaAsset asset);
/// Appends a valid asset, or leaves in place one of the same kind with the same bytes, whatever its name and
/// provenance: one file imported under two names is one asset. Other bytes or another kind under the id collide.
Result<void, MediaAssetError> share_media_asset(std::vector<MediaAsset>& media, MediaAsset asset);
/// Removes an asset without looking whether a track plays it.
std::optional<MediaAsset> take_media_asset(std::vector<MediaAsset>& media, ContentID id);

} // namespace corvane::document
