#include "corvane_base/invariant.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_export/encoder_arguments.hpp"
#include "corvane_export/export_frame.hpp"
#include "corvane_export/publish.hpp"
#include "corvane_export/raster_export.hpp"
#include "corvane_media/process/run_to_completion.hpp"
#include "corvane_media/process/streaming_process.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <limits>

namespace corvane::exporting {
namespace {

using namespace export_errors;
namespace requests = export_requests;

constexpr std::size_t max_audible_tracks = 64;
constexpr std::uint64_t max_staged_audio_bytes = std::uint64_t{1} << 31;
constexpr std::uint64_t max_encoder_stderr = 1 << 20;
constexpr std::uint64_t max_encoder_listing = 16 << 20;
constexpr auto encoder_listing_timeout = std::chrono::seconds(30);

/// What differs between the six video kinds of request.
struct VideoJob {
    ContainerKind container;
    std::filesystem::path destination;
    const VideoEncoderSettings* video;
    ExportSource source;
};

std::string_view extension_of(ContainerKind container) {
    switch (container) {
    case ContainerKind::Mp4: return ".mp4";
    case ContainerKind::Mov: return ".mov";
    case ContainerKind::WebM: return ".webm";
    }
    return "";
}

VideoJob video_job(const ExportRequest& request) {
    return std::visit(
        Overloaded{
            [](const requests::Mp4& r) {
                return VideoJob{ContainerKind::Mp4, r.destination, &r.video, &r.project};
            },
            [](const requests::Mp4Composition& r) {
                return VideoJob{ContainerKind::Mp4, r.destination, &r.video, &r.timeline};
            },
            [](const requests::ProResMov& r) {
                return VideoJob{ContainerKind::Mov, r.destination, &r.video, &r.project};
            },
            [](const requests::ProResComposition& r) {
                return VideoJob{ContainerKind::Mov, r.destination, &r.video, &r.timeline};
            },
            [](const requests::WebM& r) {
                return VideoJob{ContainerKind::WebM, r.destination, &r.video, &r.project};
            },
            [](const requests::WebMComposition& r) {
                return VideoJob{ContainerKind::WebM, r.destination, &r.video, &r.timeline};
            },
            [](const auto&) -> VideoJob { broken_invariant("only video requests reach the video export"); },
        },
        request);
}

std::vector<AudioSource> audio_sources(ExportSource source) {
    if (const auto* project = std::get_if<const document::Project*>(&source)) {
        return {{*project, 0.0, std::numeric_limits<double>::infinity()}};
    }
    std::vector<AudioSource> sources;
    for (const CompositionSegment& segment : std::get<const CompositionTimeline*>(source)->segments) {
        sources.push_back({&segment.project, segment.start_seconds,
                           segment.start_seconds + segment.project.timeline->settings.duration_seconds});
    }
    return sources;
}

} // namespace

ExportResult<std::vector<StagedAudioInput>> stage_audio_inputs(const std::vector<AudioSource>& sources,
                                                               const std::filesystem::path& folder,
                                                               double start_seconds, double end_seconds) {
    struct Heard {
        AudibleTrack track;
        const AudioSource* source;
    };
    std::vector<Heard> heard;
    for (const AudioSource& source : sources) {
        for (AudibleTrack& track : collect_audible_tracks(*source.project, start_seconds, end_seconds,
                                                          source.segment_start, source.segment_end)) {
            heard.push_back({std::move(track), &source});
        }
    }
    if (heard.size() > max_audible_tracks) return fail(TooManyAudibleTracks{heard.size(), max_audible_tracks});
    std::uint64_t bytes = 0;
    for (const Heard& entry : heard) {
        if (__builtin_add_overflow(bytes, entry.track.asset->bytes.size(), &bytes) || bytes > max_staged_audio_bytes) {
            return fail(StagedAudioTooLarge{max_staged_audio_bytes});
        }
    }
    std::vector<StagedAudioInput> inputs;
    for (const Heard& entry : heard) {
        const std::filesystem::path path = folder / staged_audio_name(inputs.size());
        CORVANE_TRY(write_new_file_synced(path, entry.track.asset->bytes.span()));
        inputs.push_back({path, entry.track.track, entry.source->segment_start, entry.source->segment_end});
    }
    return inputs;
}

ExportResult<void> remove_file_if_present(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) return fail(Write{path, IoFailure::of(error)});
    return {};
}

