#include "corvane_editor/operations/export_status.hpp"

namespace corvane::editor {

void set_export_starting(EditorApplication& app, intent::ExportFormat format, ExportTarget target) {
    app.export_status = ExportStatus{
        .state = ExportState::Running,
        .format = std::string(intent::export_format_words.text(format)),
        .stage = "starting",
        .target = target,
    };
}

void set_export_refused(EditorApplication& app, intent::ExportFormat format, ExportTarget target, std::string_view code,
                        std::string message) {
    app.export_status = ExportStatus{
        .state = ExportState::Failed,
        .format = std::string(intent::export_format_words.text(format)),
        .stage = "failed",
        .diagnostic_code = std::string(code),
        .message = std::move(message),
        .target = target,
    };
}

void set_export_failed(EditorApplication& app, std::string_view code, std::string message) {
    ExportStatus& status = app.export_status;
    status.state = ExportState::Failed;
    status.stage = "failed";
    status.diagnostic_code = code;
    status.message = std::move(message);
}

void set_export_cancelled(EditorApplication& app) {
    ExportStatus& status = app.export_status;
    status.state = ExportState::Cancelled;
    status.stage = "cancelled";
    status.message = "Export cancelled";
}

void leave_export_status_of_document(EditorApplication& app) {
    ExportStatus& status = app.export_status;
    if (status.state != ExportState::Running) {
        status = {};
        return;
    }
    if (status.target) status.target->of_open_document = false;
}

} // namespace corvane::editor
