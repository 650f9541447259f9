#include "corvane_ui/layout/ui_layout.hpp"

#include "corvane_base/numeric.hpp"
#include "corvane_ui/layout/layout_passes.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvane::ui {
namespace {

/// A node placed absolutely is raised above the plane that holds it, with the plane of its own: itself and its
/// descendants but those raised again. A plane is painted whole, the planes raised within it included, before the
/// next plane raised beside it, so a menu raised after a panel covers the guides and badges the panel raises inside
/// itself. The arena is in pre-order, so taking the planes in the order of the nodes that raise them paints each
/// plane after the one it was raised from and after everything raised before it there.
void assign_paint_order(UiLayout& layout) {
    std::vector<std::size_t> plane_of(layout.nodes.size());
    std::vector<std::size_t> plane_start(layout.nodes.size(), 0);
    for (std::size_t index = 0; index < layout.nodes.size(); ++index) {
        LayoutNode& node = layout.nodes[index];
        const bool raised = node.style.absolute.has_value();
        node.layer = (node.parent ? layout.nodes[*node.parent].layer : 0) + (raised ? 1 : 0);
        plane_of[index] = raised || !node.parent ? index : plane_of[*node.parent];
        ++plane_start[plane_of[index]];
    }
    std::size_t next = 0;
    for (std::size_t& start : plane_start) next += std::exchange(start, next);
    for (std::size_t index = 0; index < layout.nodes.size(); ++index)
        layout.nodes[index].paint_order = plane_start[plane_of[index]]++;
}

void assign_tab_order(UiLayout& layout) {
    std::size_t next = 0;
    for (LayoutNode& node : layout.nodes) {
        if (is_enabled_interactive(node.kind)) node.tab_index = next++;
    }
}

} // namespace

bool LayoutNode::is_tab_stop() const {
    const Button* button = as<Button>();
    return takes_input() && !(button && button->pointer_only);
}

const LayoutNode* UiLayout::find(WidgetId id) const {
    const auto found = ids.find(id);
    return found == ids.end() ? nullptr : &nodes[found->second];
}

Result<UiLayout, UiLayoutError> layout_tree(const ViewNode& root, UiRect viewport, const TextMeasurer& measurer,
                                            const ScrollOffsetSource& scroll_offset) {
    if (!viewport.is_finite()) {
        return fail(UiLayoutError{.kind = UiLayoutError::Kind::InvalidValue, .name = "viewport"});
    }
    UiLayout layout = CORVANE_TRY(flatten_tree(root));
    measure_nodes(layout, measurer);
    place_nodes(layout, viewport, scroll_offset);
    assign_paint_order(layout);
    assign_tab_order(layout);
    return layout;
}

Result<UiVec2, UiLayoutError> measure_tree(const ViewNode& root, const TextMeasurer& measurer) {
    UiLayout layout = CORVANE_TRY(flatten_tree(root));
    measure_nodes(layout, measurer);
    return layout.root().measured;
}

std::optional<ItemWindow> virtual_list_window(const UiLayout& layout, WidgetId id) {
    const LayoutNode* node = layout.find(id);
    const VirtualList* list = node ? node->as<VirtualList>() : nullptr;
    if (!list || !node->scroll) return std::nullopt;

    const auto item_at = [&](float position) {
        return std::min(saturating_cast<std::uint64_t>(position), list->item_count);
    };
    const float offset = node->scroll->offset;
    const float visible = along(list->axis, node->scroll->viewport.size());
    const std::uint64_t first = item_at(std::floor(offset / list->item_extent));
    const std::uint64_t last = item_at(std::ceil((offset + visible) / list->item_extent));
    return ItemWindow{first - std::min(first, list->overscan),
                      last + std::min(list->item_count - last, list->overscan)};
}

} // namespace corvane::ui
