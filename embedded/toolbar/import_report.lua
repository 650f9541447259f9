-- The import report dialog.

local import_report = {}

function import_report.overlay(_)
    return nil
end

return import_report
