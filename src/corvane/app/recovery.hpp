#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/scene/scene.hpp"
#include "corvane_editor/state/editor_application.hpp"

#include <filesystem>
#include <string>
#include <vector>

// The autosave of an unsaved document, written every few seconds and offered for restore at the next start.
namespace corvane::shell {

inline constexpr std::uint64_t max_recovery_snapshot_bytes = 536'870'912;
inline constexpr std::string_view recovery_extension = ".lumenfold-recovery";

std::filesystem::path recovery_snapshot_path(const std::filesystem::path& folder, std::string_view key);

/// A key names a snapshot when it is 1 to 128 ASCII letters, digits, "_" and "-".
bool is_recovery_key(std::string_view key);
/// The keys of the regular files in the folder that are snapshots; none for a missing folder.
Result<std::vector<std::string>> list_recovery_snapshots(const std::filesystem::path& folder);

/// Writes the scene as a document file, atomically, creating the folder first.
Result<> write_recovery_snapshot(const std::filesystem::path& folder, std::string_view key,
                                 const document::Scene& scene);
Result<document::Scene> load_recovery_snapshot(const std::filesystem::path& folder, std::string_view key);
/// Succeeds when there was nothing to remove.
Result<> discard_recovery_snapshot(const std::filesystem::path& folder, std::string_view key);

/// Shows the recovered scene as an unsaved, untitled document.
void restore_recovered_document(editor::EditorApplication& editor, document::Scene scene);

} // namespace corvane::shell
