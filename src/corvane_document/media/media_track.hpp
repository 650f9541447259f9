#pragma once

#include "corvane_base/ordered_map.hpp"
#include "corvane_base/result.hpp"
#include "corvane_base/word_table.hpp"
#include "corvane_document/media/media_asset.hpp"
#include "corvane_document/types/entity.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::document {

inline constexpr double min_playback_rate = 0.01;
inline constexpr double max_playback_rate = 32;

/// What a track does once its trimmed media has played to the end.
enum class MediaEndBehavior : std::uint8_t { Stop, Loop, Freeze };
inline constexpr auto media_end_behavior_words = word_table<MediaEndBehavior>({
    {MediaEndBehavior::Stop, "stop"},
    {MediaEndBehavior::Loop, "loop"},
    {MediaEndBehavior::Freeze, "freeze"},
});

struct MediaPlayback {
    double start_seconds = 0; ///< On the project's timeline; the two trims are offsets into the media.
    double trim_start_seconds = 0;
    double trim_end_seconds = 0;
    double playback_rate = 1;
    MediaEndBehavior end_behavior = MediaEndBehavior::Stop;
    bool muted = false;
    float volume = 1;
    bool operator==(const MediaPlayback&) const = default;
};

/// Places a media asset on the timeline.
struct MediaTrack {
    std::string name;
    ContentID asset = 0;
    std::optional<EntityID> entity; ///< The image entity that shows the frames; none for audio.
    MediaPlayback playback;
    bool solo = false;
    bool operator==(const MediaTrack&) const = default;
};

using MediaTrackMap = OrderedMap<MediaTrackID, MediaTrack>;

Result<void, MediaAssetError> validate_media_track(const MediaTrack& track, const MediaAsset& asset,
                                                   const EntityMap& entities);
/// The same, against the asset that the track names among `media`.
Result<void, MediaAssetError> validate_media_track(const MediaTrack& track, const std::vector<MediaAsset>& media,
                                                   const EntityMap& entities);

} // namespace corvane::document
