#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/entity.hpp"
#include "corvane_intent/text.hpp"

// The inspector's edits of a text's content, typography, colour, box and sizing, and of any entity's placement.
// Each addresses the primary selected entity only.

namespace corvane::editor {

inline constexpr std::size_t max_text_content_bytes = 1024 * 1024;
inline constexpr float max_text_box_side = 16384;

/// A text in `auto_width` sizing keeps to one line: every line break becomes a space.
std::string single_line(std::string_view content);

/// The box that the text's sizing asks for, measured with the project's fonts.
document::Size fitted_text_box(EditorApplication& app, const document::Project& project,
                               const document::TextEntity& text);

void handle(const intent::SetTextContent& intent, EditContext& edit);
void handle(const intent::SetTextTypography& intent, EditContext& edit);
void handle(const intent::SetTextColor& intent, EditContext& edit);
void handle(const intent::SetTextOpacity& intent, EditContext& edit);
void handle(const intent::SetTextBoxSize& intent, EditContext& edit);
void handle(const intent::SetTextFitContent& intent, EditContext& edit);
void handle(const intent::SetTextStyleProperties& intent, EditContext& edit);
void handle(const intent::SetTextSizingMode& intent, EditContext& edit);
void handle(const intent::SetEntityTransformProperties& intent, EditContext& edit);

} // namespace corvane::editor
