#include "corvane_export/export_error.hpp"

#include "corvane_base/float_text.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_base/utf8.hpp"

#include <fmt/format.h>

namespace corvane::exporting {
namespace {

using namespace export_errors;

std::string number(double value) { return decimal_text(value); }
std::string number(float value) { return decimal_text(value); }
std::string id(const ProjectID& project) { return project.to_string(); }
std::string status_text(const std::optional<std::int32_t>& status) {
    return status ? fmt::format("Some({})", *status) : std::string("None");
}

struct Entry {
    std::string text;
    std::string_view code;
};

Entry entry(const InvalidDimensions& e) {
    return {fmt::format("export dimensions {}x{} must be between 1 and {}", e.width, e.height, e.maximum),
            "invalid_dimensions"};
}
Entry entry(const InvalidFps& e) {
    return {fmt::format("export FPS {} must be within (0, {}]", number(e.fps), number(e.maximum)), "invalid_fps"};
}
Entry entry(const InvalidGifFps& e) {
    return {fmt::format("GIF FPS {} must be within (0, {}]", number(e.fps), number(e.maximum)), "invalid_fps"};
}
Entry entry(const InvalidRange& e) {
    return {fmt::format("export range must be finite, non-negative, and increasing; got {}..{}", number(e.start),
                        number(e.end)),
            "invalid_range"};
}
Entry entry(const InvalidFrameCount& e) {
    return {fmt::format("export frame count {} must be between 1 and {}", number(e.count), e.maximum),
            "invalid_frame_count"};
}
Entry entry(const WorkloadTooLarge& e) {
    return {fmt::format("export workload requires {} RGBA bytes per frame and {} bytes in total; limits are {} per "
                        "frame and {} total",
                        e.bytes_per_frame, e.total_bytes, e.max_bytes_per_frame, e.max_total_bytes),
            "invalid_workload"};
}
Entry entry(const InvalidStillTime& e) {
    return {fmt::format("still export time must be finite and non-negative; got {}", number(e.time)), "invalid_time"};
}
Entry entry(const InvalidComposition& e) {
    return {fmt::format("invalid project composition: {}", document::describe(e.link)), "invalid_composition"};
}
Entry entry(const CompositionProjectMissing& e) {
    return {fmt::format("composition project {} does not exist", id(e.project)), "invalid_composition"};
}
Entry entry(const CompositionNotChainRoot& e) {
    return {fmt::format("composition project {} is not a chain root", id(e.project)), "invalid_composition"};
}
Entry entry(const CompositionTooShort&) {
    return {"composition export requires at least two linked projects", "invalid_composition"};
}
Entry entry(const CompositionInvalidDimensions& e) {
    return {fmt::format("composition project {} has invalid dimensions {}x{}", id(e.project), number(e.width),
                        number(e.height)),
            "invalid_dimensions"};
}
Entry entry(const CompositionSizeMismatch& e) {
    return {fmt::format("composition project {} is {}x{}; expected {}x{}", id(e.project), number(e.actual_width),
                        number(e.actual_height), number(e.expected_width), number(e.expected_height)),
            "invalid_dimensions"};
}
Entry entry(const CompositionInvalidDuration& e) {
    return {fmt::format("composition project {} has invalid duration {}", id(e.project), number(e.duration)),
            "invalid_range"};
}
Entry entry(const CompositionRangeExceedsDuration& e) {
    return {fmt::format("composition export range {}..{} exceeds global duration {}", number(e.start), number(e.end),
                        number(e.total_duration)),
            "invalid_range"};
}
Entry entry(const InvalidH264Crf& e) {
    return {fmt::format("H.264 CRF must be within [0, 51]; got {}", e.crf), "invalid_quality"};
}
Entry entry(const InvalidWebmCrf& e) {
    return {fmt::format("WebM CRF must be within [0, 63]; got {}", e.crf), "invalid_quality"};
}
Entry entry(const InvalidAudioSampleRate& e) {
    return {fmt::format("audio sample rate must be within [8000, 192000] Hz; got {}", e.rate),
            "invalid_audio_settings"};
}
Entry entry(const InvalidAudioChannels& e) {
    return {fmt::format("audio channels must be within [1, 8]; got {}", e.channels), "invalid_audio_settings"};
}
Entry entry(const TooManyAudibleTracks& e) {
    return {fmt::format("video export has {} audible tracks; the supported maximum is {}", e.count, e.maximum),
            "too_many_audio_tracks"};
}
Entry entry(const StagedAudioTooLarge& e) {
    return {fmt::format("staged audio payload exceeds the supported maximum of {} bytes", e.maximum),
            "audio_payload_too_large"};
}
Entry entry(const InvalidGifQuantizer& e) {
    return {fmt::format("GIF quantizer speed must be within [1, 30]; got {}", e.speed), "invalid_gif_quality"};
}
Entry entry(const UnsupportedRenderMode& e) {
    return {fmt::format("{} export does not support raster render modes", e.format), "unsupported_render_mode"};
}
Entry entry(const InvalidBatchSize& e) {
    return {fmt::format("export batch contains {} item(s); the supported range is 1..={}", e.count, e.maximum),
            "invalid_batch"};
}
Entry entry(const DuplicateBatchDestination& e) {
    return {fmt::format("export batch contains duplicate destination {}", path_text(e.path)),
            "duplicate_batch_destination"};
}
Entry entry(const InvalidDestination& e) {
    return {fmt::format("invalid export destination {}", path_text(e.path)), "invalid_destination"};
}
Entry entry(const SequenceDestinationExists& e) {
    return {fmt::format("sequence destination already exists: {}", path_text(e.path)), "destination_exists"};
}
Entry entry(const Cancelled& e) {
    return {fmt::format("export cancelled after {} of {} frames", e.completed, e.total), ""};
}
Entry entry(const Render& e) {
    return {fmt::format("render failed: {}", renderer::format_render_error(e.error)), "render_failed"};
}
Entry entry(const FrameDecode& e) {
    return {fmt::format("failed to decode rendered frame: {}", e.text), "frame_decode_failed"};
}
Entry entry(const GifEncode& e) { return {fmt::format("GIF encoding failed: {}", e.text), "gif_encode_failed"}; }
Entry entry(const LottieEncode& e) {
    return {fmt::format("Lottie JSON encoding failed: {}", e.text), "lottie_encode_failed"};
}
Entry entry(const TemporaryFileCreation& e) {
    return {fmt::format("failed to create temporary export in {}: {}", path_text(e.path), describe(e.io)),
            "staging_failed"};
}
Entry entry(const StagingDirectoryCreation& e) {
    return {fmt::format("failed to create sequence staging directory in {}: {}", path_text(e.path), describe(e.io)),
            "staging_failed"};
}
Entry entry(const Write& e) {
    return {fmt::format("failed to write {}: {}", path_text(e.path), describe(e.io)), "write_failed"};
}
Entry entry(const Publish& e) {
    return {fmt::format("failed to publish export to {}: {}", path_text(e.path), describe(e.io)), "publish_failed"};
}
Entry entry(const EncoderLaunch& e) {
    return {fmt::format("failed to launch {}: {}", path_text(e.path), describe(e.io)), "encoder_missing"};
}
Entry entry(const EncoderWait& e) {
    return {fmt::format("failed while waiting for encoder: {}", describe(e.io)), "encoder_wait_failed"};
}
Entry entry(const EncoderFailed& e) {
    return {fmt::format("encoder failed with status {}: {}", status_text(e.status), e.stderr_text), "encoder_failed"};
}
Entry entry(const EncoderUnavailable& e) {
    return {fmt::format("encoder {} could not run: {}", path_text(e.path), e.message), "encoder_process_failed"};
}
Entry entry(const WorkerLaunch& e) {
    return {fmt::format("failed to launch export worker: {}", describe(e.io)), "worker_launch_failed"};
}

} // namespace

std::string describe(const IoFailure& failure) {
    if (!failure.text.empty() || !failure.code) return failure.text;
    return fmt::format("{} (os error {})", failure.code.message(), failure.code.value());
}

std::string path_text(const std::filesystem::path& path) { return utf8::repaired(path.native()); }

std::string describe(const ExportError& error) {
    return std::visit([](const auto& e) { return entry(e).text; }, error);
}

std::string_view diagnostic_code(const ExportError& error) {
    return std::visit([](const auto& e) { return entry(e).code; }, error);
}

} // namespace corvane::exporting
