#pragma once

#include "corvane_editor/script_ui/snapshot/status_snapshot.hpp"

namespace corvane::editor {

/// The progress of the export job, as the scripts show it. The shell writes progress and completion itself.
using ExportStatus = snapshot::ExportStatus;
using ExportState = snapshot::ExportState;
using ExportTarget = snapshot::ExportTarget;
using ExportSlowerRate = snapshot::ExportSlowerRate;

} // namespace corvane::editor
