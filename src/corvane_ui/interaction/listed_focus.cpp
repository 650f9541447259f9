#include "corvane_ui/interaction/frame_interaction.hpp"

#include <algorithm>

namespace corvane::ui {
namespace {

/// The list of the remembered place, and whether that list builds no row for the item now.
const LayoutNode* list_without_its_row(const UiInteractionState& state, const UiLayout& layout) {
    if (!state.focus || !state.focus_in_list || layout.find(*state.focus)) return nullptr;
    const LayoutNode* node = layout.find(state.focus_in_list->list);
    const VirtualList* list = node ? node->as<VirtualList>() : nullptr;
    if (!list) return nullptr;
    const std::uint64_t item = state.focus_in_list->item;
    const std::uint64_t built_end = list->first_item + node->children.size();
    const bool unbuilt = item < list->first_item || item >= built_end;
    return unbuilt && item < list->item_count ? node : nullptr;
}

} // namespace

bool focus_kept_by_list(const UiInteractionState& state, const UiLayout& layout) {
    return list_without_its_row(state, layout) != nullptr;
}

void remember_focus_in_list(UiInteractionState& state, const UiLayout& layout) {
    if (!state.focus) {
        state.focus_in_list.reset();
        return;
    }
    const auto found = layout.ids.find(*state.focus);
    // A focus that the list keeps for an item it builds no row for stays where it was.
    if (found == layout.ids.end()) return;
    state.focus_in_list.reset();
    std::size_t child = found->second;
    while (const std::optional<std::size_t> parent = layout.nodes[child].parent) {
        const LayoutNode& holder = layout.nodes[*parent];
        if (const auto* list = holder.as<VirtualList>()) {
            const auto row =
                static_cast<std::uint64_t>(std::ranges::find(holder.children, child) - holder.children.begin());
            state.focus_in_list = ListedFocus{holder.id, list->first_item + row};
            return;
        }
        child = *parent;
    }
}

std::optional<ListedPlace> listed_focus_place(const FrameInteraction& frame) {
    const LayoutNode* list = list_without_its_row(frame.state, frame.layout);
    if (!list) return std::nullopt;
    const std::size_t index = frame.layout.ids.at(list->id);
    // Above the rows that show, the focus comes before all of them; below them, after the whole list.
    const bool above = frame.state.focus_in_list->item < list->as<VirtualList>()->first_item;
    return ListedPlace{index, above ? index + 1 : list->subtree_end};
}

} // namespace corvane::ui
