#include "corvane_export/raster_export.hpp"

#include "corvane_base/file_creation_mask.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_export/export_frame.hpp"
#include "corvane_export/publish.hpp"
#include "corvane_export/traced_losses.hpp"
#include "corvane_image/gif_encoder.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <future>
#include <iterator>
#include <limits>
#include <sys/stat.h>
#include <thread>

namespace corvane::exporting {
namespace {

using namespace export_errors;
namespace requests = export_requests;

constexpr std::uint64_t max_gif_frames_in_flight = 8;
constexpr std::uint64_t max_gif_bytes_in_flight = 256 << 20;
constexpr double hundredths_per_second = 100;

ExportError with_frames(ExportError error, std::uint64_t completed, std::uint64_t total) {
    if (std::holds_alternative<Cancelled>(error)) return Cancelled{completed, total};
    return error;
}

ExportResult<ExportOutcome> export_still(const requests::PngStill& request, renderer::HeadlessRenderer& renderer,
                                         const CancelFlag& cancel, const ExportEvents& events) {
    CORVANE_TRY(check_frame_size(request.width, request.height));
    if (!std::isfinite(request.time_seconds) || request.time_seconds < 0) {
        return fail(InvalidStillTime{request.time_seconds});
    }
    CORVANE_TRY(check_render_mode(request.render_mode));
    if (is_cancelled(cancel)) return fail(Cancelled{0, 1});
    auto png = render_png_frame(renderer, &request.project, request.width, request.height, request.render_mode,
                                events.still_reporter(request.time_seconds), cancel, request.time_seconds);
    if (!png) return fail(with_frames(std::move(png.error()), 0, 1));
    if (is_cancelled(cancel)) return fail(Cancelled{0, 1});
    CORVANE_TRY(publish_export_file(request.destination, png->bytes));
    events.progress({1, 1, request.time_seconds, 0, ExportStage::Render});
    return ExportOutcome{request.destination, {}, 1};
}

/// Folders are made with 0777 before the process mask, as any folder a user creates.
void open_up_folder(const std::filesystem::path& folder) {
    const mode_t mask = file_creation_mask();
    // Only the permissions change: the staging folder keeps what marks it as a temporary.
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return;
    ::chmod(folder.c_str(), (status.st_mode & 07000) | (0777 & ~mask));
}

ExportResult<ExportOutcome> export_sequence(const ExportJobSettings& job, ExportSource source,
                                            const std::filesystem::path& destination,
                                            renderer::HeadlessRenderer& renderer, const CancelFlag& cancel,
                                            const ExportEvents& events) {
    const std::uint64_t frames = CORVANE_TRY(validate_export_job(job)).frame_count;
    if (const auto* timeline = std::get_if<const CompositionTimeline*>(&source)) {
        CORVANE_TRY(check_composition_range(job, **timeline));
    }
    CORVANE_TRY(check_destination(destination));
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::status(destination, ignored))) {
        return fail(SequenceDestinationExists{destination});
    }
    const std::filesystem::path folder = destination_folder(destination);
    std::filesystem::path named = destination;
    while (named.has_relative_path() && (named.filename().empty() || named.filename() == ".")) {
        named = named.parent_path();
    }
    const std::string name = utf8::repaired(named.filename().native());
    auto staging = TemporaryFolder::create(folder, "." + name + "-export-");
    if (!staging) return fail(StagingDirectoryCreation{folder, IoFailure::of(staging.error())});
    open_up_folder(staging->path());
    for (std::uint64_t i = 0; i < frames; ++i) {
        if (is_cancelled(cancel)) return fail(Cancelled{i, frames});
        const double t = job.start_seconds + static_cast<double>(i) / job.fps;
        auto png = render_png_frame(renderer, source, job.width, job.height, job.render_mode,
                                    events.frame_reporter(i, frames, t), cancel, t);
        if (!png) return fail(with_frames(std::move(png.error()), i, frames));
        if (is_cancelled(cancel)) return fail(Cancelled{i, frames});
        CORVANE_TRY(write_new_file_synced(staging->path() / fmt::format("frame_{:06}.png", i), png->bytes));
        events.progress({i + 1, frames, t, 0, ExportStage::Render});
    }
    CORVANE_TRY(publish_staging_folder(*staging, destination));
    return ExportOutcome{destination, {}, frames};
}

/// A frame being quantised and compressed, in the order of the animation.
struct EncodingGifFrame {
    std::uint64_t index = 0;
    double seconds = 0;
    std::future<Result<Bytes>> bytes;
};

