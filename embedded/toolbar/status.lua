-- The shell's status slot, which shows nothing.

local status = {}

function status.view()
    return nil
end

return status
