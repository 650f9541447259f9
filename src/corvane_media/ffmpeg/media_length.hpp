#pragma once

#include "corvane_base/cancel_flag.hpp"
#include "corvane_media/ffmpeg/probe.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace corvane::media {

/// How far the pictures and sound of media bytes reach, found by copying their packets to nowhere: the time of
/// the last one, which no claim of a header changes. None when the copy reports no time.
Result<std::optional<double>, MediaError> measure_media_seconds(MediaSource source, const MediaToolsConfig& config,
                                                                const CancelFlag& cancel);

/// The latest time that a copy's progress report gives, for tests.
std::optional<double> read_progress_end(std::string_view report);

/// The length to take: the container's claim, unless it is absurd beside the longest of the streams' own claims,
/// and that unless it is absurd beside what the packets were measured to hold. A claim is absurd when it is half
/// again as long as the length it is held against and more than two seconds longer. Where the container makes no
/// claim, the streams' is taken, else the measured one; none when nothing tells.
std::optional<double> believable_media_seconds(std::optional<double> claimed, const std::vector<MediaStream>& streams,
                                               std::optional<double> measured);

} // namespace corvane::media
