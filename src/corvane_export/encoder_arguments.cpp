#include "corvane_export/encoder_arguments.hpp"
#include "corvane_media/media_tools.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane::exporting {
namespace {

using Kind = VideoEncoderKind;

struct EncoderEntry {
    std::string_view name;
    std::string_view label;
};

constexpr std::array<EncoderEntry, 7> encoders{{
    {"libx264", "software H.264"},
    {"h264_videotoolbox", "VideoToolbox H.264"},
    {"h264_mf", "Media Foundation H.264"},
    {"h264_mf", "hardware Media Foundation H.264"},
    {"prores_ks", "software ProRes 4444"},
    {"prores_videotoolbox", "VideoToolbox ProRes 4444"},
    {"libvpx-vp9", "software VP9"},
}};

struct ContainerEntry {
    std::vector<std::string> pixel_format;
    std::string_view pixel_format_name;
    std::string_view audio_codec;
    std::string_view muxer;
};

const ContainerEntry& container_entry(ContainerKind container) {
    static const std::array<ContainerEntry, 3> containers{{
        {{"-pix_fmt", "yuv420p", "-movflags", "+faststart"}, "yuv420p", "aac", "mp4"},
        {{"-pix_fmt", "yuva444p10le", "-movflags", "+faststart"}, "yuva444p10le", "pcm_s24le", "mov"},
        {{"-pix_fmt", "yuva420p"}, "yuva420p", "libopus", "webm"},
    }};
    return containers[static_cast<std::size_t>(container)];
}

/// The quality scale of the encoders that take no CRF.
unsigned quality_from_crf(std::uint8_t crf) {
    const unsigned scaled = crf * 100u / 51u;
    return std::max(1u, scaled >= 100 ? 0u : 100 - scaled);
}

std::vector<std::string> encoder_options(Kind kind, std::uint8_t crf) {
    const std::string q = std::to_string(quality_from_crf(crf));
    switch (kind) {
    case Kind::SoftwareH264: return {"-crf", std::to_string(crf)};
    case Kind::VideoToolboxH264: return {"-b:v", "0", "-q:v", q, "-allow_sw", "0"};
    case Kind::MediaFoundationH264: return {"-rate_control", "quality", "-quality", q, "-scenario", "archive"};
    case Kind::HardwareMediaFoundationH264:
        return {"-rate_control", "quality", "-quality", q, "-scenario", "archive", "-hw_encoding", "1"};
    case Kind::SoftwareProRes: return {"-profile:v", "4", "-vendor", "apl0"};
    case Kind::VideoToolboxProRes: return {"-profile:v", "4", "-allow_sw", "0"};
    case Kind::SoftwareVp9: return {"-crf", std::to_string(crf), "-b:v", "0"};
    }
    return {};
}

/// Halves away from zero; negative values give 0.
std::uint64_t nearest_count(double value) {
    if (!(value > 0)) return 0;
    return static_cast<std::uint64_t>(std::min(std::round(value), 1.8e19));
}

/// The tempo filter accepts factors from 0.5 to 2; a larger change is a product of them.
std::string tempo_chain(double rate) {
    std::vector<std::string> pieces;
    while (rate > 2) {
        pieces.emplace_back("atempo=2");
        rate /= 2;
    }
    while (rate < 0.5) {
        pieces.emplace_back("atempo=0.5");
        rate *= 2;
    }
    pieces.push_back("atempo=" + format_encoder_number(rate));
    return fmt::format("{}", fmt::join(pieces, ","));
}

std::string audio_chain(const StagedAudioInput& input, std::size_t index, const EncoderArguments& inputs) {
    const document::MediaPlayback& playback = input.track.playback;
    const double rate = inputs.audio_sample_rate;
    std::string chain =
        fmt::format("[{}:a:0]atrim=start={}:end={},asetpts=PTS-STARTPTS,{},aresample={},volume={}", index + 1,
                    format_encoder_number(playback.trim_start_seconds),
                    format_encoder_number(playback.trim_end_seconds), tempo_chain(playback.playback_rate),
                    inputs.audio_sample_rate, format_encoder_number(static_cast<double>(playback.volume)));
    if (playback.end_behavior == document::MediaEndBehavior::Loop) {
        const double length = (playback.trim_end_seconds - playback.trim_start_seconds) / playback.playback_rate * rate;
        chain += fmt::format(",aloop=loop=-1:size={}", std::max<std::uint64_t>(1, nearest_count(length)));
    }
    chain += fmt::format(",adelay={}S:all=1,atrim=start={}:end={},asetpts=PTS-STARTPTS[a{}]",
                         nearest_count((playback.start_seconds + input.segment_start) * rate),
                         format_encoder_number(inputs.start_seconds),
                         format_encoder_number(std::min(inputs.end_seconds, input.segment_end)), index);
    return chain;
}

std::string audio_graph(const EncoderArguments& inputs) {
    std::vector<std::string> parts;
    std::string labels;
    for (std::size_t index = 0; index < inputs.audio_inputs.size(); ++index) {
        parts.push_back(audio_chain(inputs.audio_inputs[index], index, inputs));
        labels += fmt::format("[a{}]", index);
    }
    const std::string duration = format_encoder_number(inputs.end_seconds - inputs.start_seconds);
    const std::string mix = inputs.audio_inputs.size() == 1
                                ? std::string()
                                : fmt::format("amix=inputs={}:duration=longest:normalize=0,", parts.size());
    parts.push_back(fmt::format("{}{}apad=whole_dur={},atrim=duration={}[aout]", labels, mix, duration, duration));
    return fmt::format("{}", fmt::join(parts, ";"));
}

/// The frames are converted with the BT.709 matrix and tagged so: players take untagged HD video as BT.709 and
/// would shift the colours of a conversion by the default matrix. The frames carry the tags too, since the ProRes
/// encoder writes its colour fields from them rather than from the output options. Chroma at half size needs even
/// sides, so an odd frame gains one transparent column or row rather than being refused by the encoder.
std::string video_filter(const EncoderArguments& inputs, const ContainerEntry& container) {
    const bool halves_chroma = inputs.container != ContainerKind::Mov;
    const bool odd = inputs.width % 2 != 0 || inputs.height % 2 != 0;
    return fmt::format("{}scale=out_color_matrix=bt709:out_range=tv,format={},"
                       "setparams=range=tv:color_primaries=bt709:color_trc=bt709:colorspace=bt709",
                       halves_chroma && odd ? "pad=ceil(iw/2)*2:ceil(ih/2)*2," : "", container.pixel_format_name);
}

} // namespace

