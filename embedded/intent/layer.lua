-- Intents on the layer tree and on the selected layers. An `item` or `target` is a table { kind, id }.

local intent = {}

function intent.select_component_group(project, group)
    return { type = "select_component_group", project = project, group = group }
end

function intent.toggle_component_selection(project, item)
    return { type = "toggle_component_selection", project = project, item_kind = item.kind, item = item.id }
end

function intent.create_component_group(project, parent)
    return { type = "create_component_group", project = project, parent = parent }
end

function intent.move_component_tree_item(project, item, target, placement)
    return {
        type = "move_component_tree_item",
        project = project,
        item_kind = item.kind,
        item = item.id,
        target_kind = target.kind,
        target = target.id,
        placement = placement,
    }
end

function intent.move_component_tree_items(project, items, target, placement)
    return {
        type = "move_component_tree_items",
        project = project,
        items = items,
        target_kind = target.kind,
        target = target.id,
        placement = placement,
    }
end

function intent.rename_component_tree_item(project, item, name)
    return {
        type = "rename_component_tree_item",
        project = project,
        item_kind = item.kind,
        item = item.id,
        name = name,
    }
end

function intent.set_component_tree_item_visibility(project, item, visible)
    return {
        type = "set_component_tree_item_visibility",
        project = project,
        item_kind = item.kind,
        item = item.id,
        visible = visible,
    }
end

function intent.set_component_tree_item_locked(project, item, locked)
    return {
        type = "set_component_tree_item_locked",
        project = project,
        item_kind = item.kind,
        item = item.id,
        locked = locked,
    }
end

function intent.group_selection()
    return { type = "group_selection" }
end

function intent.ungroup_selection()
    return { type = "ungroup_selection" }
end

function intent.copy_selection()
    return { type = "copy_selection" }
end

function intent.cut_selection()
    return { type = "cut_selection" }
end

function intent.paste_selection()
    return { type = "paste_selection" }
end

function intent.duplicate_selection()
    return { type = "duplicate_selection" }
end

function intent.delete_selection()
    return { type = "delete_selection" }
end

function intent.move_selection_in_layer_order(direction)
    return { type = "move_selection_in_layer_order", direction = direction }
end

function intent.align_selection(alignment, reference)
    return { type = "align_selection", alignment = alignment, reference = reference }
end

function intent.distribute_selection(axis)
    return { type = "distribute_selection", axis = axis }
end

return intent
