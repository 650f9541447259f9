#pragma once

#include "corvane_base/channel.hpp"
#include "corvane_editor/state/editor_application.hpp"
#include "corvane_font_catalog/font_workers.hpp"

#include <optional>

namespace corvane::shell {

/// Takes the one result of a running web-font job into the editor: a catalogue for the font library, or a font for
/// the project that asked for it. Returns whether the job is over, with or without a result.
bool take_font_result(editor::EditorApplication& editor, const Channel<font_catalog::FontWorkerEvent>& job);

/// The catalogue as the font library lists it.
std::vector<editor::FontCatalogEntry> catalog_entries(const std::vector<font_catalog::CatalogFontSummary>& fonts);

} // namespace corvane::shell
