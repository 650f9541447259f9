-- The timeline panel and its animation inspector.

local ui = require("ui")

local timeline = {}

function timeline.view(_)
    return ui.vstack({})
end

-- Nothing to show beside the timeline.
function timeline.inspector(_)
    return nil
end

return timeline
