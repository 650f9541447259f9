#pragma once

#include "corvane_export/export_events.hpp"
#include "corvane_export/export_request.hpp"

namespace corvane::exporting {

/// A running export. The worker thread is detached: it ends by sending one final event and closing the channel.
struct ExportJob {
    ExportEventChannel events;
    CancelFlag cancel;
};

/// Validates the request, then starts the worker thread "corvane-export".
ExportResult<ExportJob> start_export_job(ExportRequest request);

/// The worker's body: routes the request and sends exactly one final event, then closes the channel.
void run_export_worker(ExportRequest request, const ExportEventChannel& events, const CancelFlag& cancel);

} // namespace corvane::exporting
