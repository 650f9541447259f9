-- Undo and redo in the toolbar.

local ui = require("ui")
local controls = require("ui.components")
local icons = require("ui.icons")
local intent = require("intent")
local theme = require("ui.theme")

local actions = {}

function actions.view(state)
    local height = theme.size.control_height
    return ui.scope("history", function()
        return controls.segmented(state, "controls", {
            { id = "undo", icon = icons.arrow_counter_clockwise, width = height, tooltip = "Undo" },
            { id = "redo", icon = icons.arrow_clockwise, width = height, tooltip = "Redo" },
        }, "", function(id)
            if id == "undo" then
                return intent.undo()
            end
            return intent.redo()
        end, { height = height })
    end)
end

return actions
