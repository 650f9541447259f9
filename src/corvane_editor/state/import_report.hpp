#pragma once

#include "corvane_document/import/import_report.hpp"

namespace corvane::editor {

/// What the last drawing import kept, approximated, flattened or skipped.
using ImportReport = document::ImportReport;
using ImportReportEntry = document::ImportReportEntry;

} // namespace corvane::editor