std::string_view encoder_name(VideoEncoderKind kind) { return encoders[static_cast<std::size_t>(kind)].name; }
std::string_view encoder_label(VideoEncoderKind kind) { return encoders[static_cast<std::size_t>(kind)].label; }
std::string_view audio_codec_name(ContainerKind container) { return container_entry(container).audio_codec; }

std::vector<VideoEncoderKind> video_encoder_candidates(bool prores, std::uint8_t preference) {
    const bool hardware_first = preference == 0 || preference == 4;
    if (prores) {
        if (hardware_first) return {Kind::VideoToolboxProRes, Kind::SoftwareProRes};
        return {Kind::SoftwareProRes};
    }
    if (hardware_first) return {Kind::VideoToolboxH264, Kind::SoftwareH264};
    return {Kind::SoftwareH264};
}

bool encoder_lists(std::string_view capabilities, std::string_view name) {
    std::size_t start = 0;
    while (start <= capabilities.size()) {
        std::size_t end = capabilities.find('\n', start);
        if (end == std::string_view::npos) end = capabilities.size();
        std::string_view line = capabilities.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.find(name) != std::string_view::npos) return true;
        start = end + 1;
    }
    return false;
}

std::vector<AudibleTrack> collect_audible_tracks(const document::Project& project, double range_start, double range_end,
                                                 double segment_start, double segment_end) {
    std::vector<AudibleTrack> collected;
    for (const auto& [id, track] : project.media_tracks) {
        const auto asset = std::ranges::find(project.media, track.asset, &document::MediaAsset::id);
        if (asset == project.media.end() || !asset->metadata.audio ||
            asset->metadata.kind == document::MediaKind::AnimatedGif) {
            continue;
        }
        collected.push_back({track, &*asset});
    }
    if (segment_end <= range_start || collected.empty()) return {};
    const bool any_solo = std::ranges::any_of(collected, [](const AudibleTrack& t) { return t.track.solo; });
    std::vector<AudibleTrack> heard;
    for (AudibleTrack& candidate : collected) {
        const document::MediaTrack& track = candidate.track;
        const document::MediaPlayback& playback = track.playback;
        if (any_solo && !track.solo) continue;
        if (playback.muted || !(playback.volume > 0)) continue;
        const double start = segment_start + playback.start_seconds;
        if (!(start < range_end && start < segment_end)) continue;
        const double end = std::min(
            start + (playback.trim_end_seconds - playback.trim_start_seconds) / playback.playback_rate, segment_end);
        if (playback.end_behavior != document::MediaEndBehavior::Loop && !(end > range_start)) continue;
        heard.push_back(std::move(candidate));
    }
    return heard;
}

