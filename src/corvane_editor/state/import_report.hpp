#pragma once

#include "corvane_editor/script_ui/snapshot/status_snapshot.hpp"

namespace corvane::editor {

/// What the last drawing import kept, approximated, flattened or skipped.
using ImportReport = snapshot::ImportReport;
using ImportReportEntry = snapshot::ImportReportEntry;

} // namespace corvane::editor
