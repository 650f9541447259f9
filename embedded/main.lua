-- The main module: each frame's render and respond.

local toolbar = require("toolbar")
local ui = require("ui")

return {
    render = function(state)
        ui.begin_frame(state)
        return toolbar.view(state)
    end,
    respond = function(state, events)
        return { actions = ui.dispatch(state, events) }
    end,
}