bool is_ready(const EncodingGifFrame& frame) {
    return frame.bytes.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

/// Enough frames at once to keep every core busy, and few enough that their pixels stay within a bound.
std::size_t gif_frames_in_flight(std::uint32_t width, std::uint32_t height, std::int32_t quantizer_speed) {
    const image::ImageSize size{width, height};
    // The pixels, their palette indices and the quantiser's own tables.
    const std::uint64_t frame_bytes =
        5 * size.pixel_count() + image::quantizer_working_bytes(size, static_cast<int>(quantizer_speed));
    const std::uint64_t by_memory =
        std::max<std::uint64_t>(1, max_gif_bytes_in_flight / std::max<std::uint64_t>(frame_bytes, 1));
    const std::uint64_t by_threads = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<std::size_t>(std::min({by_memory, by_threads, max_gif_frames_in_flight}));
}

ExportResult<ExportOutcome> export_gif(const ExportJobSettings& job, std::int32_t quantizer_speed, bool loop_playback,
                                       ExportSource source, const std::filesystem::path& destination,
                                       renderer::HeadlessRenderer& renderer, const CancelFlag& cancel,
                                       const ExportEvents& events) {
    CORVANE_TRY(check_gif_settings(job, quantizer_speed));
    const std::uint64_t source_frames = CORVANE_TRY(validate_export_job(job)).frame_count;
    const bool composition = std::holds_alternative<const CompositionTimeline*>(source);
    if (composition) CORVANE_TRY(check_composition_range(job, *std::get<const CompositionTimeline*>(source)));
    CORVANE_TRY(check_destination(destination));
    const std::filesystem::path folder = destination_folder(destination);
    auto temporary = TemporaryFile::create_unnamed(
        folder, composition ? ".lumenfold-composition-" : ".lumenfold-animation-", ".gif");
    if (!temporary) return fail(TemporaryFileCreation{folder, IoFailure::of(temporary.error())});
    auto encoder = image::GifEncoder::create(temporary->file(), {job.width, job.height});
    if (!encoder) return fail(GifEncode{encoder.error()});
    if (loop_playback) {
        if (auto looped = encoder->write_loop_forever(); !looped) return fail(GifEncode{looped.error()});
    }
    const std::vector<GifFrameTiming> timings =
        gif_frame_timings(source_frames, job.fps, job.end_seconds - job.start_seconds);
    const std::uint64_t frames = timings.size();
    const image::ImageSize size{job.width, job.height};
    // Frames are rendered here, one after another, while the ones before them are quantised and compressed on
    // other threads; they are written in order as they come ready.
    std::deque<EncodingGifFrame> encoding;
    const std::size_t in_flight = gif_frames_in_flight(job.width, job.height, quantizer_speed);
    const auto write_oldest = [&]() -> ExportResult<void> {
        EncodingGifFrame oldest = std::move(encoding.front());
        encoding.pop_front();
        const auto bytes = oldest.bytes.get();
        if (!bytes) return fail(GifEncode{bytes.error()});
        if (auto written = encoder->write_encoded_frame(*bytes); !written) return fail(GifEncode{written.error()});
        events.progress({oldest.index + 1, frames, oldest.seconds, 0, ExportStage::Encode});
        return {};
    };
    for (std::uint64_t i = 0; i < frames; ++i) {
        if (is_cancelled(cancel)) return fail(Cancelled{i, frames});
        const auto [source_frame, delay] = timings[i];
        const double t = static_cast<double>(source_frame) / job.fps + job.start_seconds;
        auto frame = render_export_frame(renderer, source, job.width, job.height, job.render_mode,
                                         events.frame_reporter(i, frames, t), cancel, t);
        if (!frame) return fail(with_frames(std::move(frame.error()), i, frames));
        if (is_cancelled(cancel)) return fail(Cancelled{i, frames});
        encoding.push_back(
            {i, t, std::async(std::launch::async, [pixels = std::move(frame->pixels), size, quantizer_speed, delay] {
                 return image::encode_gif_frame(image::quantize_frame(pixels, size, quantizer_speed), size, delay);
             })});
        while (encoding.size() >= in_flight || (!encoding.empty() && is_ready(encoding.front()))) {
            CORVANE_TRY(write_oldest());
        }
    }
    while (!encoding.empty()) CORVANE_TRY(write_oldest());
    if (auto finished = encoder->finish(); !finished) {
        return fail(Write{destination, IoFailure::saying(finished.error())});
    }
    CORVANE_TRY(publish_temporary_file(*temporary, destination, destination));
    return ExportOutcome{
        destination, {}, frames, gif_slower_rate(timings, job.fps, job.end_seconds - job.start_seconds)};
}

} // namespace

