#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/document.hpp"

// Export requests are checked against the document here and handed to the shell complete.

namespace corvane::editor {

inline constexpr std::uint32_t max_export_side = 16384;
inline constexpr double max_export_fps = 240;

void handle(const intent::StartExport& intent, EditContext& edit);
void handle(const intent::CancelExport&, EditContext& edit);

} // namespace corvane::editor
