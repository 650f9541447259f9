-- Intents that change how the editor works, not what the document holds.

local intent = {}

function intent.undo()
    return { type = "undo" }
end

function intent.redo()
    return { type = "redo" }
end

function intent.commit_edit()
    return { type = "commit_edit" }
end

function intent.set_tool(tool)
    return { type = "set_tool", tool = tool }
end

function intent.set_spatial_gizmo_mode(mode)
    return { type = "set_spatial_gizmo_mode", mode = mode }
end

function intent.set_spatial_transform_space(space)
    return { type = "set_spatial_transform_space", space = space }
end

function intent.set_spatial_helpers_visible(visible)
    return { type = "set_spatial_helpers_visible", visible = visible == true }
end

function intent.set_editor_mode(mode)
    return { type = "set_editor_mode", mode = mode }
end

function intent.set_language(language)
    return { type = "set_language", language = language }
end

function intent.toggle_theme()
    return { type = "toggle_theme" }
end

function intent.start_window_drag()
    return { type = "start_window_drag" }
end

function intent.show_project_hub()
    return { type = "show_project_hub" }
end

function intent.hide_project_hub()
    return { type = "hide_project_hub" }
end

return intent
