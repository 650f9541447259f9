#pragma once

#include "corvane_base/temporary_file.hpp"
#include "corvane_document/media/media_asset.hpp"
#include "corvane_media/ffmpeg/frame_timeline.hpp"
#include "corvane_media/media_limits.hpp"
#include "corvane_media/process/child_process.hpp"

#include <memory>
#include <optional>

namespace corvane::media {

/// Plays one video asset. Its bytes are staged once and its pictures listed once, and one decoder keeps running
/// while the pictures asked for move forward, so that playing a video through decodes each picture once.
class VideoFrameStream {
public:
    static Result<VideoFrameStream, MediaError> open(const MediaToolsConfig& config, const document::MediaAsset& asset,
                                                     const MediaDecodeLimits& limits, const CancelFlag& cancel);

    const FrameTimeline& timeline() const { return timeline_; }
    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    /// Straight-alpha RGBA8. A step back or a long jump starts the decoder again, just before the picture.
    Result<std::shared_ptr<const Bytes>, MediaError> frame(std::size_t index, const CancelFlag& cancel);

private:
    struct Decoding {
        ChildProcess child;
        File pictures;
        File messages;
        std::size_t first = 0;
        std::size_t next = 0;
    };

    VideoFrameStream(MediaToolsConfig config, TemporaryFile staged, FrameTimeline timeline, std::uint64_t frame_bytes,
                     std::uint32_t width, std::uint32_t height);
    Result<void, MediaError> start_at(std::size_t index, const CancelFlag& cancel);
    /// False when the decoder ended, successfully, before another picture began.
    Result<bool, MediaError> read_picture(Bytes& picture, const CancelFlag& cancel);
    /// Success when the decoder ended with status 0.
    Result<void, MediaError> wait_for_end();

    MediaToolsConfig config_;
    TemporaryFile staged_;
    FrameTimeline timeline_;
    std::uint64_t frame_bytes_ = 0;
    std::uint32_t width_ = 0, height_ = 0;
    std::optional<Decoding> decoding_;
};

} // namespace corvane::media
