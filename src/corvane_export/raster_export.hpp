#pragma once

#include "corvane_base/temporary_file.hpp"
#include "corvane_export/encoder_arguments.hpp"
#include "corvane_export/export_events.hpp"
#include "corvane_export/export_request.hpp"
#include "corvane_renderer/headless.hpp"

#include <span>

namespace corvane::exporting {

/// Exports every kind of request that needs rendered pixels: stills, sequences, GIF and video. Nothing partial
/// reaches the destination; every temporary item is removed on failure and cancellation. Sends only progress.
ExportResult<ExportOutcome> run_raster_export(ExportRequest request, renderer::HeadlessRenderer& renderer,
                                              const CancelFlag& cancel, const ExportEvents& events);

/// Renames a finished staging folder onto the destination in one step.
ExportResult<void> publish_staging_folder(TemporaryFolder& staging, const std::filesystem::path& destination);

/// One frame of an exported GIF: the frame of the range it shows, and for how long.
struct GifFrameTiming {
    std::uint64_t source_frame = 0;
    /// Hundredths of a second, at least 2: browsers draw a shorter delay as 10.
    std::uint16_t delay = 2;
    bool operator==(const GifFrameTiming&) const = default;
};

/// The frames of a GIF of `frame_count` frames at `fps` over `range_seconds`, whose delays add up to the range
/// rounded to hundredths. Each frame ends at its successor's start rounded to hundredths, so that no error builds
/// up; a frame that would last less than 2 hundredths is left out, its predecessor lasting in its place, so that
/// above 50 frames a second fewer frames are kept.
std::vector<GifFrameTiming> gif_frame_timings(std::uint64_t frame_count, double fps, double range_seconds);

/// The rate those timings play at, when they left out a frame between two they kept and so play slower than `fps`.
/// A last frame that the range cuts short changes no rate.
std::optional<SlowerFrameRate> gif_slower_rate(std::span<const GifFrameTiming> timings, double fps,
                                               double range_seconds);

/// The video branch of `run_raster_export`.
ExportResult<ExportOutcome> run_video_export(ExportRequest request, renderer::HeadlessRenderer& renderer,
                                             const CancelFlag& cancel, const ExportEvents& events);

/// Copies the media of every track heard in the range into `folder`, as the encoder's audio inputs.
ExportResult<std::vector<StagedAudioInput>> stage_audio_inputs(const std::vector<AudioSource>& sources,
                                                               const std::filesystem::path& folder,
                                                               double start_seconds, double end_seconds);

/// A file that does not exist counts as removed.
ExportResult<void> remove_file_if_present(const std::filesystem::path& path);

} // namespace corvane::exporting
