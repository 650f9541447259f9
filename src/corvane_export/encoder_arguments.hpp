#pragma once

#include "corvane_document/project/project.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace corvane::exporting {

/// The encoder of one attempt.
enum class VideoEncoderKind : std::uint8_t {
    SoftwareH264,
    VideoToolboxH264,
    MediaFoundationH264,
    HardwareMediaFoundationH264,
    SoftwareProRes,
    VideoToolboxProRes,
    SoftwareVp9,
};

enum class ContainerKind : std::uint8_t { Mp4, Mov, WebM };

/// The name that ffmpeg lists the encoder under, and the label of fallback notes.
std::string_view encoder_name(VideoEncoderKind kind);
std::string_view encoder_label(VideoEncoderKind kind);
std::string_view audio_codec_name(ContainerKind container);

/// The encoders to try in order: preferences 0 and 4 try the hardware encoder first.
std::vector<VideoEncoderKind> video_encoder_candidates(bool prores, std::uint8_t preference);

/// Whether a line of the encoder's "-encoders" listing names `name`.
bool encoder_lists(std::string_view capabilities, std::string_view name);

/// One project whose audible tracks are heard within [segment_start, segment_end) of the exported timeline.
struct AudioSource {
    const document::Project* project = nullptr;
    double segment_start = 0;
    double segment_end = 0;
};

struct AudibleTrack {
    document::MediaTrack track;
    const document::MediaAsset* asset = nullptr;
};

/// The tracks heard within the range, in the project's order; solo applies only among tracks that have sound.
std::vector<AudibleTrack> collect_audible_tracks(const document::Project& project, double range_start, double range_end,
                                                 double segment_start, double segment_end);

struct StagedAudioInput {
    std::filesystem::path path;
    document::MediaTrack track;
    double segment_start = 0;
    double segment_end = 0;
};

/// "audio_0000.media" and on.
std::string staged_audio_name(std::size_t index);

struct EncoderArguments {
    std::filesystem::path output;
    std::vector<StagedAudioInput> audio_inputs;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t frame_count = 0;
    std::uint8_t crf = 0;
    double start_seconds = 0;
    double end_seconds = 0;
    double fps = 0;
    std::uint32_t audio_sample_rate = 48000;
    std::uint16_t audio_channels = 2;
    ContainerKind container = ContainerKind::Mp4;
    VideoEncoderKind encoder = VideoEncoderKind::SoftwareH264;
};

/// The whole argument list after the program name: raw RGBA frames on standard input, staged audio mixed into one
/// track. Paths go in as given, so callers pass absolute ones.
std::vector<std::string> build_encoder_arguments(const EncoderArguments& inputs);

/// Nine fraction digits without trailing zeros: 30, 0.333333333, -0.
std::string format_encoder_number(double value);

} // namespace corvane::exporting
