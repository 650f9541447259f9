-- The generation report dialog.

local generation_report = {}

function generation_report.overlay(_)
    return nil
end

return generation_report
