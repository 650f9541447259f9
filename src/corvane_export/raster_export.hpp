#pragma once

#include "corvane_base/temporary_file.hpp"
#include "corvane_export/encoder_arguments.hpp"
#include "corvane_export/export_events.hpp"
#include "corvane_export/export_request.hpp"
#include "corvane_renderer/headless.hpp"

namespace corvane::exporting {

/// Exports every kind of request that needs rendered pixels: stills, sequences, GIF and video. Nothing partial
/// reaches the destination; every temporary item is removed on failure and cancellation. Sends only progress.
ExportResult<ExportOutcome> run_raster_export(ExportRequest request, renderer::HeadlessRenderer& renderer,
                                              const CancelFlag& cancel, const ExportEvents& events);

/// Renames a finished staging folder onto the destination in one step.
ExportResult<void> publish_staging_folder(TemporaryFolder& staging, const std::filesystem::path& destination);

/// round(100 / fps) hundredths, within 1..100.
std::uint16_t gif_frame_delay(double fps);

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
