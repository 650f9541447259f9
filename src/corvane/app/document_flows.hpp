#pragma once

#include "corvane/app/app.hpp"
#include "corvane_project_store/flows/document_store.hpp"

#include <functional>

// The shell's side of the store's flows: the editor as their host, and the window's dialogs.
namespace corvane::shell {

/// New document, owner and share ids, as for a document that has not been shared yet.
void renew_review_identity(App& app);

/// Frees the canvas pictures of projects that the document in place no longer has, as once it replaced another.
void forget_other_documents_pictures(App& app);

/// Runs one of the store's flows with the editor as host and the window's dialogs; does nothing without a window.
void run_document_flow(
    App& app, const std::function<void(project_store::DocumentStore&, const project_store::FlowContext&)>& flow);

/// Hands the hub the recent documents that open, newest first, read at once.
void show_recent_documents(App& app, const std::vector<project_store::RecentDocumentRecord>& records);

/// Hands the hub the previews that the preview loader has finished since; true when there were some.
bool take_recent_previews(App& app);

} // namespace corvane::shell
