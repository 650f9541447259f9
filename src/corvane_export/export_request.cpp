#include "corvane_export/export_request.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_media/media_tools.hpp"

#include <cmath>
#include <limits>

namespace corvane::exporting {
namespace {

using namespace export_errors;
namespace requests = export_requests;

constexpr std::uint16_t max_samples = 1024;
constexpr std::uint8_t max_bounces = 16;
constexpr std::uint8_t max_h264_crf = 51;
constexpr std::uint8_t max_webm_crf = 63;
constexpr std::int32_t fastest_quantizer = 30;

std::uint64_t saturating_product(std::uint64_t a, std::uint64_t b) {
    std::uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<std::uint64_t>::max() : product;
}

WorkloadTooLarge workload(std::uint64_t frame_bytes, std::uint64_t total) {
    return {frame_bytes, total, max_frame_bytes, max_total_bytes};
}

ExportResult<void> check_still_time(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return fail(InvalidStillTime{seconds});
    return {};
}

ExportResult<void> check_audio(const VideoEncoderSettings& video) {
    if (video.audio_sample_rate < 8000 || video.audio_sample_rate > 192000) {
        return fail(InvalidAudioSampleRate{video.audio_sample_rate});
    }
    if (video.audio_channels < 1 || video.audio_channels > 8) return fail(InvalidAudioChannels{video.audio_channels});
    return {};
}

ExportResult<void> check_video(const VideoEncoderSettings& video, std::optional<std::uint8_t> max_crf, bool webm) {
    if (max_crf && video.crf > *max_crf) {
        if (webm) return fail(InvalidWebmCrf{video.crf});
        return fail(InvalidH264Crf{video.crf});
    }
    CORVANE_TRY(check_audio(video));
    CORVANE_TRY(validate_export_job(video.job));
    return {};
}

VideoEncoderSettings encoder_settings(const ExportJobSettings& job, std::uint8_t crf) {
    return {media::locate_media_tool("ffmpeg"), job, 48000, 2, 4, crf};
}

} // namespace

double export_frame_count(double fps, double seconds) {
    const double frames = fps * seconds;
    return std::ceil(frames - 8 * std::numeric_limits<double>::epsilon() * std::max(std::abs(frames), 1.0));
}

ExportResult<void> check_destination(const std::filesystem::path& destination) {
    // Trailing separators and "." do not count; ".." is never resolved, since it names no file.
    std::filesystem::path last;
    for (const std::filesystem::path& component : destination.relative_path()) {
        if (!component.empty() && component != ".") last = component;
    }
    if (last.empty() || last == "..") return fail(InvalidDestination{destination});
    return {};
}

ExportResult<void> check_frame_size(std::uint32_t width, std::uint32_t height) {
    if (width < 1 || width > max_export_side || height < 1 || height > max_export_side) {
        return fail(InvalidDimensions{width, height, max_export_side});
    }
    const std::uint64_t pixels = std::uint64_t{width} * height;
    if (pixels > max_export_pixels) return fail(workload(4 * pixels, 4 * pixels));
    return {};
}

ExportResult<void> check_render_mode(const std::optional<RayTracingSettings>& mode) {
    if (mode && (mode->samples_per_pixel < 1 || mode->samples_per_pixel > max_samples || mode->max_bounces < 1 ||
                 mode->max_bounces > max_bounces)) {
        return fail(
            Render{renderer::render_errors::InvalidRayTracingSettings{mode->samples_per_pixel, mode->max_bounces}});
    }
    return {};
}

ExportResult<ValidatedExportJob> validate_export_job(const ExportJobSettings& job) {
    CORVANE_TRY(check_frame_size(job.width, job.height));
    CORVANE_TRY(check_render_mode(job.render_mode));
    if (!std::isfinite(job.fps) || job.fps <= 0 || job.fps > max_export_fps) {
        return fail(InvalidFps{job.fps, max_export_fps});
    }
    if (!std::isfinite(job.start_seconds) || job.start_seconds < 0 || !std::isfinite(job.end_seconds) ||
        !(job.end_seconds > job.start_seconds)) {
        return fail(InvalidRange{job.start_seconds, job.end_seconds});
    }
    const double count = export_frame_count(job.fps, job.end_seconds - job.start_seconds);
    if (!std::isfinite(count) || count < 1 || count > static_cast<double>(max_frame_count)) {
        return fail(InvalidFrameCount{count, max_frame_count});
    }
    const auto frames = static_cast<std::uint64_t>(count);
    const std::uint64_t frame_bytes = 4 * std::uint64_t{job.width} * job.height;
    const std::uint64_t total = saturating_product(frame_bytes, frames);
    if (total > max_total_bytes) return fail(workload(frame_bytes, total));
    return ValidatedExportJob{job, frames};
}

ExportResult<void> check_gif_settings(const ExportJobSettings& job, std::int32_t quantizer_speed) {
    if (job.fps > max_gif_fps) return fail(InvalidGifFps{job.fps, max_gif_fps});
    if (quantizer_speed < 1 || quantizer_speed > fastest_quantizer) return fail(InvalidGifQuantizer{quantizer_speed});
    return {};
}

ExportResult<void> check_composition_range(const ExportJobSettings& job, const CompositionTimeline& timeline) {
    if (job.end_seconds > timeline.total_duration) {
        return fail(CompositionRangeExceedsDuration{job.start_seconds, job.end_seconds, timeline.total_duration});
    }
    return {};
}

const std::filesystem::path& request_destination(const ExportRequest& request) {
    return std::visit([](const auto& r) -> const std::filesystem::path& { return r.destination; }, request);
}

ExportResult<void> validate_export_request(const ExportRequest& request) {
    CORVANE_TRY(check_destination(request_destination(request)));
    return std::visit(Overloaded{
                          [](const requests::PngStill& r) -> ExportResult<void> {
                              CORVANE_TRY(check_frame_size(r.width, r.height));
                              CORVANE_TRY(check_still_time(r.time_seconds));
                              return check_render_mode(r.render_mode);
                          },
                          [](const requests::PngSequence& r) -> ExportResult<void> {
                              CORVANE_TRY(validate_export_job(r.job));
                              return {};
                          },
                          [](const requests::PngSequenceComposition& r) -> ExportResult<void> {
                              CORVANE_TRY(validate_export_job(r.job));
                              return check_composition_range(r.job, r.timeline);
                          },
                          [](const requests::Mp4& r) { return check_video(r.video, max_h264_crf, false); },
                          [](const requests::Mp4Composition& r) -> ExportResult<void> {
                              CORVANE_TRY(check_video(r.video, max_h264_crf, false));
                              return check_composition_range(r.video.job, r.timeline);
                          },
                          [](const requests::ProResMov& r) { return check_video(r.video, std::nullopt, false); },
                          [](const requests::ProResComposition& r) -> ExportResult<void> {
                              CORVANE_TRY(check_video(r.video, std::nullopt, false));
                              return check_composition_range(r.video.job, r.timeline);
                          },
                          [](const requests::WebM& r) { return check_video(r.video, max_webm_crf, true); },
                          [](const requests::WebMComposition& r) -> ExportResult<void> {
                              CORVANE_TRY(check_video(r.video, max_webm_crf, true));
                              return check_composition_range(r.video.job, r.timeline);
                          },
                          [](const requests::Gif& r) -> ExportResult<void> {
                              CORVANE_TRY(check_gif_settings(r.job, r.quantizer_speed));
                              CORVANE_TRY(validate_export_job(r.job));
                              return {};
                          },
                          [](const requests::GifComposition& r) -> ExportResult<void> {
                              CORVANE_TRY(check_gif_settings(r.job, r.quantizer_speed));
                              CORVANE_TRY(validate_export_job(r.job));
                              return check_composition_range(r.job, r.timeline);
                          },
                          [](const requests::Lottie& r) -> ExportResult<void> {
                              if (r.job.render_mode) return fail(UnsupportedRenderMode{"Lottie"});
                              CORVANE_TRY(validate_export_job(r.job));
                              return {};
                          },
                          [](const requests::Svg& r) { return check_still_time(r.time_seconds); },
                      },
                      request);
}

VideoEncoderSettings mp4_encoder_settings(const ExportJobSettings& job) { return encoder_settings(job, 18); }
VideoEncoderSettings webm_encoder_settings(const ExportJobSettings& job) { return encoder_settings(job, 24); }
VideoEncoderSettings prores_encoder_settings(const ExportJobSettings& job) { return encoder_settings(job, 0); }

} // namespace corvane::exporting
