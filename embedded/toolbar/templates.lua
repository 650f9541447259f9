-- The templates dialog.

local templates = {}

function templates.overlay(_)
    return nil
end

return templates
