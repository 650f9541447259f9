#pragma once

#include "corvane/app/app.hpp"

// The export job: asked for a destination, checked before it starts, run on a worker of its own, and followed by
// the frame update until its final event.
namespace corvane::shell {

void perform(App& app, const editor::effect::StartExport& effect);
void perform(App& app, const editor::effect::CancelExport& effect);

/// Takes the running job's events into the export status; forgets the job after its final one.
void take_export_events(App& app);

} // namespace corvane::shell
