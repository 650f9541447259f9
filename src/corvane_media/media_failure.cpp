#include "corvane_media/media_failure.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_base/temporary_file.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_media/media_tools.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace corvane::media {
namespace {

constexpr std::string_view staged_prefix = "corvane-media-";
constexpr std::size_t staged_random_length = 6;
constexpr std::size_t detail_lines = 2;
constexpr std::size_t detail_bytes = 200;

/// What the tools print when the file is readable but no decoder of theirs takes its codec: a phrase, and what must
/// follow it when the codec's name stands between the two ("Decoder (codec none) not found").
constexpr std::pair<std::string_view, std::string_view> codec_missing_phrases[] = {
    {"decoder (codec", "not found"},       {"unknown decoder", ""},   {"decoder not found", ""}, {"no decoder", ""},
    {"codec not currently supported", ""}, {"unsupported codec", ""},
};

bool says_codec_is_missing(std::string_view stderr_text) {
    const std::string lower = utf8::to_ascii_lower(stderr_text);
    return std::ranges::any_of(codec_missing_phrases, [&](const auto& phrase) {
        const auto found = lower.find(phrase.first);
        return found != std::string::npos && lower.find(phrase.second, found) != std::string::npos;
    });
}

/// What a limit of decoding bounds, in the user's words: "'big.gif' is too large: " and then this with the limit.
constexpr std::pair<std::string_view, std::string_view> size_limits[] = {
    {"input", "at most {} bytes of it can be read"},
    {"external decoder input", "at most {} bytes of it can be read"},
    {"frame dimensions", "its pictures may be at most {} pixels wide and tall"},
    {"decoded frame", "one of its pictures would take more than {} bytes of memory"},
    {"decoded GIF", "its frames together would take more than {} bytes of memory"},
    {"GIF frame count", "it has more than {} frames"},
    {"waveform samples", "its sound would take more than {} samples to draw"},
};

const std::pair<std::string_view, std::string_view>* size_limit_of(const MediaError& error) {
    const auto* exceeded = std::get_if<media_errors::LimitExceeded>(&error);
    if (!exceeded) return nullptr;
    const auto found =
        std::ranges::find(size_limits, exceeded->what, &std::pair<std::string_view, std::string_view>::first);
    return found == std::end(size_limits) ? nullptr : &*found;
}

bool is_alphanumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool is_path_stop(char c) { return c == ' ' || c == '\t' || c == '\'' || c == '"'; }

/// The staged copy's path, wherever the tool wrote it, becomes the user's file name.
std::string with_file_name(std::string line, std::string_view file_name) {
    const std::string folder = system_temporary_folder().string() + "/";
    std::size_t from = 0;
    while (true) {
        const std::size_t found = line.find(staged_prefix, from);
        if (found == std::string::npos) return line;
        std::size_t start = found;
        if (found >= folder.size() && line.compare(found - folder.size(), folder.size(), folder) == 0) {
            start = found - folder.size();
        } else {
            while (start > 0 && !is_path_stop(line[start - 1])) --start;
        }
        std::size_t end = std::min(line.size(), found + staged_prefix.size() + staged_random_length);
        if (end < line.size() && line[end] == '.') {
            ++end;
            while (end < line.size() && is_alphanumeric(line[end])) ++end;
        }
        line.replace(start, end - start, file_name);
        from = start + file_name.size();
    }
}

/// "[mov,mp4,m4a @ 0x55d1c2a0] moov atom not found" says which part of the tool spoke, which tells the user nothing.
std::string_view without_context_tag(std::string_view line) {
    if (!line.starts_with('[')) return line;
    const auto close = line.find("] ");
    if (close == std::string_view::npos || line.substr(0, close).find(" @ ") == std::string_view::npos) return line;
    return line.substr(close + 2);
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string shortened(std::string text) {
    if (text.size() <= detail_bytes) return text;
    std::size_t cut = detail_bytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text + "…";
}

std::string tool_name(std::string_view program) {
    const auto slash = program.find_last_of('/');
    return std::string(slash == std::string_view::npos ? program : program.substr(slash + 1));
}

struct MediaTool {
    std::string_view name;
    std::string_view setting;
    std::filesystem::path MediaToolsConfig::*path;
};

constexpr MediaTool media_tools[] = {
    {"ffmpeg", "LUMENFOLD_FFMPEG", &MediaToolsConfig::ffmpeg},
    {"ffprobe", "LUMENFOLD_FFPROBE", &MediaToolsConfig::ffprobe},
};

/// The tools that run as `program`: those whose path it is now, whatever the setting made of it (another name,
/// or nothing), else the one its file name begins with, else either.
std::vector<MediaTool> tools_run_as(std::string_view program) {
    const MediaToolsConfig config = media_tools_config();
    std::vector<MediaTool> tools;
    for (const MediaTool& tool : media_tools)
        if (utf8::repaired((config.*tool.path).native()) == program) tools.push_back(tool);
    if (!tools.empty()) return tools;
    const std::string file = tool_name(program);
    for (const MediaTool& tool : media_tools)
        if (file.starts_with(tool.name)) tools.push_back(tool);
    if (tools.size() == 1) return tools;
    return {std::begin(media_tools), std::end(media_tools)};
}

std::string missing_tool(std::string_view program, std::string_view file_name) {
    const std::vector<MediaTool> tools = tools_run_as(program);
    const auto joined = [&](std::string_view MediaTool::*field) {
        std::string text;
        for (const MediaTool& tool : tools) text += (text.empty() ? "" : " and ") + std::string(tool.*field);
        return text;
    };
    const std::string missing = program.empty() ? joined(&MediaTool::name) + " was given an empty path"
                                                : std::string(program) + " could not be found";
    return fmt::format("Media tools are unavailable: {}, so '{}' could not be read. Install FFmpeg, or set {} to the "
                       "{}.",
                       missing, file_name, joined(&MediaTool::setting),
                       tools.size() == 1 ? "program's path" : "programs' paths");
}

std::string with_detail(std::string sentence, const std::string& detail) {
    if (!detail.empty()) sentence += " (" + detail + ")";
    return sentence + ".";
}

} // namespace

std::string tool_detail(std::string_view stderr_text, std::string_view file_name) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from <= stderr_text.size() && lines.size() < detail_lines) {
        const auto end = std::min(stderr_text.find('\n', from), stderr_text.size());
        const std::string_view line = trimmed(without_context_tag(trimmed(stderr_text.substr(from, end - from))));
        from = end + 1;
        if (line.empty() || line.starts_with("Last message repeated")) continue;
        std::string shown = with_file_name(utf8::repaired(line), file_name);
        if (shown.ends_with('.')) shown.pop_back();
        if (std::ranges::find(lines, shown) == lines.end()) lines.push_back(std::move(shown));
    }
    std::string detail;
    for (const std::string& line : lines) detail += (detail.empty() ? "" : "; ") + line;
    return shortened(std::move(detail));
}

