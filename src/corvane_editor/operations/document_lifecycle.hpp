#pragma once

#include "corvane_editor/state/editor_application.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Putting a document in place of the open one, and asking whether the open one has unsaved changes. The shell calls
// these between frames; none records an undo step.

namespace corvane::editor {

/// A document of one empty project of that name and size. False, changing nothing, for a blank or long name or a
/// size outside 1..16384.
bool create_new_document(EditorApplication& app, std::string name, float width, float height);

/// A document of a copy of the showcase project with that slug. False when there is none.
bool new_document_from_template(EditorApplication& app, std::string_view slug);

/// Installs a new, never saved document with an empty history, and selects its project.
void install_new_document(EditorApplication& app, document::Scene scene, document::ProjectID project);

/// Installs a document read from `path`, as saved there.
void install_opened_document(EditorApplication& app, document::Scene scene, std::filesystem::path path);

/// Installs a recovered document, which counts as unsaved until it is saved.
void restore_recovered_document(EditorApplication& app, std::optional<std::filesystem::path> path,
                                document::Scene scene);

/// Compares projects and marks by id, so that their order does not count. Cached until either scene changes.
bool document_has_unsaved_changes(EditorApplication& app);

/// Keeps the first 12.
void set_recent_documents(EditorApplication& app, std::vector<ProjectPreview> previews);

/// Puts the presets and named easings of a library read at start-up in place of the editor's. A library that fails
/// its checks is ignored without a word.
void install_motion_preset_library(EditorApplication& app, motion_presets::MotionPresetLibrary library);

} // namespace corvane::editor
