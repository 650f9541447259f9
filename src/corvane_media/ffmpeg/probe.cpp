#include "corvane_media/ffmpeg/probe.hpp"

#include "corvane_json/codec/codec.hpp"
#include "corvane_json/codec/record.hpp"
#include "corvane_media/process/media_input.hpp"
#include "corvane_media/process/run_to_completion.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace corvane::media {
namespace {

constexpr std::uint64_t probe_output_cap = std::uint64_t{2} << 20;
/// What the tool writes for a length that the file does not state.
constexpr std::string_view unknown_duration = "N/A";

struct SideDataWire {
    std::optional<std::int64_t> rotation;
};

struct StreamWire {
    std::uint32_t index = 0;
    std::string codec_type;
    std::string codec_name;
    std::optional<std::uint32_t> width, height;
    std::optional<std::string> sample_rate;
    std::optional<std::uint16_t> channels;
    std::optional<std::string> duration;
    std::vector<SideDataWire> side_data_list;
};

struct FormatWire {
    std::optional<std::string> duration;
};

struct ProbeWire {
    FormatWire format;
    std::vector<StreamWire> streams;
};

} // namespace
} // namespace corvane::media

namespace corvane::media {
namespace {

using namespace json;

const Form<SideDataWire>& json_form(Of<SideDataWire>) {
    static constexpr auto form = record<SideDataWire>("SideDataWire", defaulted<&SideDataWire::rotation>("rotation"));
    return form;
}

const Form<StreamWire>& json_form(Of<StreamWire>) {
    // A stream whose codec has no name, such as a data stream, must not fail the whole probe.
    static constexpr auto form = record<StreamWire>(
        "ProbeStreamWire", required<&StreamWire::index>("index"), required<&StreamWire::codec_type>("codec_type"),
        defaulted<&StreamWire::codec_name>("codec_name"), defaulted<&StreamWire::width>("width"),
        defaulted<&StreamWire::height>("height"), defaulted<&StreamWire::sample_rate>("sample_rate"),
        defaulted<&StreamWire::channels>("channels"), defaulted<&StreamWire::duration>("duration"),
        defaulted<&StreamWire::side_data_list>("side_data_list"));
    return form;
}

const Form<FormatWire>& json_form(Of<FormatWire>) {
    static constexpr auto form = record<FormatWire>("ProbeFormatWire", defaulted<&FormatWire::duration>("duration"));
    return form;
}

const Form<ProbeWire>& json_form(Of<ProbeWire>) {
    static constexpr auto form = record<ProbeWire>("ProbeWire", required<&ProbeWire::format>("format"),
                                                   defaulted<&ProbeWire::streams>("streams"));
    return form;
}

std::optional<double> parse_decimal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::uint32_t> parse_sample_rate(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// The decoder turns a picture that its stream says is shown a quarter turn round, so its sides swap.
bool is_quarter_turned(const StreamWire& stream) {
    for (const SideDataWire& side : stream.side_data_list) {
        if (side.rotation && std::abs(*side.rotation) % 180 == 90) return true;
    }
    return false;
}

} // namespace

Result<MediaProbe, MediaError> read_probe_output(std::string_view json_text) {
    auto wire = json::decode_text<ProbeWire>(json_text, json::Dialect::Clipboard);
    if (!wire) return fail(media_errors::InvalidMetadata{json::describe(wire.error())});
    MediaProbe probe;
    if (wire->format.duration && *wire->format.duration != unknown_duration) {
        const auto duration = parse_decimal(*wire->format.duration);
        if (!duration) return fail(media_errors::InvalidOutput{"probe duration is not numeric"});
        if (!std::isfinite(*duration) || *duration <= 0)
            return fail(media_errors::InvalidOutput{"probe duration must be finite and positive"});
        probe.duration_seconds = duration;
    }
    for (StreamWire& stream : wire->streams) {
        std::optional<std::uint32_t> sample_rate;
        if (stream.sample_rate) {
            sample_rate = parse_sample_rate(*stream.sample_rate);
            if (!sample_rate) return fail(media_errors::InvalidOutput{"sample rate is not numeric"});
        }
        if (is_quarter_turned(stream)) std::swap(stream.width, stream.height);
        // A stream that cannot say how long it is ("N/A") still plays; only the container's claim is required.
        std::optional<double> duration = stream.duration ? parse_decimal(*stream.duration) : std::nullopt;
        if (duration && !(std::isfinite(*duration) && *duration > 0)) duration.reset();
        probe.streams.push_back({std::move(stream.codec_type), std::move(stream.codec_name), stream.width,
                                 stream.height, sample_rate, stream.channels, stream.index, duration});
    }
    return probe;
}

Result<ProcessOutput, MediaError> run_media_tool(const MediaToolsConfig& config, const std::filesystem::path& program,
                                                 std::vector<std::string> args, const CancelFlag& cancel,
                                                 std::uint64_t output_cap) {
    const ToolRequest request{program, std::move(args), config.tool_timeout,
                              std::min(config.max_tool_output, output_cap)};
    return run_process_to_completion(request, cancel);
}

Result<MediaProbe, MediaError> probe_media(std::uint64_t input_limit, MediaSource source,
                                           const MediaToolsConfig& config, const CancelFlag& cancel) {
    if (source.bytes.size() > input_limit)
        return fail(media_errors::LimitExceeded{"external decoder input", input_limit});
    const TemporaryFile staged = CORVANE_TRY(stage_media_input(source.bytes, source.extension));
    std::vector<std::string> args{"-v", "error"};
    std::ranges::move(media_input_restrictions(), std::back_inserter(args));
    args.insert(args.end(),
                {"-show_entries",
                 "format=duration:stream=index,codec_type,codec_name,width,height,sample_rate,channels,duration"
                 ":stream_side_data=rotation",
                 "-of", "json", staged.path().string()});
    ProcessOutput output =
        CORVANE_TRY(run_media_tool(config, config.ffprobe, std::move(args), cancel, probe_output_cap));
    output = CORVANE_TRY(tool_output_or_error(program_text(config.ffprobe), std::move(output)));
    return read_probe_output(text_of(output.stdout_bytes));
}

const MediaStream* first_video_stream(const std::vector<MediaStream>& streams) {
    const auto found = std::ranges::find(streams, std::string_view("video"), &MediaStream::codec_type);
    return found == streams.end() ? nullptr : &*found;
}

const MediaStream* first_audio_stream(const std::vector<MediaStream>& streams) {
    const auto found = std::ranges::find(streams, std::string_view("audio"), &MediaStream::codec_type);
    return found == streams.end() ? nullptr : &*found;
}

} // namespace corvane::media