MediaFailureKind classify_media_failure(const MediaError& error) {
    using namespace media_errors;
    return match(
        error, [](const Cancelled&) { return MediaFailureKind::Cancelled; },
        [](const ToolUnavailable&) { return MediaFailureKind::ToolMissing; },
        [](const TimedOut&) { return MediaFailureKind::TimedOut; },
        [](const Failed& e) {
            return says_codec_is_missing(e.stderr_text) ? MediaFailureKind::CodecMissing : MediaFailureKind::Unreadable;
        },
        [](const Io&) { return MediaFailureKind::Io; },
        [&](const LimitExceeded&) {
            // The output of a tool beyond what the file can make says the file is not what it claims.
            return size_limit_of(error) ? MediaFailureKind::TooLarge : MediaFailureKind::Unreadable;
        },
        [](const auto&) { return MediaFailureKind::Unreadable; });
}

std::string describe_media_failure(const MediaError& error, std::string_view file_name) {
    using namespace media_errors;
    const std::string name = utf8::repaired(file_name);
    switch (classify_media_failure(error)) {
    case MediaFailureKind::Cancelled: return fmt::format("Reading '{}' was cancelled.", name);
    case MediaFailureKind::ToolMissing: return missing_tool(std::get<ToolUnavailable>(error).program, name);
    case MediaFailureKind::TimedOut:
        return fmt::format("'{}' could not be read: {} took too long, so the file may be damaged.", name,
                           tool_name(std::get<TimedOut>(error).program));
    case MediaFailureKind::Io:
        return fmt::format("'{}' could not be handed to the media tools: {}.", name,
                           std::get<Io>(error).error.message());
    case MediaFailureKind::CodecMissing:
        return with_detail(fmt::format("Codec support is unavailable: '{}' uses a codec that the installed media "
                                       "tools cannot decode",
                                       name),
                           tool_detail(std::get<Failed>(error).stderr_text, name));
    case MediaFailureKind::TooLarge:
        return fmt::format(
            "'{}' is too large: {}.", name,
            fmt::format(fmt::runtime(size_limit_of(error)->second), std::get<LimitExceeded>(error).limit));
    case MediaFailureKind::Unreadable: break;
    }
    // What the tool or decoder said is the only detail worth showing; the checks of their answer are ours.
    std::string detail;
    if (const auto* failed = std::get_if<Failed>(&error)) detail = tool_detail(failed->stderr_text, name);
    if (const auto* decode = std::get_if<DecodeFailed>(&error)) detail = shortened(utf8::repaired(decode->message));
    return describe_damaged_media(name, detail);
}

std::string describe_damaged_media(std::string_view file_name, std::string_view detail) {
    return with_detail(
        fmt::format("'{}' is damaged or is not a media file that can be read", utf8::repaired(file_name)),
        std::string(detail));
}

} // namespace corvane::media
