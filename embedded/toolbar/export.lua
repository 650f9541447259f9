-- The export button and dialog.

local export = {}

function export.toolbar_button(_)
    return nil
end

function export.overlay(_)
    return nil
end

return export
