-- The generate project dialog.

local generate_project = {}

function generate_project.overlay(_)
    return nil
end

return generate_project