namespace {

std::string repaired_text(const Bytes& bytes) {
    return utf8::repaired(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string stderr_text(const media::ProcessOutput& output) {
    return std::string(utf8::trim(repaired_text(output.stderr_bytes)));
}

/// The candidates that this build of the encoder lists. One that it lacks, as the hardware encoders of other
/// systems, is passed over rather than started to fail; without a listing, or when it names none of them, each is
/// tried and fails in its own words.
std::vector<VideoEncoderKind> listed_candidates(std::vector<VideoEncoderKind> candidates,
                                                const std::filesystem::path& encoder, const CancelFlag& cancel) {
    if (candidates.size() < 2) return candidates;
    const auto listing = media::run_process_to_completion(
        {encoder, {"-hide_banner", "-encoders"}, encoder_listing_timeout, max_encoder_listing}, cancel);
    if (!listing || listing->status != 0) return candidates;
    const std::string capabilities = repaired_text(listing->stdout_bytes) + "\n" + repaired_text(listing->stderr_bytes);
    std::vector<VideoEncoderKind> listed;
    for (const VideoEncoderKind kind : candidates)
        if (encoder_lists(capabilities, encoder_name(kind))) listed.push_back(kind);
    return listed.empty() ? candidates : listed;
}

struct VideoFrameSink {
    media::StreamingProcess* process;
    std::filesystem::path encoder_path;
    std::uint64_t frame_bytes = 0;
    std::uint64_t maximum_frames = 0;
    std::uint64_t frames_written = 0;
    bool write_failed = false;
};

ExportResult<void> produce_video_frames(renderer::HeadlessRenderer& renderer, ExportSource source,
                                        const ValidatedExportJob& job, const CancelFlag& cancel,
                                        std::uint64_t& last_reported, const ExportEvents& events,
                                        VideoFrameSink& sink) {
    const ExportJobSettings& settings = job.settings;
    const std::uint64_t total = job.frame_count;
    for (std::uint64_t i = 0; i < total; ++i) {
        if (is_cancelled(cancel)) return fail(Cancelled{i, total});
        const double t = settings.start_seconds + static_cast<double>(i) / settings.fps;
        auto frame = render_export_frame(renderer, source, settings.width, settings.height, settings.render_mode,
                                         events.frame_reporter(i, total, t), cancel, t);
        if (!frame) {
            if (std::holds_alternative<Cancelled>(frame.error())) return fail(Cancelled{i, total});
            return fail(std::move(frame.error()));
        }
        if (is_cancelled(cancel)) return fail(Cancelled{i, total});
        if (sink.frames_written >= sink.maximum_frames) {
            return fail(EncoderUnavailable{
                sink.encoder_path, fmt::format("raw video producer wrote more than {} frame(s)", sink.maximum_frames)});
        }
        if (frame->pixels.size() != sink.frame_bytes) {
            return fail(EncoderUnavailable{sink.encoder_path, fmt::format("raw RGBA frame has {} bytes; expected {}",
                                                                          frame->pixels.size(), sink.frame_bytes)});
        }
        if (auto written = sink.process->write_input(std::move(frame->pixels), cancel); !written) {
            sink.write_failed = true;
            if (std::holds_alternative<media::media_errors::Cancelled>(written.error())) {
                return fail(Cancelled{sink.frames_written, sink.maximum_frames});
            }
            return fail(EncoderUnavailable{sink.encoder_path, media::display_media_error(written.error())});
        }
        ++sink.frames_written;
        if (i + 1 > last_reported) {
            last_reported = i + 1;
            events.progress({i + 1, total, t, 0, ExportStage::Render});
        }
    }
    return {};
}

ExportResult<void> check_video_request(const ExportRequest& request, const VideoJob& job) {
    const VideoEncoderSettings& video = *job.video;
    if (job.container == ContainerKind::Mp4 && video.crf > 51) return fail(InvalidH264Crf{video.crf});
    if (job.container == ContainerKind::WebM && video.crf > 63) return fail(InvalidWebmCrf{video.crf});
    return validate_export_request(request);
}

ExportResult<void> publish_encoded(const std::filesystem::path& output, const std::filesystem::path& destination) {
    auto file = File::open(output, O_RDONLY);
    if (!file) return fail(Write{output, IoFailure::of(file.error())});
    if (auto synced = file->sync(); !synced) return fail(Write{output, IoFailure::of(synced.error())});
    file->close();
    std::error_code error;
    std::filesystem::rename(output, destination, error);
    if (error) return fail(Publish{destination, IoFailure::of(error)});
    return {};
}

} // namespace

ExportResult<ExportOutcome> run_video_export(ExportRequest request, renderer::HeadlessRenderer& renderer,
                                             const CancelFlag& cancel, const ExportEvents& events) {
    const VideoJob job = video_job(request);
    const VideoEncoderSettings& video = *job.video;
    CORVANE_TRY(check_video_request(request, job));
    const ValidatedExportJob validated = CORVANE_TRY(validate_export_job(video.job));
    const ExportJobSettings& settings = validated.settings;
    const std::uint64_t frames = validated.frame_count;

    const std::filesystem::path folder = destination_folder(job.destination);
    auto output_folder = TemporaryFolder::create(folder, ".lumenfold-video-");
    if (!output_folder) return fail(StagingDirectoryCreation{folder, IoFailure::of(output_folder.error())});
    const std::filesystem::path output = output_folder->path() / fmt::format("encoded{}", extension_of(job.container));
    auto inputs_folder = TemporaryFolder::create(folder, ".lumenfold-video-inputs-");
    if (!inputs_folder) return fail(StagingDirectoryCreation{folder, IoFailure::of(inputs_folder.error())});
    const auto audio = CORVANE_TRY(stage_audio_inputs(audio_sources(job.source), inputs_folder->path(),
                                                      settings.start_seconds, settings.end_seconds));

    const std::vector<VideoEncoderKind> candidates =
        listed_candidates(job.container == ContainerKind::WebM
                              ? std::vector{VideoEncoderKind::SoftwareVp9}
                              : video_encoder_candidates(job.container == ContainerKind::Mov, video.video_encoder),
                          video.encoder_path, cancel);
    const double timeout_seconds = std::clamp(30 + 10 * (settings.end_seconds - settings.start_seconds), 30.0, 21600.0);
    std::uint64_t frame_bytes = 0;
    if (__builtin_mul_overflow(4 * std::uint64_t{settings.width}, std::uint64_t{settings.height}, &frame_bytes)) {
        return fail(
            EncoderUnavailable{video.encoder_path, "raw RGBA frame byte length exceeds the host address space"});
    }
    // The encoder runs in the staging folder's terms only: its own path may be relative to the search path, but
    // every file it is given is absolute, so that no name can pass for an option.
    const std::filesystem::path destination = std::filesystem::absolute(job.destination);

    std::vector<std::string> notes;
    std::uint64_t last_reported = 0;
    std::size_t attempts = 0;
    for (const VideoEncoderKind kind : candidates) {
        const media::ToolRequest tool{
            video.encoder_path,
            build_encoder_arguments({output, audio, settings.width, settings.height, frames,
                                     job.container == ContainerKind::Mov ? std::uint8_t{0} : video.crf,
                                     settings.start_seconds, settings.end_seconds, settings.fps,
                                     video.audio_sample_rate, video.audio_channels, job.container, kind}),
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(timeout_seconds)),
            max_encoder_stderr};
        auto process = media::spawn_streaming_process(tool, cancel);
        if (!process) {
            if (std::holds_alternative<media::media_errors::Cancelled>(process.error())) {
                return fail(Cancelled{frames, frames});
            }
            return fail(EncoderUnavailable{video.encoder_path, media::display_media_error(process.error())});
        }
        ++attempts;
        const bool has_next = attempts < candidates.size();
        VideoFrameSink sink{&*process, video.encoder_path, frame_bytes, frames};
        auto produced = produce_video_frames(renderer, job.source, validated, cancel, last_reported, events, sink);
        if (produced && sink.frames_written != frames) {
            produced = fail(
                EncoderUnavailable{video.encoder_path, fmt::format("raw video producer wrote {} frame(s); expected {}",
                                                                   sink.frames_written, frames)});
        }
        if (!produced) {
            // A frame that could not be handed over usually means that the encoder died; its own words say why.
            if (sink.write_failed && !is_cancelled(cancel)) {
                auto ended = std::move(*process).finish(cancel);
                if (ended && ended->status != 0) produced = fail(EncoderFailed{ended->status, stderr_text(*ended)});
            } else {
                (void)std::move(*process).terminate();
            }
            if (has_next && sink.write_failed && !is_cancelled(cancel)) {
                notes.push_back(fmt::format("{} stream failed: {}", encoder_label(kind), describe(produced.error())));
                CORVANE_TRY(remove_file_if_present(output));
                continue;
            }
            return fail(std::move(produced.error()));
        }
        auto finished = std::move(*process).finish(cancel);
        if (!finished) {
            if (std::holds_alternative<media::media_errors::Cancelled>(finished.error())) {
                return fail(Cancelled{frames, frames});
            }
            ExportError error = EncoderUnavailable{video.encoder_path, media::display_media_error(finished.error())};
            // An encoder that fails only at its end, say over its time-out, may still work in its fallback.
            if (has_next && !is_cancelled(cancel)) {
                notes.push_back(fmt::format("{} failed: {}", encoder_label(kind), describe(error)));
                CORVANE_TRY(remove_file_if_present(output));
                continue;
            }
            return fail(std::move(error));
        }
        if (finished->status == 0) {
            CORVANE_TRY(publish_encoded(output, destination));
            events.progress({frames, frames, settings.start_seconds + static_cast<double>(frames - 1) / settings.fps, 0,
                             ExportStage::Encode});
            return ExportOutcome{job.destination, {}, frames};
        }
        const std::string text = stderr_text(*finished);
        notes.push_back(fmt::format("{} failed: {}", encoder_label(kind), text));
        if (has_next) {
            if (is_cancelled(cancel)) return fail(Cancelled{frames, frames});
            CORVANE_TRY(remove_file_if_present(output));
            continue;
        }
        if (notes.size() == 1) return fail(EncoderFailed{finished->status, text});
        return fail(EncoderFailed{finished->status, fmt::format("{}", fmt::join(notes, "; "))});
    }
    broken_invariant("every video export has an encoder to try");
}

} // namespace corvane::exporting
