-- The 3D content that can be added: solids, extruded shapes and text, imported meshes and lights.

local add_menu = require("toolbar.add_menu")
local intent = require("intent")
local i18n = require("ui.i18n")
local scene_lookup = require("toolbar.scene_lookup")
local icons = require("ui.icons")

local three_d = {}

local MENU_WIDTH = 190

-- id, icon, option, and the name of what it adds, given in the interface's language.
local shapes = {
    { "cube", icons.cube, "Cube", "Rectangle" },
    { "plane", icons.rectangle, "Plane", "Rectangle" },
    { "sphere", icons.circle, "Sphere", "Ellipse" },
    { "rectangle", icons.rectangle, "3D Rectangle", "Rectangle" },
    { "ellipse", icons.circle, "3D Ellipse", "Ellipse" },
    { "star", icons.sparkles, "3D Star", "Star" },
    { "text", icons.text_t, "3D Text", "Text" },
}

local lights = {
    { "ambient", icons.sun, "Ambient Light", "Ambient light" },
    { "directional", icons.sun, "Directional Light", "Directional light" },
    { "point", icons.circle, "Point Light", "Point light" },
    { "spot", icons.lightning, "Spot Light", "Spot light" },
    { "area", icons.rectangle, "Area Light", "Area light" },
}

local function project_exists(state, id)
    return scene_lookup.project(state, id) ~= nil
end

-- The 3D view's project, else the selection's, else the last of the scene.
function three_d.target_project(state)
    if state.spatial_view == true and state.spatial_project ~= nil and project_exists(state, state.spatial_project) then
        return state.spatial_project
    end
    local selection = state.selection or {}
    if selection.project ~= nil and project_exists(state, selection.project) then
        return selection.project
    end
    local projects = (state.scene or {}).projects or {}
    local last = projects[#projects]
    return last ~= nil and last.id or nil
end

function three_d.view(state)
    local project = three_d.target_project(state)
    if project == nil then
        return nil
    end
    local entries = { { label = "3D Shapes" } }
    for _, shape in ipairs(shapes) do
        entries[#entries + 1] = { id = shape[1], icon = shape[2], label = shape[3], action = function()
            return intent.add_3d_primitive(project, shape[1], i18n.ui(shape[4]))
        end }
    end
    entries[#entries + 1] = { id = "import_mesh", icon = icons.cube, label = "Import glTF / GLB",
        action = intent.import_mesh_3d }
    entries[#entries + 1] = { separator = true }
    entries[#entries + 1] = { label = "Lights" }
    for _, light in ipairs(lights) do
        entries[#entries + 1] = { id = light[1], icon = light[2], label = light[3], action = function()
            return intent.add_light_3d(project, light[1], i18n.ui(light[4]))
        end }
    end
    return add_menu.view(state, { id = "three_d", icon = icons.cube, tooltip = "Add 3D", menu_width = MENU_WIDTH },
        entries)
end

return three_d
