#include "corvane_media/ffmpeg/media_length.hpp"

#include "corvane_media/process/media_input.hpp"

#include <charconv>
#include <cmath>

namespace corvane::media {
namespace {

constexpr std::uint64_t progress_output_cap = std::uint64_t{1} << 20;
constexpr double microseconds_per_second = 1e6;
// The packets' last time leaves out the last picture's own length and may start before zero by the decoder's
// delay, so a claim is held against them with room for a few long pictures.
constexpr double plausible_ratio = 1.5;
constexpr double plausible_slack_seconds = 2;

bool is_absurd_beside(double claimed, double held) {
    return held > 0 && claimed > held * plausible_ratio + plausible_slack_seconds;
}

bool plays(const MediaStream& stream) { return stream.codec_type == "video" || stream.codec_type == "audio"; }

} // namespace

std::optional<double> read_progress_end(std::string_view report) {
    constexpr std::string_view key = "out_time_us=";
    std::optional<std::int64_t> latest;
    for (std::size_t found = report.find(key); found != std::string_view::npos; found = report.find(key, found + 1)) {
        if (found != 0 && report[found - 1] != '\n') continue;
        const char* first = report.data() + found + key.size();
        const char* last = report.data() + std::min(report.find('\n', found), report.size());
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last) continue;
        latest = std::max(latest.value_or(value), value);
    }
    if (!latest || *latest <= 0) return std::nullopt;
    return static_cast<double>(*latest) / microseconds_per_second;
}

Result<std::optional<double>, MediaError> measure_media_seconds(MediaSource source, const MediaToolsConfig& config,
                                                                const CancelFlag& cancel) {
    if (source.bytes.size() > config.max_decoder_input)
        return fail(media_errors::LimitExceeded{"external decoder input", config.max_decoder_input});
    const TemporaryFile staged = CORVANE_TRY(stage_media_input(source.bytes, source.extension));
    std::vector<std::string> args{"-v", "error", "-nostats", "-progress", "pipe:1"};
    std::ranges::move(media_input_restrictions(), std::back_inserter(args));
    args.insert(args.end(),
                {"-i", staged.path().string(), "-map", "0:v?", "-map", "0:a?", "-c", "copy", "-f", "null", "-"});
    ProcessOutput output =
        CORVANE_TRY(run_media_tool(config, config.ffmpeg, std::move(args), cancel, progress_output_cap));
    output = CORVANE_TRY(tool_output_or_error(program_text(config.ffmpeg), std::move(output)));
    return read_progress_end(text_of(output.stdout_bytes));
}

std::optional<double> believable_media_seconds(std::optional<double> claimed, const std::vector<MediaStream>& streams,
                                               std::optional<double> measured) {
    std::optional<double> longest_stream;
    for (const MediaStream& stream : streams) {
        if (plays(stream) && stream.duration_seconds)
            longest_stream = std::max(longest_stream.value_or(0), *stream.duration_seconds);
    }
    std::optional<double> length = claimed ? claimed : longest_stream;
    if (!length) return measured;
    if (longest_stream && is_absurd_beside(*length, *longest_stream)) length = longest_stream;
    if (measured && is_absurd_beside(*length, *measured)) length = measured;
    return length;
}

} // namespace corvane::media
