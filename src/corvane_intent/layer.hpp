#pragma once

#include "corvane_base/word_table.hpp"
#include "corvane_editor_core/arrangement/alignment.hpp"
#include "corvane_intent/intent_type.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace corvane::intent {

enum class ComponentTreeItemKind : std::uint8_t { Project, Group, Entity };
inline constexpr auto component_tree_item_kind_words = word_table<ComponentTreeItemKind>({
    {ComponentTreeItemKind::Project, "project"},
    {ComponentTreeItemKind::Group, "group"},
    {ComponentTreeItemKind::Entity, "entity"},
});

/// One row of the layer tree.
struct ComponentTreeItem {
    ComponentTreeItemKind kind{};
    Reference id;
};

enum class DropPlacement : std::uint8_t { Before, Inside, After };
inline constexpr auto drop_placement_words = word_table<DropPlacement>({
    {DropPlacement::Before, "before"},
    {DropPlacement::Inside, "inside"},
    {DropPlacement::After, "after"},
});

enum class LayerOrderDirection : std::uint8_t { Forward, Backward, Front, Back };
inline constexpr auto layer_order_direction_words = word_table<LayerOrderDirection>({
    {LayerOrderDirection::Forward, "forward"},
    {LayerOrderDirection::Backward, "backward"},
    {LayerOrderDirection::Front, "front"},
    {LayerOrderDirection::Back, "back"},
});

struct SelectComponentGroup {
    static constexpr IntentType type{"select_component_group", ModeGate::Always};
    Reference project;
    Reference group;
};

struct ToggleComponentSelection {
    static constexpr IntentType type{"toggle_component_selection", ModeGate::Always};
    Reference project;
    ComponentTreeItem item;
};

struct CreateComponentGroup {
    static constexpr IntentType type{"create_component_group", ModeGate::Edit};
    Reference project;
    std::optional<Reference> parent;
};

struct MoveComponentTreeItem {
    static constexpr IntentType type{"move_component_tree_item", ModeGate::Edit};
    Reference project;
    ComponentTreeItem item;
    ComponentTreeItem target;
    DropPlacement placement{};
};

struct MoveComponentTreeItems {
    static constexpr IntentType type{"move_component_tree_items", ModeGate::Edit};
    Reference project;
    std::vector<ComponentTreeItem> items;
    ComponentTreeItem target;
    DropPlacement placement{};
};

struct RenameComponentTreeItem {
    static constexpr IntentType type{"rename_component_tree_item", ModeGate::Edit};
    Reference project;
    ComponentTreeItem item;
    std::string name;
};

struct SetComponentTreeItemVisibility {
    static constexpr IntentType type{"set_component_tree_item_visibility", ModeGate::Edit};
    Reference project;
    ComponentTreeItem item;
    bool visible = false;
};

struct SetComponentTreeItemLocked {
    static constexpr IntentType type{"set_component_tree_item_locked", ModeGate::Edit};
    Reference project;
    ComponentTreeItem item;
    bool locked = false;
};

struct GroupSelection {
    static constexpr IntentType type{"group_selection", ModeGate::Edit};
};

struct UngroupSelection {
    static constexpr IntentType type{"ungroup_selection", ModeGate::Edit};
};

struct CopySelection {
    static constexpr IntentType type{"copy_selection", ModeGate::Edit};
};

struct CutSelection {
    static constexpr IntentType type{"cut_selection", ModeGate::Edit};
};

struct PasteSelection {
    static constexpr IntentType type{"paste_selection", ModeGate::Edit};
};

struct DuplicateSelection {
    static constexpr IntentType type{"duplicate_selection", ModeGate::Edit};
};

struct DeleteSelection {
    static constexpr IntentType type{"delete_selection", ModeGate::Edit};
};

struct MoveSelectionInLayerOrder {
    static constexpr IntentType type{"move_selection_in_layer_order", ModeGate::Edit};
    LayerOrderDirection direction{};
};

struct AlignSelection {
    static constexpr IntentType type{"align_selection", ModeGate::Edit};
    editor_core::Alignment alignment{};
    editor_core::AlignmentReference reference{};
};

struct DistributeSelection {
    static constexpr IntentType type{"distribute_selection", ModeGate::Edit};
    editor_core::DistributionAxis axis{};
};

/// Intents on the layer tree and on the selected layers.
using LayerIntent = std::variant<SelectComponentGroup, ToggleComponentSelection, CreateComponentGroup,
                                 MoveComponentTreeItem, MoveComponentTreeItems, RenameComponentTreeItem,
                                 SetComponentTreeItemVisibility, SetComponentTreeItemLocked, GroupSelection,
                                 UngroupSelection, CopySelection, CutSelection, PasteSelection, DuplicateSelection,
                                 DeleteSelection, MoveSelectionInLayerOrder, AlignSelection, DistributeSelection>;

} // namespace corvane::intent
