#pragma once

#include "corvane/app/app.hpp"
#include "corvane/dialogs/localized_text.hpp"

namespace corvane::shell {

inline constexpr std::uint64_t max_project_file_bytes = 536'870'912;

inline constexpr LocalizedText could_not_open_project{{
    "Could not open project",
    "No se pudo abrir el proyecto",
    "Impossible d’ouvrir le projet",
    "Projekt konnte nicht geöffnet werden",
}};

/// Reads and checks a document file of at most 512 MiB.
Result<document::Scene> read_document_file(const std::filesystem::path& path);

/// New document, owner and share ids, as for a document that has not been shared yet.
void renew_review_identity(App& app);

/// Makes the scene the open, saved document at `path`: a new review identity, no recovery snapshot, the hub closed.
void install_opened_document(App& app, document::Scene scene, std::filesystem::path path);

} // namespace corvane::shell
