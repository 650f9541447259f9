#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/cancel_flag.hpp"
#include "corvane_media/media_error.hpp"
#include "corvane_media/media_tools.hpp"
#include "corvane_media/process/tool_request.hpp"

#include <optional>
#include <string>
#include <vector>

namespace corvane::media {

struct MediaStream {
    std::string codec_type;
    /// Empty for a stream whose codec the tool cannot name, such as a data stream.
    std::string codec_name;
    /// As the picture comes out of the decoder: turned when the stream says it is shown rotated.
    std::optional<std::uint32_t> width, height;
    std::optional<std::uint32_t> sample_rate_hz;
    std::optional<std::uint16_t> channels;
    std::uint32_t index = 0;
    /// The stream's own claim, when it makes one.
    std::optional<double> duration_seconds;
};

struct MediaProbe {
    /// The container's claim, finite and positive; none where it makes none, as a recording still being written
    /// leaves it ("N/A" or left out).
    std::optional<double> duration_seconds;
    std::vector<MediaStream> streams;
};

/// Media bytes with the extension of the file they came from.
struct MediaSource {
    ByteSpan bytes;
    std::string_view extension;
};

/// Reads the duration and streams of media bytes with ffprobe.
Result<MediaProbe, MediaError> probe_media(std::uint64_t input_limit, MediaSource source,
                                           const MediaToolsConfig& config, const CancelFlag& cancel);

/// Runs a tool to completion with the configuration's time-out and at most `output_cap` bytes of output.
Result<ProcessOutput, MediaError> run_media_tool(const MediaToolsConfig& config, const std::filesystem::path& program,
                                                 std::vector<std::string> args, const CancelFlag& cancel,
                                                 std::uint64_t output_cap);

/// The first stream whose type is exactly "video", or "audio".
const MediaStream* first_video_stream(const std::vector<MediaStream>& streams);
const MediaStream* first_audio_stream(const std::vector<MediaStream>& streams);

/// The probe's checks of the tool's answer, apart from running it.
Result<MediaProbe, MediaError> read_probe_output(std::string_view json);

} // namespace corvane::media
