-- The new project dialog.

local new_project = {}

function new_project.overlay(_)
    return nil
end

return new_project
