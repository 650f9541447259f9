#pragma once

#include "corvane_editor_core/selection/selection.hpp"

namespace corvane::document {
struct Scene;
}

namespace corvane::editor_core {

/// The item's layer, or a group above it, is locked. Projects and marks never are; a layer whose project is gone
/// counts as unlocked.
bool is_selection_item_locked(const SelectionItem& item, const document::Scene& scene);

} // namespace corvane::editor_core
