#pragma once

#include "corvane_document/fragment/component_error.hpp"
#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/component.hpp"

// Reusable components: definitions made from the selection, their linked instances, and the style an instance keeps
// of its own. Each command is one undo step and tells the user how it went.

namespace corvane::editor {

/// The group's whole subtree with what belongs to it, under the project's own ids.
document::FragmentResult<document::DocumentFragment> capture_component_content(const document::Project& project,
                                                                               document::GroupID source);

document::ComponentResult<document::ComponentDefinition> new_component_definition(std::string name,
                                                                                  document::DocumentFragment content);

void handle(const intent::CreateComponentFromSelection& intent, EditContext& edit);
void handle(const intent::InstantiateComponent& intent, EditContext& edit);
void handle(const intent::RenameComponentDefinition& intent, EditContext& edit);
void handle(const intent::DetachComponentInstance& intent, EditContext& edit);
void handle(const intent::SynchronizeComponentInstance& intent, EditContext& edit);
void handle(const intent::CaptureComponentStyleOverride& intent, EditContext& edit);
void handle(const intent::ResetComponentStyleOverride& intent, EditContext& edit);

} // namespace corvane::editor
