#pragma once

#include "corvane_export/export_events.hpp"
#include "corvane_export/export_request.hpp"

namespace corvane::exporting {

enum class PreflightTransparency : std::uint8_t { None, Binary, Full };

enum class PreflightIssueKind : std::uint8_t {
    DestinationExists,
    DestinationFolderMissing,
    EncoderMissing,
    EncoderCodecMissing,
    EncoderFallback,
    TransparencyLost,
    TransparencyReduced,
    ProjectFeatures,
};

struct PreflightIssue {
    std::string message;
    bool problem = false; ///< False for a note.
    PreflightIssueKind kind = PreflightIssueKind::DestinationExists;
    bool operator==(const PreflightIssue&) const = default;
};

/// What an export will produce and what on this machine stands in its way.
struct ExportPreflight {
    std::string format_label;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool has_time_range = false;
    double fps = 0;
    double start_seconds = 0;
    double last_frame_seconds = 0;
    std::uint64_t frame_count = 1;
    std::uint64_t estimated_rgba_bytes = 0;
    PreflightTransparency transparency = PreflightTransparency::Full;
    std::vector<PreflightIssue> issues;
    std::vector<ExportWarning> feature_warnings;
};

/// The validation error of an invalid request; otherwise the report. Reads the file system and, for video, asks
/// the encoder once for its list of encoders.
ExportResult<ExportPreflight> build_export_preflight(const ExportRequest& request);

/// The issues that stop an export from starting, with the code the refusal carries.
std::optional<std::string_view> blocking_code(const ExportPreflight& report, const PreflightIssue& issue);

} // namespace corvane::exporting
