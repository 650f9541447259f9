-- Intents on component definitions and their linked instances.

local intent = {}

function intent.create_component_from_selection(name)
    return { type = "create_component_from_selection", name = name }
end

function intent.instantiate_component(project, component)
    return { type = "instantiate_component", project = project, component = component }
end

function intent.rename_component_definition(project, component, name)
    return { type = "rename_component_definition", project = project, component = component, name = name }
end

function intent.detach_component_instance(project, instance)
    return { type = "detach_component_instance", project = project, instance = instance }
end

function intent.synchronize_component_instance(project, instance)
    return { type = "synchronize_component_instance", project = project, instance = instance }
end

function intent.capture_component_style_override(project, instance, entity)
    return { type = "capture_component_style_override", project = project, instance = instance, entity = entity }
end

function intent.reset_component_style_override(project, instance, entity)
    return { type = "reset_component_style_override", project = project, instance = instance, entity = entity }
end

return intent
