-- Intents that create, change and select projects and marks.

local intent = {}

function intent.create_project()
    return { type = "create_project" }
end

function intent.create_project_with_size(name, width, height)
    return { type = "create_project_with_size", name = name, width = width, height = height }
end

function intent.create_mark()
    return { type = "create_mark" }
end

function intent.set_project_name(project, name)
    return { type = "set_project_name", project = project, name = name }
end

function intent.set_project_size(project, width, height)
    return { type = "set_project_size", project = project, width = width, height = height }
end

function intent.set_project_background(project, kind, start_color, end_color, angle_degrees)
    return {
        type = "set_project_background",
        project = project,
        kind = kind,
        start = start_color,
        ["end"] = end_color,
        angle_degrees = angle_degrees,
    }
end

function intent.select_project(project)
    return { type = "select_project", project = project }
end

function intent.select_camera_3d(project)
    return { type = "select_camera_3d", project = project }
end

function intent.select_light_3d(project, light)
    return { type = "select_light_3d", project = project, light = light }
end

function intent.select_entity(project, entity)
    return { type = "select_entity", project = project, entity = entity }
end

return intent
