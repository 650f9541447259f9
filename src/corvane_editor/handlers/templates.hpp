#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/generation.hpp"
#include "corvane_templates/instantiation.hpp"

#include <span>
#include <string_view>
#include <vector>

// Adding a built-in template to the board as a new, editable project, with the user's texts and colours in its
// slots. Each one is an undo step of its own and tells the user how it went.

namespace corvane::editor {

/// The intent's replacements under the template's own slot ids, or the first slot text that names no slot.
/// Repeated slots are left for the instantiation to refuse.
Result<std::vector<templates::TemplateReplacement>, std::string>
resolve_template_replacements(const templates::TemplatePackage& package,
                              std::span<const intent::TemplateReplacement> replacements);

/// Instantiates the template of that slug right of the other projects and selects it.
void add_template_project(EditContext& edit, std::string_view slug,
                          std::span<const intent::TemplateReplacement> replacements);

void handle(const intent::InstantiateTemplate& intent, EditContext& edit);
void handle(const intent::InstantiateTemplateWithReplacements& intent, EditContext& edit);

} // namespace corvane::editor
