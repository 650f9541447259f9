-- Intents on the masks of a group.

local intent = {}

function intent.add_group_mask(project, group, kind)
    return { type = "add_group_mask", project = project, group = group, kind = kind }
end

function intent.add_path_group_mask(project, group, entity, kind)
    return { type = "add_path_group_mask", project = project, group = group, entity = entity, kind = kind }
end

function intent.remove_group_mask(project, group, mask)
    return { type = "remove_group_mask", project = project, group = group, mask = mask }
end

function intent.move_group_mask(project, group, mask, direction)
    return { type = "move_group_mask", project = project, group = group, mask = mask, direction = direction }
end

function intent.set_group_mask_properties(project, group, mask, values)
    return {
        type = "set_group_mask_properties",
        project = project,
        group = group,
        mask = mask,
        x = values.x,
        y = values.y,
        scale = values.scale,
        rotation_degrees = values.rotation_degrees,
        opacity = values.opacity,
    }
end

function intent.animate_group_mask_parameter(project, group, mask, parameter)
    return {
        type = "animate_group_mask_parameter",
        project = project,
        group = group,
        mask = mask,
        parameter = parameter,
    }
end

return intent
