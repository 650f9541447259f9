#include "corvane_media/ffmpeg/frame_timeline.hpp"

#include "corvane_base/float_text.hpp"
#include "corvane_json/codec/codec.hpp"
#include "corvane_json/codec/record.hpp"
#include "corvane_media/ffmpeg/probe.hpp"

#include <algorithm>
#include <charconv>

namespace corvane::media {
namespace {

constexpr std::int64_t microseconds_per_second = 1'000'000;

struct PacketWire {
    std::optional<std::int64_t> pts;
    std::string flags;
};
struct StreamTimeWire {
    std::string time_base;
};
struct StartWire {
    std::string start_time;
};
struct FrameListWire {
    std::vector<PacketWire> packets;
    std::vector<StreamTimeWire> streams;
    StartWire format;
};

using namespace json;

const Form<PacketWire>& json_form(Of<PacketWire>) {
    static constexpr auto form =
        record<PacketWire>("PacketWire", defaulted<&PacketWire::pts>("pts"), defaulted<&PacketWire::flags>("flags"));
    return form;
}
const Form<StreamTimeWire>& json_form(Of<StreamTimeWire>) {
    static constexpr auto form =
        record<StreamTimeWire>("StreamTimeWire", required<&StreamTimeWire::time_base>("time_base"));
    return form;
}
const Form<StartWire>& json_form(Of<StartWire>) {
    static constexpr auto form = record<StartWire>("StartWire", defaulted<&StartWire::start_time>("start_time"));
    return form;
}
const Form<FrameListWire>& json_form(Of<FrameListWire>) {
    static constexpr auto form = record<FrameListWire>("FrameListWire", defaulted<&FrameListWire::packets>("packets"),
                                                       defaulted<&FrameListWire::streams>("streams"),
                                                       defaulted<&FrameListWire::format>("format"));
    return form;
}

/// a × b / c, rounded to the nearest with halves away from zero, as the decoder rescales its timestamps.
std::int64_t rescale(std::int64_t a, std::int64_t b, std::int64_t c) {
    const __int128 product = static_cast<__int128>(a) * b;
    const __int128 half = c / 2;
    const __int128 rounded = product >= 0 ? (product + half) / c : -((-product + half) / c);
    return static_cast<std::int64_t>(std::clamp<__int128>(rounded, INT64_MIN, INT64_MAX));
}

std::optional<std::int64_t> whole_number(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

std::int64_t seek_microseconds(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    std::int64_t whole = 0;
    std::size_t at = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) whole = whole * 10 + (text[at] - '0');
    std::int64_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        for (std::int64_t place = 100'000; place >= 1 && at < text.size() && text[at] >= '0' && text[at] <= '9';
             place /= 10, ++at)
            fraction += place * (text[at] - '0');
    }
    const std::int64_t microseconds = whole * microseconds_per_second + fraction;
    return negative ? -microseconds : microseconds;
}

FrameTimeline::FrameTimeline(std::vector<std::int64_t> ticks, std::int64_t numerator, std::int64_t denominator)
    : ticks_(std::move(ticks)), numerator_(numerator), denominator_(denominator) {}

std::size_t FrameTimeline::index_at(double seconds) const {
    const std::int64_t start = rescale(seek_microseconds(decimal_text(std::max(seconds, 0.0))), denominator_,
                                       microseconds_per_second * numerator_);
    const auto found = std::ranges::lower_bound(ticks_, start);
    return found == ticks_.end() ? ticks_.size() - 1 : std::size_t(found - ticks_.begin());
}

double FrameTimeline::seconds_of(std::size_t index) const {
    return static_cast<double>(ticks_[index]) * static_cast<double>(numerator_) / static_cast<double>(denominator_);
}

std::string FrameTimeline::seek_text_before(std::size_t index) const {
    const std::int64_t middle = ticks_[index - 1] + (ticks_[index] - ticks_[index - 1]) / 2;
    const std::int64_t microseconds =
        rescale(std::max<std::int64_t>(middle, 0), microseconds_per_second * numerator_, denominator_);
    return fmt::format("{}.{:06}", microseconds / microseconds_per_second, microseconds % microseconds_per_second);
}

Result<FrameTimeline, MediaError> read_frame_list(std::string_view json_text) {
    auto wire = json::decode_text<FrameListWire>(json_text);
    if (!wire) return fail(media_errors::InvalidMetadata{json::describe(wire.error())});
    if (wire->streams.empty()) return fail(media_errors::InvalidOutput{"video has no picture stream"});
    const std::string& base = wire->streams.front().time_base;
    const auto slash = base.find('/');
    const auto numerator = whole_number(std::string_view(base).substr(0, slash));
    const auto denominator =
        slash == std::string::npos ? std::nullopt : whole_number(std::string_view(base).substr(slash + 1));
    if (!numerator || !denominator || *numerator <= 0 || *denominator <= 0)
        return fail(media_errors::InvalidOutput{"video time base is not a fraction"});
    const std::string& start = wire->format.start_time;
    const std::int64_t start_microseconds = start.empty() || start == "N/A" ? 0 : seek_microseconds(start);
    const std::int64_t start_ticks = rescale(start_microseconds, *denominator, microseconds_per_second * *numerator);
    std::vector<std::int64_t> ticks;
    ticks.reserve(wire->packets.size());
    for (const PacketWire& packet : wire->packets) {
        // Packets that an edit list cuts are read but never shown.
        if (!packet.pts || packet.flags.find('D') != std::string::npos) continue;
        ticks.push_back(*packet.pts - start_ticks);
    }
    std::ranges::sort(ticks);
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
    if (ticks.empty()) return fail(media_errors::InvalidOutput{"video has no frames"});
    return FrameTimeline(std::move(ticks), *numerator, *denominator);
}

Result<FrameTimeline, MediaError> list_video_frames(const MediaToolsConfig& config, const std::filesystem::path& file,
                                                    const CancelFlag& cancel) {
    std::vector<std::string> args{"-v", "error"};
    std::ranges::move(media_input_restrictions(), std::back_inserter(args));
    args.insert(args.end(), {"-select_streams", "v:0", "-show_entries",
                             "packet=pts,flags:stream=time_base:format=start_time", "-of", "json", file.string()});
    ProcessOutput output =
        CORVANE_TRY(run_media_tool(config, config.ffprobe, std::move(args), cancel, config.max_tool_output));
    output = CORVANE_TRY(tool_output_or_error(program_text(config.ffprobe), std::move(output)));
    return read_frame_list(text_of(output.stdout_bytes));
}

} // namespace corvane::media
