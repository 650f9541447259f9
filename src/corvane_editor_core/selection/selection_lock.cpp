#include "corvane_editor_core/selection/selection_lock.hpp"

#include "corvane_document/project/hierarchy.hpp"
#include "corvane_document/scene/scene.hpp"

namespace corvane::editor_core {

bool is_selection_item_locked(const SelectionItem& item, const document::Scene& scene) {
    const auto* layer = std::get_if<LayerItem>(&item);
    if (!layer) return false;
    const document::Project* project = scene.projects.find(layer->project);
    return project && document::is_node_locked(*project, layer->node);
}

} // namespace corvane::editor_core
