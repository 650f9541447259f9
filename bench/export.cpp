#include "command.hpp"
#include "document_input.hpp"

#include "corvane_export/export_job.hpp"

#include <fmt/format.h>

#include <cmath>

namespace corvane::bench {
namespace {

namespace requests = exporting::export_requests;

/// The seed the editor gives every path-traced export, so that equal settings give equal pictures.
constexpr std::uint64_t ray_tracing_seed = 0x434F5256414E45;

/// The request that the format of `destination`'s extension takes, over the project's own size times `scale`, its
/// rate and length, as the export window's scale buttons make it.
Result<exporting::ExportRequest> request_for(document::Project project, const std::filesystem::path& destination,
                                             double still_time, double scale, bool ray_traced) {
    exporting::ExportJobSettings job;
    if (ray_traced) job.render_mode = exporting::RayTracingSettings{ray_tracing_seed, 64, 4, true};
    job.fps = project.timeline->settings.frames_per_second;
    job.start_seconds = 0;
    job.end_seconds = project.timeline->settings.duration_seconds;
    job.width = static_cast<std::uint32_t>(std::max(1L, std::lround(project.frame.width() * scale)));
    job.height = static_cast<std::uint32_t>(std::max(1L, std::lround(project.frame.height() * scale)));
    const std::string extension = destination.extension().string();
    if (extension == ".png") {
        return requests::PngStill{job.render_mode, still_time, job.width, job.height, destination, std::move(project)};
    }
    if (extension == ".gif") {
        job.fps = std::min(job.fps, exporting::max_gif_fps);
        return requests::Gif{job, 10, true, destination, std::move(project)};
    }
    if (extension == ".mp4")
        return requests::Mp4{destination, exporting::mp4_encoder_settings(job), std::move(project)};
    if (extension == ".mov") {
        return requests::ProResMov{destination, exporting::prores_encoder_settings(job), std::move(project)};
    }
    if (extension == ".webm") {
        return requests::WebM{destination, exporting::webm_encoder_settings(job), std::move(project)};
    }
    if (extension == ".json") return requests::Lottie{job, destination, std::move(project)};
    if (extension == ".svg") return requests::Svg{still_time, destination, std::move(project)};
    return fail(fmt::format("no export format has the extension '{}'", extension));
}

Result<std::string> run_export(const Arguments& arguments) {
    const std::string path = CORVANE_TRY(arguments.positional(0));
    const std::string out = CORVANE_TRY(arguments.positional(1));
    const double still_time = CORVANE_TRY(arguments.number("--time", 0));
    const double scale = CORVANE_TRY(arguments.number("--scale", 1));
    auto request = CORVANE_TRY(
        request_for(CORVANE_TRY(read_first_project(path)), out, still_time, scale, arguments.flag("--ray-traced")));

    const Stopwatch stopwatch;
    auto job = exporting::start_export_job(std::move(request));
    if (!job) return fail(exporting::describe(job.error()));
    while (auto event = job->events.receive()) {
        if (const auto* failed = std::get_if<exporting::ExportFailed>(&*event)) {
            return fail(exporting::describe(failed->error));
        }
        if (const auto* finished = std::get_if<exporting::ExportFinished>(&*event)) {
            // What the file lost, a line each, before the figures.
            std::string lines;
            for (const exporting::ExportWarning& warning : finished->outcome.warnings)
                lines += fmt::format("warning: {}\n", warning.message);
            return lines + fmt::format(R"({{"seconds":{:.3f},"frames":{}}})", stopwatch.seconds(),
                                       finished->outcome.frame_count);
        }
    }
    return fail(std::string("the export worker stopped without a result"));
}

// Prints the export's warnings, one line each, and then one line of JSON.
const Command command("export", "FILE OUT [--time T] [--scale S] [--ray-traced]", run_export);

} // namespace
} // namespace corvane::bench
