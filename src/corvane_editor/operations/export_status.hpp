#pragma once

#include "corvane_editor/state/editor_application.hpp"

#include <string>
#include <string_view>

// What the shell writes into the export status when a job starts, fails or is cancelled.

namespace corvane::editor {

/// Clears whatever the previous job left.
void set_export_starting(EditorApplication& app, intent::ExportFormat format, ExportTarget target);
/// A request refused before any job started: its failure replaces whatever the previous job left.
void set_export_refused(EditorApplication& app, intent::ExportFormat format, ExportTarget target, std::string_view code,
                        std::string message);
/// Keeps the format, the counts, the destination and the warnings of the job.
void set_export_failed(EditorApplication& app, std::string_view code, std::string message);
/// Keeps the code of an earlier failure.
void set_export_cancelled(EditorApplication& app);
/// Another document takes the open one's place. What an export of the old one came to belongs to it and is dropped;
/// a job still running goes on, shown as the closed document's, and so is how it ends, until the next document.
void leave_export_status_of_document(EditorApplication& app);

} // namespace corvane::editor
