#include "corvane_export/export_job.hpp"

#include "corvane_base/invariant.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_export/lottie/lottie_export.hpp"
#include "corvane_export/publish.hpp"
#include "corvane_export/raster_export.hpp"
#include "corvane_export/svg/svg_export.hpp"
#include "corvane_three_d_gpu/three_d_stage.hpp"

#include <pthread.h>

#include <cmath>
#include <system_error>
#include <thread>

namespace corvane::exporting {
namespace {

using namespace export_errors;
namespace requests = export_requests;

constexpr const char* worker_name = "corvane-export";

ExportResult<ExportOutcome> run_svg_export(const requests::Svg& request, const CancelFlag& cancel,
                                           const ExportEvents& events) {
    const double time = request.time_seconds;
    if (!std::isfinite(time) || time < 0) return fail(InvalidStillTime{time});
    std::vector<ExportWarning> warnings = collect_svg_warnings(request.project, time);
    if (is_cancelled(cancel)) return fail(Cancelled{0, 1});
    const document::Project evaluated = document::evaluate_project_at(request.project, time);
    text_layout::TextLayoutContext layout = text_layout::new_text_layout_context();
    const std::string text = write_svg_document(evaluated, lay_out_svg_texts(evaluated, layout));
    if (is_cancelled(cancel)) return fail(Cancelled{0, 1});
    CORVANE_TRY(publish_export_file(request.destination, bytes_of(text)));
    events.progress({1, 1, time, 0, ExportStage::Encode});
    return ExportOutcome{request.destination, std::move(warnings), 1};
}

ExportResult<ExportOutcome> run_raster_route(ExportRequest request, const CancelFlag& cancel,
                                             const ExportEvents& events) {
    auto renderer = renderer::create_headless_renderer();
    if (!renderer) {
        if (std::holds_alternative<renderer::render_errors::RayTracingCancelled>(renderer.error())) {
            return fail(Cancelled{0, 0});
        }
        return fail(Render{std::move(renderer.error())});
    }
    renderer->renderer.three_d = three_d_gpu::make_three_d_stage();
    return run_raster_export(std::move(request), *renderer, cancel, events);
}

ExportResult<ExportOutcome> route(ExportRequest request, const CancelFlag& cancel, const ExportEvents& events) {
    if (const auto* lottie = std::get_if<requests::Lottie>(&request)) return run_lottie_export(*lottie, cancel, events);
    if (const auto* svg = std::get_if<requests::Svg>(&request)) return run_svg_export(*svg, cancel, events);
    return run_raster_route(std::move(request), cancel, events);
}

} // namespace

void run_export_worker(ExportRequest request, const ExportEventChannel& channel, const CancelFlag& cancel) {
    const ExportEvents events(channel);
    try {
        auto result = route(std::move(request), cancel, events);
        if (result) {
            events.final_event(ExportFinished{std::move(*result)});
        } else {
            events.final_event(ExportFailed{std::move(result.error())});
        }
    } catch (const std::exception& error) {
        // Without a final event the shell reports the worker as stopped.
        report_failure("export worker", error.what());
    }
    channel.close();
}

ExportResult<ExportJob> start_export_job(ExportRequest request) {
    CORVANE_TRY(validate_export_request(request));
    ExportJob job;
    try {
        std::thread worker([request = std::move(request), events = job.events, cancel = job.cancel]() mutable {
            pthread_setname_np(pthread_self(), worker_name);
            run_export_worker(std::move(request), events, cancel);
        });
        worker.detach();
    } catch (const std::system_error& error) {
        return fail(WorkerLaunch{IoFailure::of(error.code())});
    }
    return job;
}

} // namespace corvane::exporting
