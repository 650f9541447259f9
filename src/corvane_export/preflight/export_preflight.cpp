#include "corvane_export/preflight/export_preflight.hpp"
#include "corvane_export/svg/svg_export.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_export/encoder_arguments.hpp"
#include "corvane_export/lottie/lottie_export.hpp"
#include "corvane_export/raster_export.hpp"
#include "corvane_export/traced_losses.hpp"
#include "corvane_media/process/run_to_completion.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace corvane::exporting {
namespace {

namespace requests = export_requests;
using Kind = PreflightIssueKind;

constexpr std::string_view sequence_label = "PNG sequence";
constexpr std::uint64_t max_capability_output = 16 << 20;

enum class Format : std::uint8_t { Png, Sequence, Mp4, ProRes, Gif, WebM, Lottie, Svg };

struct Summary {
    Format format;
    const ExportJobSettings* job = nullptr;
    const VideoEncoderSettings* video = nullptr;
    std::vector<const document::Project*> projects;
    const CompositionTimeline* timeline = nullptr;
};

std::vector<const document::Project*> segment_projects(const CompositionTimeline& timeline) {
    std::vector<const document::Project*> projects;
    for (const CompositionSegment& segment : timeline.segments) projects.push_back(&segment.project);
    return projects;
}

Summary summarize(const ExportRequest& request) {
    return std::visit(
        Overloaded{
            [](const requests::PngStill& r) {
                return Summary{Format::Png, nullptr, nullptr, {&r.project}};
            },
            [](const requests::PngSequence& r) {
                return Summary{Format::Sequence, &r.job, nullptr, {&r.project}};
            },
            [](const requests::PngSequenceComposition& r) {
                return Summary{Format::Sequence, &r.job, nullptr, segment_projects(r.timeline), &r.timeline};
            },
            [](const requests::Mp4& r) {
                return Summary{Format::Mp4, &r.video.job, &r.video, {&r.project}};
            },
            [](const requests::Mp4Composition& r) {
                return Summary{Format::Mp4, &r.video.job, &r.video, segment_projects(r.timeline), &r.timeline};
            },
            [](const requests::ProResMov& r) {
                return Summary{Format::ProRes, &r.video.job, &r.video, {&r.project}};
            },
            [](const requests::ProResComposition& r) {
                return Summary{Format::ProRes, &r.video.job, &r.video, segment_projects(r.timeline), &r.timeline};
            },
            [](const requests::Gif& r) {
                return Summary{Format::Gif, &r.job, nullptr, {&r.project}};
            },
            [](const requests::GifComposition& r) {
                return Summary{Format::Gif, &r.job, nullptr, segment_projects(r.timeline), &r.timeline};
            },
            [](const requests::WebM& r) {
                return Summary{Format::WebM, &r.video.job, &r.video, {&r.project}};
            },
            [](const requests::WebMComposition& r) {
                return Summary{Format::WebM, &r.video.job, &r.video, segment_projects(r.timeline), &r.timeline};
            },
            [](const requests::Lottie& r) {
                return Summary{Format::Lottie, &r.job, nullptr, {&r.project}};
            },
            [](const requests::Svg& r) {
                return Summary{Format::Svg, nullptr, nullptr, {&r.project}};
            },
        },
        request);
}

std::string_view label_of(Format format) {
    switch (format) {
    case Format::Png: return "PNG";
    case Format::Sequence: return sequence_label;
    case Format::Mp4: return "MP4 / H.264";
    case Format::ProRes: return "MOV / ProRes 4444";
    case Format::Gif: return "GIF";
    case Format::WebM: return "WebM / VP9";
    case Format::Lottie: return "Lottie JSON";
    case Format::Svg: return "SVG";
    }
    return "";
}

std::uint32_t frame_extent(float extent) {
    const double rounded = std::round(std::max(1.0, static_cast<double>(extent)));
    if (!std::isfinite(rounded)) return std::isnan(rounded) ? 1 : std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(std::min(rounded, 4294967295.0));
}

std::string text_of(const Bytes& bytes) {
    return utf8::repaired(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool has_audible_track(const Summary& summary) {
    const ExportJobSettings& job = *summary.job;
    if (!summary.timeline) {
        return !collect_audible_tracks(*summary.projects.front(), job.start_seconds, job.end_seconds, 0,
                                       std::numeric_limits<double>::infinity())
                    .empty();
    }
    for (const CompositionSegment& segment : summary.timeline->segments) {
        const double end = segment.start_seconds + segment.project.timeline->settings.duration_seconds;
        if (!collect_audible_tracks(segment.project, job.start_seconds, job.end_seconds, segment.start_seconds, end)
                 .empty()) {
            return true;
        }
    }
    return false;
}

/// Why the encoder could not be run, in the system's own words where the system said why.
std::string start_failure(const media::MediaError& error) {
    if (std::holds_alternative<media::media_errors::ToolUnavailable>(error))
        return std::make_error_code(std::errc::no_such_file_or_directory).message();
    if (const auto* io = std::get_if<media::media_errors::Io>(&error)) return io->error.message();
    return media::display_media_error(error);
}

void check_encoder(const Summary& summary, std::vector<PreflightIssue>& issues) {
    const VideoEncoderSettings& video = *summary.video;
    const std::string program = path_text(video.encoder_path);
    auto run = media::run_process_to_completion(
        {video.encoder_path, {"-hide_banner", "-encoders"}, std::chrono::seconds(30), max_capability_output}, {});
    if (!run) {
        issues.push_back(
            {fmt::format("the configured encoder '{}' is unavailable: {}", program, start_failure(run.error())), true,
             Kind::EncoderMissing});
        return;
    }
    if (run->status != 0) {
        issues.push_back({fmt::format("the configured encoder '{}' could not report capabilities: {}", program,
                                      utf8::trim(text_of(run->stderr_bytes))),
                          true, Kind::EncoderMissing});
        return;
    }
    const std::string capabilities = text_of(run->stdout_bytes) + "\n" + text_of(run->stderr_bytes);
    std::vector<std::string_view> candidates;
    ContainerKind container = ContainerKind::WebM;
    if (summary.format == Format::WebM) {
        candidates.push_back(encoder_name(VideoEncoderKind::SoftwareVp9));
    } else {
        container = summary.format == Format::Mp4 ? ContainerKind::Mp4 : ContainerKind::Mov;
        for (const VideoEncoderKind kind :
             video_encoder_candidates(summary.format == Format::ProRes, video.video_encoder)) {
            candidates.push_back(encoder_name(kind));
        }
    }
    std::vector<std::string> missing;
    const auto available =
        std::ranges::find_if(candidates, [&](std::string_view name) { return encoder_lists(capabilities, name); });
    if (available == candidates.end()) {
        missing.push_back(fmt::format("one of ({})", fmt::join(candidates, ", ")));
    } else if (available != candidates.begin()) {
        issues.push_back({fmt::format("{} is unavailable; export will use {}", candidates.front(), *available), false,
                          Kind::EncoderFallback});
    }
    if (has_audible_track(summary) && !encoder_lists(capabilities, audio_codec_name(container))) {
        missing.emplace_back(audio_codec_name(container));
    }
    if (!missing.empty()) {
        issues.push_back({fmt::format("encoder '{}' is missing {} required {}: {}", program, missing.size(),
                                      missing.size() == 1 ? "codec" : "codecs", fmt::join(missing, ", ")),
                          true, Kind::EncoderCodecMissing});
    }
}

void check_transparency(const Summary& summary, std::vector<PreflightIssue>& issues) {
    if (summary.format != Format::Mp4 && summary.format != Format::Gif) return;
    for (const document::Project* project : summary.projects) {
        if (!(project->background_color.a < 1)) continue;
        if (summary.format == Format::Mp4) {
            issues.push_back({"MP4 / H.264 cannot preserve transparent pixels", true, Kind::TransparencyLost});
        } else {
            issues.push_back(
                {"GIF reduces partial transparency to a binary transparent color", true, Kind::TransparencyReduced});
        }
        return;
    }
}

} // namespace

ExportResult<ExportPreflight> build_export_preflight(const ExportRequest& request) {
    CORVANE_TRY(validate_export_request(request));
    const Summary summary = summarize(request);
    ExportPreflight report;
    report.format_label = label_of(summary.format);
    if (summary.job) {
        const ValidatedExportJob job = *validate_export_job(*summary.job);
        report.width = job.settings.width;
        report.height = job.settings.height;
        report.has_time_range = true;
        report.fps = job.settings.fps;
        report.start_seconds = job.settings.start_seconds;
        report.frame_count = job.frame_count;
        report.last_frame_seconds =
            job.settings.start_seconds + static_cast<double>(job.frame_count - 1) / job.settings.fps;
    } else if (const auto* still = std::get_if<requests::PngStill>(&request)) {
        report.width = still->width;
        report.height = still->height;
        report.start_seconds = report.last_frame_seconds = still->time_seconds;
    } else {
        const auto& svg = std::get<requests::Svg>(request);
        report.width = frame_extent(svg.project.frame.width());
        report.height = frame_extent(svg.project.frame.height());
        report.start_seconds = report.last_frame_seconds = svg.time_seconds;
    }

    const std::filesystem::path& destination = request_destination(request);
    std::error_code error;
    if (std::filesystem::symlink_status(destination, error).type() != std::filesystem::file_type::not_found && !error) {
        const bool sequence = summary.format == Format::Sequence;
        report.issues.push_back(
            {sequence ? fmt::format("'{}' already exists; choose an empty sequence destination", path_text(destination))
                      : fmt::format("'{}' already exists and will be replaced", path_text(destination)),
             sequence, Kind::DestinationExists});
    }
    const std::filesystem::path parent = destination.parent_path();
    if (!parent.empty() && !std::filesystem::exists(std::filesystem::status(parent, error))) {
        report.issues.push_back({"the destination folder does not exist", true, Kind::DestinationFolderMissing});
    }
    if (summary.video) check_encoder(summary, report.issues);
    check_transparency(summary, report.issues);

    // The vector writers collect what they cannot represent; each warning is also listed for the user.
    if (const auto* svg = std::get_if<requests::Svg>(&request))
        report.feature_warnings = collect_svg_warnings(svg->project, svg->time_seconds);
    if (const auto* lottie = std::get_if<requests::Lottie>(&request))
        report.feature_warnings = collect_lottie_warnings(lottie->project);
    // So does the path tracer, of the 3D content it does not draw.
    std::ranges::move(path_traced_warnings(request), std::back_inserter(report.feature_warnings));
    if (!report.feature_warnings.empty()) {
        report.issues.push_back({fmt::format("{} project feature(s) require attention for {}",
                                             report.feature_warnings.size(), report.format_label),
                                 true, Kind::ProjectFeatures});
    }
    const bool vector_format = summary.format == Format::Lottie || summary.format == Format::Svg;
    if (!vector_format) {
        std::uint64_t bytes = 0;
        const std::uint64_t pixels = std::uint64_t{report.width} * report.height;
        report.estimated_rgba_bytes = __builtin_mul_overflow(4 * pixels, report.frame_count, &bytes)
                                          ? std::numeric_limits<std::uint64_t>::max()
                                          : bytes;
    }
    report.transparency = summary.format == Format::Mp4   ? PreflightTransparency::None
                          : summary.format == Format::Gif ? PreflightTransparency::Binary
                                                          : PreflightTransparency::Full;
    return report;
}

std::optional<std::string_view> blocking_code(const ExportPreflight& report, const PreflightIssue& issue) {
    switch (issue.kind) {
    case Kind::DestinationExists:
        if (report.format_label == sequence_label) return "destination_exists";
        return std::nullopt;
    case Kind::DestinationFolderMissing: return "destination_folder_missing";
    case Kind::EncoderMissing: return "encoder_missing";
    case Kind::EncoderCodecMissing: return "encoder_codec_missing";
    default: return std::nullopt;
    }
}

} // namespace corvane::exporting