std::string staged_audio_name(std::size_t index) { return fmt::format("audio_{:04}.media", index); }

std::vector<std::string> build_encoder_arguments(const EncoderArguments& inputs) {
    std::vector<std::string> args{"-hide_banner", "-loglevel",
                                  "error",        "-y",
                                  "-f",           "rawvideo",
                                  "-pix_fmt",     "rgba",
                                  "-video_size",  fmt::format("{}x{}", inputs.width, inputs.height),
                                  "-framerate",   format_encoder_number(inputs.fps),
                                  "-i",           "pipe:0"};
    const bool has_audio = !inputs.audio_inputs.empty();
    // The staged bytes come from the document, so ffmpeg may read them only as a local media file.
    const std::vector<std::string> restrictions = media::media_input_restrictions();
    for (const StagedAudioInput& input : inputs.audio_inputs) {
        args.insert(args.end(), restrictions.begin(), restrictions.end());
        args.emplace_back("-i");
        args.push_back(input.path.string());
    }
    if (has_audio) {
        args.emplace_back("-filter_complex");
        args.push_back(audio_graph(inputs));
    }
    args.insert(args.end(), {"-map", "0:v:0"});
    if (has_audio) args.insert(args.end(), {"-map", "[aout]"});
    // With a frame limit on the output, ffmpeg 5 ends a graph that buffers (the tempo filter does) before it gives
    // any audio, and drops the track. The pipe carries exactly the frames counted, so the limit is kept only where
    // no graph runs.
    if (!has_audio) args.insert(args.end(), {"-frames:v", std::to_string(inputs.frame_count)});
    args.insert(args.end(), {"-c:v", std::string(encoder_name(inputs.encoder))});
    const auto options = encoder_options(inputs.encoder, inputs.crf);
    args.insert(args.end(), options.begin(), options.end());
    const ContainerEntry& container = container_entry(inputs.container);
    args.insert(args.end(), container.pixel_format.begin(), container.pixel_format.end());
    args.emplace_back("-vf");
    args.push_back(video_filter(inputs, container));
    args.insert(args.end(), {"-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709"});
    if (has_audio) {
        args.insert(args.end(), {"-c:a", std::string(container.audio_codec), "-ar",
                                 std::to_string(inputs.audio_sample_rate), "-ac", std::to_string(inputs.audio_channels),
                                 "-t", format_encoder_number(inputs.end_seconds - inputs.start_seconds)});
    }
    args.insert(args.end(), {"-f", std::string(container.muxer), inputs.output.string()});
    return args;
}

std::string format_encoder_number(double value) {
    std::string text = fmt::format("{:.9f}", value);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

} // namespace corvane::exporting
