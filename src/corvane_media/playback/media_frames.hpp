#pragma once

#include "corvane_document/media/media_track.hpp"
#include "corvane_document/project/project.hpp"
#include "corvane_media/ffmpeg/media_decoder.hpp"
#include "corvane_media/ffmpeg/video_stream.hpp"

#include <list>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

namespace corvane::media {

/// The picture that a playing track shows on its entity.
struct MediaImage {
    std::shared_ptr<const Bytes> pixels; ///< Straight-alpha RGBA8 rows without gaps.
    std::uint32_t width = 0, height = 0;
};

using MediaImageMap = std::unordered_map<document::EntityID, MediaImage>;

/// Where in its media a track plays at a project time; none while it shows nothing. Past the end of its trim a
/// looping track starts over, a frozen one stays at the trim's end.
std::optional<double> media_source_time(const document::MediaPlayback& playback, double seconds);

/// Media that could not be decoded; its entity keeps its own picture, the poster, for that frame.
struct MediaFrameFailure {
    document::ContentID asset = 0;
    std::string name;
    MediaError error;
};

/// Finds the pictures that a project's media tracks show, for a renderer. GIFs are decoded once; each video keeps
/// a decoder running while time moves forward. For one thread at a time.
class MediaFramePlayer {
public:
    explicit MediaFramePlayer(MediaDecoder decoder = {});

    /// Sets an entry of `images` for each target entity that a track shows a picture on at `seconds`; a later
    /// track on the same entity wins.
    void find_frames(const document::Project& evaluated, double seconds, const CancelFlag& cancel,
                     MediaImageMap& images);
    /// The failures since the last call: each asset once for as long as it keeps failing, and again should it fail
    /// after it was shown.
    std::vector<MediaFrameFailure> take_failures() { return std::exchange(new_failures_, {}); }

private:
    Result<MediaImage, MediaError> picture(const document::MediaAsset& asset, double source, const CancelFlag& cancel);
    Result<MediaImage, MediaError> video_picture(const document::MediaAsset& asset, double source,
                                                 const CancelFlag& cancel);
    Result<VideoFrameStream*, MediaError> stream_of(const document::MediaAsset& asset, const CancelFlag& cancel);

    MediaDecoder decoder_;
    /// Most recently used first; each holds a staged file and a running decoder, so only a few are kept.
    std::list<std::pair<document::ContentID, VideoFrameStream>> streams_;
    /// Assets whose failure was told and that have not been shown since.
    std::set<document::ContentID> reported_;
    std::vector<MediaFrameFailure> new_failures_;
};

} // namespace corvane::media
