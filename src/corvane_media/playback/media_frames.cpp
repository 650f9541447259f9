#include "corvane_media/playback/media_frames.hpp"

#include <cmath>

namespace corvane::media {
namespace {

using document::MediaEndBehavior;
using document::MediaKind;

constexpr std::size_t most_open_videos = 8;

bool is_cancellation(const MediaError& error) { return std::holds_alternative<media_errors::Cancelled>(error); }

} // namespace

std::optional<double> media_source_time(const document::MediaPlayback& playback, double seconds) {
    if (!std::isfinite(seconds) || seconds < playback.start_seconds) return std::nullopt;
    const double window = playback.trim_end_seconds - playback.trim_start_seconds;
    if (!std::isfinite(window) || !(window > 0) || !(playback.playback_rate > 0)) return std::nullopt;
    const double elapsed = (seconds - playback.start_seconds) * playback.playback_rate;
    if (elapsed < window) return playback.trim_start_seconds + elapsed;
    switch (playback.end_behavior) {
    case MediaEndBehavior::Stop: return std::nullopt;
    case MediaEndBehavior::Loop: {
        double rest = std::fmod(elapsed, window);
        if (rest < 0) rest += std::fabs(window);
        return playback.trim_start_seconds + rest;
    }
    case MediaEndBehavior::Freeze: return playback.trim_end_seconds;
    }
    return std::nullopt;
}

MediaFramePlayer::MediaFramePlayer(MediaDecoder decoder) : decoder_(std::move(decoder)) {}

void MediaFramePlayer::find_frames(const document::Project& evaluated, double seconds, const CancelFlag& cancel,
                                   MediaImageMap& images) {
    for (const document::MediaTrack& track : evaluated.media_tracks.values()) {
        if (!track.entity) continue;
        const auto source = media_source_time(track.playback, seconds);
        if (!source) continue;
        const auto asset = std::ranges::find(evaluated.media, track.asset, &document::MediaAsset::id);
        if (asset == evaluated.media.end()) continue;
        if (cancel.is_cancelled() || !std::isfinite(*source) || *source < 0) continue;
        // Every frame tries again: a decoder that timed out once, on a busy machine, may well answer the next time.
        auto shown = picture(*asset, *source, cancel);
        if (shown) {
            images[*track.entity] = std::move(*shown);
            reported_.erase(asset->id);
        } else if (!is_cancellation(shown.error()) && reported_.insert(asset->id).second) {
            new_failures_.push_back({asset->id, asset->metadata.name, std::move(shown.error())});
        }
    }
}

Result<MediaImage, MediaError> MediaFramePlayer::picture(const document::MediaAsset& asset, double source,
                                                         const CancelFlag& cancel) {
    switch (asset.metadata.kind) {
    case MediaKind::Audio: return fail(media_errors::Unsupported{"audio assets have no visual frame"});
    case MediaKind::AnimatedGif: {
        const auto gif = CORVANE_TRY(cached_gif(decoder_, asset));
        // The end of the animation shows its last frame, not the first of a next round.
        const GifFrame& frame = source >= gif->duration_seconds ? gif->frames.back() : gif_frame_at(*gif, source);
        return MediaImage{frame.pixels, frame.width, frame.height};
    }
    case MediaKind::Video: return video_picture(asset, source, cancel);
    }
    return fail(media_errors::Unsupported{"audio assets have no visual frame"});
}

Result<VideoFrameStream*, MediaError> MediaFramePlayer::stream_of(const document::MediaAsset& asset,
                                                                  const CancelFlag& cancel) {
    const auto open = std::ranges::find(streams_, asset.id, &std::pair<document::ContentID, VideoFrameStream>::first);
    if (open != streams_.end()) {
        streams_.splice(streams_.begin(), streams_, open);
        return &streams_.front().second;
    }
    VideoFrameStream stream = CORVANE_TRY(VideoFrameStream::open(decoder_.config, asset, decoder_.limits, cancel));
    streams_.emplace_front(asset.id, std::move(stream));
    if (streams_.size() > most_open_videos) streams_.pop_back();
    return &streams_.front().second;
}

Result<MediaImage, MediaError> MediaFramePlayer::video_picture(const document::MediaAsset& asset, double source,
                                                               const CancelFlag& cancel) {
    VideoFrameStream* stream = CORVANE_TRY(stream_of(asset, cancel));
    const std::size_t index = stream->timeline().index_at(source);
    const DecodeKey key = DecodeKey::video_frame(asset.id, whole_nanoseconds(stream->timeline().seconds_of(index)));
    if (const DecodedValue* hit = decoder_.cache.get(key)) {
        const auto& frame = *std::get<std::shared_ptr<const VideoFrame>>(*hit);
        return MediaImage{frame.pixels, frame.width, frame.height};
    }
    auto pixels = CORVANE_TRY(stream->frame(index, cancel));
    auto frame = std::make_shared<const VideoFrame>(VideoFrame{pixels, stream->width(), stream->height()});
    decoder_.cache.insert(key, frame, pixels->size());
    return MediaImage{std::move(pixels), frame->width, frame->height};
}

} // namespace corvane::media
