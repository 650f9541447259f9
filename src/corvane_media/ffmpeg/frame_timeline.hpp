#pragma once

#include "corvane_base/cancel_flag.hpp"
#include "corvane_media/media_error.hpp"
#include "corvane_media/media_tools.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace corvane::media {

/// When each picture of a video's first stream starts, in ticks of its time base from the start of the file, in
/// the order the decoder gives them. It picks frames as a seek of the decoder's output does: the first picture
/// that starts at or after the time; past the last one, the last one.
class FrameTimeline {
public:
    FrameTimeline(std::vector<std::int64_t> ticks, std::int64_t numerator, std::int64_t denominator);

    std::size_t size() const { return ticks_.size(); }
    std::size_t index_at(double seconds) const;
    double seconds_of(std::size_t index) const;
    /// An input seek that drops the pictures before `index` and keeps it, as the decoder reads seek text.
    std::string seek_text_before(std::size_t index) const;
    /// Forgets the pictures from `count` on, which the decoder turned out not to give.
    void keep_first(std::size_t count) { ticks_.resize(std::min(count, ticks_.size())); }

private:
    std::vector<std::int64_t> ticks_;
    std::int64_t numerator_, denominator_;
};

/// Microseconds of a decimal seek text, as the decoder reads it: digits past the sixth decimal are dropped.
std::int64_t seek_microseconds(std::string_view text);

/// Lists the pictures of the first video stream of a staged file without decoding them.
Result<FrameTimeline, MediaError> list_video_frames(const MediaToolsConfig& config, const std::filesystem::path& file,
                                                    const CancelFlag& cancel);

/// The part of a reply that gives the frame list, for tests.
Result<FrameTimeline, MediaError> read_frame_list(std::string_view json);

} // namespace corvane::media
