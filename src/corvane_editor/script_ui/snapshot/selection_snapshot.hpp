#pragma once

#include "corvane_document/scene/scene.hpp"
#include "corvane_editor_core/selection/selection.hpp"
#include "corvane_editor_core/selection/spatial_selection.hpp"
#include "corvane_ui_script/lua/table_writer.hpp"

namespace corvane::editor::snapshot {

using ui_script::TableWriter;

/// The primary item's keys, then `items`, `count` and the properties that the selected layers can be animated on.
/// References of objects that no longer exist are left out.
void write_selection(TableWriter& table, const document::Scene& scene, const editor_core::Selection& selection);
void write_selection_item(TableWriter& table, const document::Scene& scene, const editor_core::SelectionItem& item);
/// A camera or light whose project or light is gone reads as none.
void write_spatial_selection(TableWriter& table, const document::Scene& scene,
                             const editor_core::SpatialSelection& selection);

} // namespace corvane::editor::snapshot