std::vector<GifFrameTiming> gif_frame_timings(std::uint64_t frame_count, double fps, double range_seconds) {
    constexpr std::int64_t shortest = 2;
    constexpr std::int64_t longest = std::numeric_limits<std::uint16_t>::max();
    const auto start_of = [&](std::uint64_t frame) {
        return std::llround(hundredths_per_second * static_cast<double>(frame) / fps);
    };
    const std::int64_t end = std::llround(hundredths_per_second * range_seconds);
    std::vector<GifFrameTiming> timings;
    if (frame_count == 0) return timings;
    const auto add = [&](std::uint64_t frame, std::int64_t from, std::int64_t to) {
        timings.push_back({frame, static_cast<std::uint16_t>(std::clamp(to - from, shortest, longest))});
    };
    std::uint64_t shown = 0;
    std::int64_t shown_from = 0;
    for (std::uint64_t next = 1; next < frame_count; ++next) {
        const std::int64_t next_from = start_of(next);
        if (next_from - shown_from < shortest || end - next_from < shortest) continue;
        add(shown, shown_from, next_from);
        shown = next;
        shown_from = next_from;
    }
    add(shown, shown_from, end);
    return timings;
}

std::optional<SlowerFrameRate> gif_slower_rate(std::span<const GifFrameTiming> timings, double fps,
                                               double range_seconds) {
    const auto left_out = std::ranges::adjacent_find(
        timings, [](const GifFrameTiming& a, const GifFrameTiming& b) { return b.source_frame > a.source_frame + 1; });
    if (left_out == timings.end() || !(range_seconds > 0)) return std::nullopt;
    return SlowerFrameRate{fps, static_cast<double>(timings.size()) / range_seconds};
}

ExportResult<void> publish_staging_folder(TemporaryFolder& staging, const std::filesystem::path& destination) {
    if (auto moved = staging.persist(destination); !moved) {
        return fail(Publish{destination, IoFailure::of(moved.error())});
    }
    return {};
}

namespace {

/// Media that could not be decoded kept their posters, and 3D texts may have lost their bevels; the user hears of
/// each once.
void append_media_warnings(renderer::HeadlessRenderer& renderer, std::vector<ExportWarning>& warnings) {
    if (renderer.renderer.media) {
        for (std::string& failure : renderer.renderer.media->take_failures())
            warnings.push_back({std::move(failure), std::nullopt, media_failure_warning_kind});
    }
    for (const renderer::RenderNotice& notice : std::exchange(renderer.renderer.notices, {}))
        warnings.push_back({renderer::describe(notice), notice.entity, dropped_bevel_warning_kind});
}

ExportResult<ExportOutcome> export_rendered_frames(ExportRequest request, renderer::HeadlessRenderer& renderer,
                                                   const CancelFlag& cancel, const ExportEvents& events) {
    return std::visit(
        Overloaded{
            [&](const requests::PngStill& r) { return export_still(r, renderer, cancel, events); },
            [&](const requests::PngSequence& r) {
                return export_sequence(r.job, &r.project, r.destination, renderer, cancel, events);
            },
            [&](const requests::PngSequenceComposition& r) {
                return export_sequence(r.job, &r.timeline, r.destination, renderer, cancel, events);
            },
            [&](const requests::Gif& r) {
                return export_gif(r.job, r.quantizer_speed, r.loop_playback, &r.project, r.destination, renderer,
                                  cancel, events);
            },
            [&](const requests::GifComposition& r) {
                return export_gif(r.job, r.quantizer_speed, r.loop_playback, &r.timeline, r.destination, renderer,
                                  cancel, events);
            },
            [&](const requests::Lottie&) -> ExportResult<ExportOutcome> {
                return fail(UnsupportedRenderMode{"Lottie"});
            },
            [&](const requests::Svg&) -> ExportResult<ExportOutcome> { return fail(UnsupportedRenderMode{"SVG"}); },
            [&](const auto&) { return run_video_export(std::move(request), renderer, cancel, events); },
        },
        request);
}

} // namespace

ExportResult<ExportOutcome> run_raster_export(ExportRequest request, renderer::HeadlessRenderer& renderer,
                                              const CancelFlag& cancel, const ExportEvents& events) {
    std::vector<ExportWarning> traced_losses = path_traced_warnings(request);
    auto outcome = export_rendered_frames(std::move(request), renderer, cancel, events);
    if (!outcome) return outcome;
    std::ranges::move(traced_losses, std::back_inserter(outcome->warnings));
    append_media_warnings(renderer, outcome->warnings);
    return outcome;
}

} // namespace corvane::exporting
