#pragma once

#include "corvane_document/scene/project_link_error.hpp"
#include "corvane_document/types/ids.hpp"
#include "corvane_renderer/render_error.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

namespace corvane::exporting {

/// An I/O failure: the system's error, or a sentence of our own where no system call failed.
struct IoFailure {
    std::error_code code;
    std::string text;
    static IoFailure of(std::error_code code) { return {code, {}}; }
    static IoFailure saying(std::string text) { return {{}, std::move(text)}; }
    bool operator==(const IoFailure&) const = default;
};
/// "No such file or directory (os error 2)" for a system error.
std::string describe(const IoFailure& failure);

namespace export_errors {

using document::ProjectID;
using Path = std::filesystem::path;

struct InvalidDimensions {
    std::uint32_t width = 0, height = 0, maximum = 0;
    bool operator==(const InvalidDimensions&) const = default;
};
struct InvalidFps {
    double fps = 0, maximum = 0;
    bool operator==(const InvalidFps&) const = default;
};
struct InvalidGifFps {
    double fps = 0, maximum = 0;
    bool operator==(const InvalidGifFps&) const = default;
};
struct InvalidRange {
    double start = 0, end = 0;
    bool operator==(const InvalidRange&) const = default;
};
struct InvalidFrameCount {
    double count = 0;
    std::uint64_t maximum = 0;
    bool operator==(const InvalidFrameCount&) const = default;
};
struct WorkloadTooLarge {
    std::uint64_t bytes_per_frame = 0, total_bytes = 0, max_bytes_per_frame = 0, max_total_bytes = 0;
    bool operator==(const WorkloadTooLarge&) const = default;
};
struct InvalidStillTime {
    double time = 0;
    bool operator==(const InvalidStillTime&) const = default;
};
struct InvalidComposition {
    document::ProjectLinkError link;
    bool operator==(const InvalidComposition&) const = default;
};
struct CompositionProjectMissing {
    ProjectID project;
    bool operator==(const CompositionProjectMissing&) const = default;
};
struct CompositionNotChainRoot {
    ProjectID project;
    bool operator==(const CompositionNotChainRoot&) const = default;
};
struct CompositionTooShort {
    bool operator==(const CompositionTooShort&) const = default;
};
struct CompositionInvalidDimensions {
    ProjectID project;
    float width = 0, height = 0;
    bool operator==(const CompositionInvalidDimensions&) const = default;
};
struct CompositionSizeMismatch {
    ProjectID project;
    float expected_width = 0, expected_height = 0, actual_width = 0, actual_height = 0;
    bool operator==(const CompositionSizeMismatch&) const = default;
};
struct CompositionInvalidDuration {
    ProjectID project;
    double duration = 0;
    bool operator==(const CompositionInvalidDuration&) const = default;
};
struct CompositionRangeExceedsDuration {
    double start = 0, end = 0, total_duration = 0;
    bool operator==(const CompositionRangeExceedsDuration&) const = default;
};
struct InvalidH264Crf {
    std::uint8_t crf = 0;
    bool operator==(const InvalidH264Crf&) const = default;
};
struct InvalidWebmCrf {
    std::uint8_t crf = 0;
    bool operator==(const InvalidWebmCrf&) const = default;
};
struct InvalidAudioSampleRate {
    std::uint32_t rate = 0;
    bool operator==(const InvalidAudioSampleRate&) const = default;
};
struct InvalidAudioChannels {
    std::uint16_t channels = 0;
    bool operator==(const InvalidAudioChannels&) const = default;
};
struct TooManyAudibleTracks {
    std::uint64_t count = 0, maximum = 0;
    bool operator==(const TooManyAudibleTracks&) const = default;
};
struct StagedAudioTooLarge {
    std::uint64_t maximum = 0;
    bool operator==(const StagedAudioTooLarge&) const = default;
};
struct InvalidGifQuantizer {
    std::int32_t speed = 0;
    bool operator==(const InvalidGifQuantizer&) const = default;
};
struct UnsupportedRenderMode {
    std::string_view format;
    bool operator==(const UnsupportedRenderMode&) const = default;
};
struct InvalidBatchSize {
    std::uint64_t count = 0, maximum = 0;
    bool operator==(const InvalidBatchSize&) const = default;
};
struct DuplicateBatchDestination {
    Path path;
    bool operator==(const DuplicateBatchDestination&) const = default;
};
struct InvalidDestination {
    Path path;
    bool operator==(const InvalidDestination&) const = default;
};
struct SequenceDestinationExists {
    Path path;
    bool operator==(const SequenceDestinationExists&) const = default;
};
struct Cancelled {
    std::uint64_t completed = 0, total = 0;
    bool operator==(const Cancelled&) const = default;
};
struct Render {
    renderer::RenderError error;
    bool operator==(const Render&) const = default;
};
struct FrameDecode {
    std::string text;
    bool operator==(const FrameDecode&) const = default;
};
struct GifEncode {
    std::string text;
    bool operator==(const GifEncode&) const = default;
};
struct LottieEncode {
    std::string text;
    bool operator==(const LottieEncode&) const = default;
};
struct TemporaryFileCreation {
    Path path;
    IoFailure io;
    bool operator==(const TemporaryFileCreation&) const = default;
};
struct StagingDirectoryCreation {
    Path path;
    IoFailure io;
    bool operator==(const StagingDirectoryCreation&) const = default;
};
struct Write {
    Path path;
    IoFailure io;
    bool operator==(const Write&) const = default;
};
struct Publish {
    Path path;
    IoFailure io;
    bool operator==(const Publish&) const = default;
};
struct EncoderLaunch {
    Path path;
    IoFailure io;
    bool operator==(const EncoderLaunch&) const = default;
};
struct EncoderWait {
    IoFailure io;
    bool operator==(const EncoderWait&) const = default;
};
/// No status when a signal ended the encoder.
struct EncoderFailed {
    std::optional<std::int32_t> status;
    std::string stderr_text;
    bool operator==(const EncoderFailed&) const = default;
};
struct EncoderUnavailable {
    Path path;
    std::string message;
    bool operator==(const EncoderUnavailable&) const = default;
};
struct WorkerLaunch {
    IoFailure io;
    bool operator==(const WorkerLaunch&) const = default;
};

} // namespace export_errors

/// Every failure of an export. The order of the alternatives is fixed.
using ExportError = std::variant<
    export_errors::InvalidDimensions, export_errors::InvalidFps, export_errors::InvalidGifFps,
    export_errors::InvalidRange, export_errors::InvalidFrameCount, export_errors::WorkloadTooLarge,
    export_errors::InvalidStillTime, export_errors::InvalidComposition, export_errors::CompositionProjectMissing,
    export_errors::CompositionNotChainRoot, export_errors::CompositionTooShort,
    export_errors::CompositionInvalidDimensions, export_errors::CompositionSizeMismatch,
    export_errors::CompositionInvalidDuration, export_errors::CompositionRangeExceedsDuration,
    export_errors::InvalidH264Crf, export_errors::InvalidWebmCrf, export_errors::InvalidAudioSampleRate,
    export_errors::InvalidAudioChannels, export_errors::TooManyAudibleTracks, export_errors::StagedAudioTooLarge,
    export_errors::InvalidGifQuantizer, export_errors::UnsupportedRenderMode, export_errors::InvalidBatchSize,
    export_errors::DuplicateBatchDestination, export_errors::InvalidDestination,
    export_errors::SequenceDestinationExists, export_errors::Cancelled, export_errors::Render,
    export_errors::FrameDecode, export_errors::GifEncode, export_errors::LottieEncode,
    export_errors::TemporaryFileCreation, export_errors::StagingDirectoryCreation, export_errors::Write,
    export_errors::Publish, export_errors::EncoderLaunch, export_errors::EncoderWait, export_errors::EncoderFailed,
    export_errors::EncoderUnavailable, export_errors::WorkerLaunch>;

template <class T>
using ExportResult = Result<T, ExportError>;

/// The sentence people read.
std::string describe(const ExportError& error);
/// The stable snake_case code that scripts key on; empty for `Cancelled`, which is shown as a cancelled export.
std::string_view diagnostic_code(const ExportError& error);

/// A path as messages show it, with bytes that are not UTF-8 replaced.
std::string path_text(const std::filesystem::path& path);

} // namespace corvane::exporting
