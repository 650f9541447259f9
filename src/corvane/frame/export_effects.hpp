#pragma once

#include "corvane/app/app.hpp"

// The export job: asked for a destination, checked before it starts, run on a worker of its own, and followed by
// the frame update until its final event.
namespace corvane::shell {

void perform(App& app, const editor::effect::StartExport& effect);
void perform(App& app, const editor::effect::CancelExport& effect);

/// Takes the running job's events into the export status; forgets the job after its final one, or once its worker
/// has gone without one.
void take_export_events(App& app);

/// Cancels a running export and waits until its worker has cleaned up, so that quitting leaves no hidden files.
void end_export_at_exit(App& app);

} // namespace corvane::shell
