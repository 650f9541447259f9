#pragma once

#include "corvane/app/app.hpp"

// Opening, creating and saving whole documents, with the dialogs that choose them.
namespace corvane::shell {

void perform(App& app, const editor::effect::OpenDocumentDialog& effect);
void perform(App& app, const editor::effect::OpenDocumentPath& effect);
void perform(App& app, const editor::effect::NewDocument& effect);
void perform(App& app, const editor::effect::NewDocumentFromTemplate& effect);
void perform(App& app, const editor::effect::SaveDocument& effect);
void perform(App& app, const editor::effect::SaveDocumentAs& effect);
/// Writes the document as the next revision of its review history.
void perform(App& app, const editor::effect::ExportReviewPackage& effect);

} // namespace corvane::shell
