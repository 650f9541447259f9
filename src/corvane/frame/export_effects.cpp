#include "corvane/frame/export_effects.hpp"

#include "corvane/dialogs/localized_text.hpp"
#include "corvane/dialogs/shell_platform.hpp"
#include "corvane/events/input_queue.hpp"
#include "corvane/files/file_name_slug.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_editor/operations/export_status.hpp"
#include "corvane_export/export_job.hpp"
#include "corvane_export/preflight/export_preflight.hpp"

namespace corvane::shell {
namespace {

using intent::ExportFormat;
namespace requests = exporting::export_requests;

constexpr LocalizedText export_word{{"Export", "Exportar", "Exporter", "Exportieren"}};

/// "CORVANE" read as one big-endian number, so that path-traced exports are repeatable.
constexpr std::uint64_t ray_tracing_seed = 0x434F5256414E45;
constexpr std::int32_t gif_quantizer_speed = 10;

struct FormatRow {
    std::string_view label;
    std::string_view extension;
};

FormatRow format_row(ExportFormat format) {
    switch (format) {
    case ExportFormat::Png: return {"PNG image", "png"};
    case ExportFormat::Svg: return {"SVG vector", "svg"};
    case ExportFormat::Gif: return {"animated GIF", "gif"};
    case ExportFormat::Mp4: return {"MP4 video", "mp4"};
    case ExportFormat::ProRes: return {"ProRes 4444 MOV", "mov"};
    case ExportFormat::WebM: return {"WebM video", "webm"};
    case ExportFormat::Lottie: break;
    }
    return {"Lottie JSON", "json"};
}

struct Refusal {
    std::string code;
    std::string message;
};

Refusal refusal_of(const exporting::ExportError& error) {
    return {std::string(exporting::diagnostic_code(error)), exporting::describe(error)};
}

exporting::ExportJobSettings job_settings(const editor::ExportSettings& settings) {
    exporting::ExportJobSettings job{
        .fps = settings.fps,
        .start_seconds = settings.start_seconds,
        .end_seconds = settings.end_seconds,
        .width = settings.width,
        .height = settings.height,
    };
    if (settings.ray_tracing)
        job.render_mode = exporting::RayTracingSettings{.seed = ray_tracing_seed,
                                                        .samples_per_pixel = settings.ray_samples,
                                                        .max_bounces = settings.ray_bounces,
                                                        .denoise = settings.ray_denoise};
    return job;
}

/// A still in animate mode is the frame at the playhead; outside it, the layers as they hold them, as the canvas shows
/// them there, whatever frame of their animation that would be.
struct StillSource {
    document::Project project;
    double seconds = 0;
};

StillSource still_source(const editor::ExportSettings& settings, const document::Project& project) {
    if (settings.still_time) return {project, *settings.still_time};
    return {document::motionless_at_rest(project), 0};
}

Result<exporting::ExportRequest, Refusal> single_request(const editor::ExportSettings& settings,
                                                         const document::Project& project,
                                                         std::filesystem::path destination) {
    const exporting::ExportJobSettings job = job_settings(settings);
    switch (settings.format) {
    case ExportFormat::Png: {
        StillSource still = still_source(settings, project);
        return requests::PngStill{.render_mode = job.render_mode,
                                  .time_seconds = still.seconds,
                                  .width = settings.width,
                                  .height = settings.height,
                                  .destination = std::move(destination),
                                  .project = std::move(still.project)};
    }
    case ExportFormat::Svg: {
        StillSource still = still_source(settings, project);
        return requests::Svg{
            .time_seconds = still.seconds, .destination = std::move(destination), .project = std::move(still.project)};
    }
    case ExportFormat::Gif:
        return requests::Gif{.job = job,
                             .quantizer_speed = gif_quantizer_speed,
                             .loop_playback = settings.loop_playback,
                             .destination = std::move(destination),
                             .project = project};
    case ExportFormat::Mp4: return requests::Mp4{std::move(destination), exporting::mp4_encoder_settings(job), project};
    case ExportFormat::ProRes:
        return requests::ProResMov{std::move(destination), exporting::prores_encoder_settings(job), project};
    case ExportFormat::WebM:
        return requests::WebM{std::move(destination), exporting::webm_encoder_settings(job), project};
    case ExportFormat::Lottie: break;
    }
    return requests::Lottie{.job = job, .destination = std::move(destination), .project = project};
}

Result<exporting::ExportRequest, Refusal> composition_request(const editor::ExportSettings& settings,
                                                              exporting::CompositionTimeline timeline,
                                                              std::filesystem::path destination) {
    const exporting::ExportJobSettings job = job_settings(settings);
    switch (settings.format) {
    case ExportFormat::Gif:
        return requests::GifComposition{.job = job,
                                        .quantizer_speed = gif_quantizer_speed,
                                        .loop_playback = settings.loop_playback,
                                        .timeline = std::move(timeline),
                                        .destination = std::move(destination)};
    case ExportFormat::Mp4:
        return requests::Mp4Composition{std::move(timeline), std::move(destination),
                                        exporting::mp4_encoder_settings(job)};
    case ExportFormat::ProRes:
        return requests::ProResComposition{std::move(timeline), std::move(destination),
                                           exporting::prores_encoder_settings(job)};
    case ExportFormat::WebM:
        return requests::WebMComposition{std::move(timeline), std::move(destination),
                                         exporting::webm_encoder_settings(job)};
    default: break;
    }
    return std::unexpected(
        Refusal{"unsupported_composition_format", "Compositions can be exported as GIF, MP4, or WebM."});
}

editor::ExportTarget target_of(const App& app, const editor::ExportSettings& settings) {
    editor::ExportTarget target{.project = settings.composition.value_or(settings.project),
                                .composition = settings.composition.has_value()};
    if (const document::Project* project = app.editor.scene().projects.find(target.project))
        target.name = project->name;
    return target;
}

/// Everything from the checks to the running job; a refusal leaves no job.
Result<void, Refusal> start_export(App& app, ShellPlatform& platform, const editor::ExportSettings& settings) {
    if (app.export_job) return std::unexpected(Refusal{"export_already_running", "Another export is already running."});
    const document::Project* found = app.editor.scene().projects.find(settings.project);
    if (!found) return std::unexpected(Refusal{"missing_project", "The selected project no longer exists."});
    // The window is drawn behind the dialog below, and what finishes meanwhile may change the scene: the export
    // takes the project as it stood when it was asked for.
    const document::Project project = *found;
    std::optional<exporting::CompositionTimeline> timeline;
    if (settings.composition) {
        auto resolved = exporting::resolve_composition_chain(app.editor.scene().projects, *settings.composition);
        if (!resolved) return std::unexpected(refusal_of(resolved.error()));
        timeline = std::move(*resolved);
    }

    const FormatRow row = format_row(settings.format);
    const editor_core::Language language = app.editor.settings.language;
    window::FileDialog dialog{
        .title = fmt::format("{} {}", export_word.in(language), row.label),
        .filters = {{std::string(row.label), {std::string(row.extension)}}},
        .file_name = fmt::format("{}.{}", file_name_slug(project.name), row.extension),
    };
    if (const auto& path = app.editor.file.document_path; path && path->has_parent_path())
        dialog.folder = path->parent_path();
    // The dialog gives a bare name the format's extension before it asks about replacing that file.
    auto destination = platform.choose_file_to_save(dialog);
    if (!destination) return {};

    auto request = timeline ? composition_request(settings, std::move(*timeline), std::move(*destination))
                            : single_request(settings, project, std::move(*destination));
    if (!request) return std::unexpected(std::move(request.error()));
    auto preflight = exporting::build_export_preflight(*request);
    if (!preflight) return std::unexpected(refusal_of(preflight.error()));
    for (const exporting::PreflightIssue& issue : preflight->issues)
        if (auto code = exporting::blocking_code(*preflight, issue); code && !issue.message.empty())
            return std::unexpected(Refusal{std::string(*code), issue.message});

    // Named as it was asked for: the document may be closed before the job ends.
    editor::ExportTarget target = target_of(app, settings);
    target.name = project.name;
    auto job = exporting::start_export_job(std::move(*request));
    if (!job) return std::unexpected(refusal_of(job.error()));
    editor::set_export_starting(app.editor, settings.format, target);
    app.export_job = std::move(*job);
    app.next_redraw = app.now();
    request_frame(app);
    return {};
}

} // namespace

void perform(App& app, const editor::effect::StartExport& effect) {
    ShellPlatform* platform = shell_platform(app);
    if (!platform) return;
    if (auto started = start_export(app, *platform, effect.settings); !started) {
        // Refused while another job runs, the failure joins that job's status, which stays with its target.
        if (app.export_job) {
            editor::set_export_failed(app.editor, started.error().code, std::move(started.error().message));
        } else {
            editor::set_export_refused(app.editor, effect.settings.format, target_of(app, effect.settings),
                                       started.error().code, std::move(started.error().message));
        }
        request_frame(app);
    }
}

void perform(App& app, const editor::effect::CancelExport&) {
    if (!app.export_job) return;
    app.export_job->cancel.cancel();
    editor::set_export_cancelled(app.editor);
}

void take_export_events(App& app) {
    if (!app.export_job) return;
    editor::ExportStatus& status = app.editor.export_status;
    bool over = false;
    while (!over) {
        auto event = app.export_job->events.try_receive();
        if (!event) break;
        match(
            *event,
            [&](const exporting::ExportProgress& progress) {
                // A cancelled export shows as cancelled whatever its worker still reports.
                if (status.state != editor::ExportState::Running) return;
                status.completed_frames = std::min(progress.completed_frames, progress.total_frames);
                status.total_frames = progress.total_frames;
                status.current_frame_progress = std::clamp(progress.current_frame_progress, 0.0f, 1.0f);
                status.stage = progress.stage == exporting::ExportStage::Render ? "render" : "encode";
            },
            [&](const exporting::ExportFinished& finished) {
                status.state = editor::ExportState::Finished;
                status.stage = "finished";
                status.destination = utf8::repaired(finished.outcome.destination.string());
                status.message = "Export completed";
                status.warnings.clear();
                for (const exporting::ExportWarning& warning : finished.outcome.warnings)
                    status.warnings.push_back(warning.message);
                if (const auto& slower = finished.outcome.slower_rate)
                    status.slower_rate = editor::ExportSlowerRate{slower->asked, slower->written};
                over = true;
            },
            [&](const exporting::ExportFailed& failed) {
                if (std::holds_alternative<exporting::export_errors::Cancelled>(failed.error)) {
                    editor::set_export_cancelled(app.editor);
                } else {
                    editor::set_export_failed(app.editor, exporting::diagnostic_code(failed.error),
                                              exporting::describe(failed.error));
                }
                over = true;
            });
    }
    if (!over && app.export_job->events.is_finished()) {
        editor::set_export_failed(app.editor, "worker_disconnected", "The export worker stopped without a result.");
        over = true;
    }
    if (over) app.export_job.reset();
}

void end_export_at_exit(App& app) {
    if (!app.export_job) return;
    app.export_job->cancel.cancel();
    // The worker removes whatever it staged once it sees the flag, and then closes its channel.
    while (app.export_job->events.receive()) {
    }
    app.export_job.reset();
}

} // namespace corvane::shell
