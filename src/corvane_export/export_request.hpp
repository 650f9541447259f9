#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_export/composition/composition_timeline.hpp"
#include "corvane_export/export_error.hpp"

#include <filesystem>
#include <optional>
#include <variant>

namespace corvane::exporting {

inline constexpr std::uint32_t max_export_side = 16384;
inline constexpr std::uint64_t max_export_pixels = 33'554'432;
inline constexpr std::uint64_t max_frame_bytes = 4 * max_export_pixels;
inline constexpr std::uint64_t max_total_bytes = std::uint64_t{1} << 41;
inline constexpr double max_export_fps = 240;
inline constexpr double max_gif_fps = 100;
inline constexpr std::uint64_t max_frame_count = 1'000'000;

/// The path-traced render mode.
struct RayTracingSettings {
    std::uint64_t seed = 0;
    std::uint16_t samples_per_pixel = 64;
    std::uint8_t max_bounces = 4;
    bool denoise = true;
};

/// What every format that renders a time range shares. The range ends before the frame that would start at its end.
struct ExportJobSettings {
    std::optional<RayTracingSettings> render_mode; ///< None renders with the standard raster renderer.
    double fps = 30;
    double start_seconds = 0;
    double end_seconds = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct ValidatedExportJob {
    ExportJobSettings settings;
    std::uint64_t frame_count = 0;
};

struct VideoEncoderSettings {
    std::filesystem::path encoder_path;
    ExportJobSettings job;
    std::uint32_t audio_sample_rate = 48000;
    std::uint16_t audio_channels = 2;
    /// 0 or 4 try the hardware encoder first, other values only the software one.
    std::uint8_t video_encoder = 4;
    std::uint8_t crf = 18;
};

namespace export_requests {

using Path = std::filesystem::path;
using document::Project;

struct PngStill {
    std::optional<RayTracingSettings> render_mode;
    double time_seconds = 0;
    std::uint32_t width = 0, height = 0;
    Path destination;
    Project project;
};
struct PngSequence {
    ExportJobSettings job;
    Path destination;
    Project project;
};
struct PngSequenceComposition {
    ExportJobSettings job;
    CompositionTimeline timeline;
    Path destination;
};
struct Mp4 {
    Path destination;
    VideoEncoderSettings video;
    Project project;
};
struct Mp4Composition {
    CompositionTimeline timeline;
    Path destination;
    VideoEncoderSettings video;
};
struct ProResMov {
    Path destination;
    VideoEncoderSettings video;
    Project project;
};
struct ProResComposition {
    CompositionTimeline timeline;
    Path destination;
    VideoEncoderSettings video;
};
struct Gif {
    ExportJobSettings job;
    std::int32_t quantizer_speed = 10;
    bool loop_playback = true;
    Path destination;
    Project project;
};
struct GifComposition {
    ExportJobSettings job;
    std::int32_t quantizer_speed = 10;
    bool loop_playback = true;
    CompositionTimeline timeline;
    Path destination;
};
struct WebM {
    Path destination;
    VideoEncoderSettings video;
    Project project;
};
struct WebMComposition {
    CompositionTimeline timeline;
    Path destination;
    VideoEncoderSettings video;
};
struct Lottie {
    ExportJobSettings job;
    Path destination;
    Project project;
};
struct Svg {
    double time_seconds = 0;
    Path destination;
    Project project;
};

} // namespace export_requests

/// One export, complete. It owns its copy of the document data, so later edits do not reach a running export.
using ExportRequest =
    std::variant<export_requests::PngStill, export_requests::PngSequence, export_requests::PngSequenceComposition,
                 export_requests::Mp4, export_requests::Mp4Composition, export_requests::ProResMov,
                 export_requests::ProResComposition, export_requests::Gif, export_requests::GifComposition,
                 export_requests::WebM, export_requests::WebMComposition, export_requests::Lottie,
                 export_requests::Svg>;

const std::filesystem::path& request_destination(const ExportRequest& request);

/// The checks shared by every time-range format, giving the frame count.
ExportResult<ValidatedExportJob> validate_export_job(const ExportJobSettings& job);
/// Every check of the request's kind, in a fixed order; the first failure is reported. Reads only the request.
ExportResult<void> validate_export_request(const ExportRequest& request);

/// Frames of `fps` over `seconds`, with the rounding noise of an exact decimal multiple absorbed.
double export_frame_count(double fps, double seconds);
/// `InvalidDestination` unless the path's last component is an ordinary name.
ExportResult<void> check_destination(const std::filesystem::path& destination);
/// Width, height and pixel count of a frame.
ExportResult<void> check_frame_size(std::uint32_t width, std::uint32_t height);
ExportResult<void> check_render_mode(const std::optional<RayTracingSettings>& mode);
ExportResult<void> check_gif_settings(const ExportJobSettings& job, std::int32_t quantizer_speed);
ExportResult<void> check_composition_range(const ExportJobSettings& job, const CompositionTimeline& timeline);

VideoEncoderSettings mp4_encoder_settings(const ExportJobSettings& job);
VideoEncoderSettings webm_encoder_settings(const ExportJobSettings& job);
VideoEncoderSettings prores_encoder_settings(const ExportJobSettings& job);

} // namespace corvane::exporting
