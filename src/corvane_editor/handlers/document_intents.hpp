#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/document.hpp"
#include "corvane_intent/three_d.hpp"

// Opening, saving and importing, which the shell carries out, and the two clears that change the document here.

namespace corvane::editor {

void handle(const intent::OpenDocument&, EditContext& edit);
void handle(const intent::OpenRecentDocument& intent, EditContext& edit);
void handle(const intent::InstantiateShowcaseProject& intent, EditContext& edit);
void handle(const intent::SaveDocument&, EditContext& edit);
void handle(const intent::SaveDocumentAs&, EditContext& edit);
void handle(const intent::ExportReviewPackage&, EditContext& edit);
void handle(const intent::ImportImage&, EditContext& edit);
void handle(const intent::ImportMesh3d&, EditContext& edit);
void handle(const intent::ImportMedia&, EditContext& edit);
void handle(const intent::ImportFont&, EditContext& edit);
void handle(const intent::ImportSvg&, EditContext& edit);
void handle(const intent::ImportFigmaBundle&, EditContext& edit);
void handle(const intent::ImportMaterialTexture3d& intent, EditContext& edit);
void handle(const intent::ClearMaterialTexture3d& intent, EditContext& edit);
void handle(const intent::ImportEnvironment3d& intent, EditContext& edit);
void handle(const intent::ClearEnvironment3d& intent, EditContext& edit);
void handle(const intent::LoadFontCatalog&, EditContext& edit);
void handle(const intent::DownloadFont& intent, EditContext& edit);

} // namespace corvane::editor
