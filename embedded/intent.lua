-- Constructors of the intent tables that `respond` returns in `actions`, one per kind and named like it.
-- They only copy and flatten their arguments; the editor's decoder is the one judge of the values.

local families = {
    "application",
    "document",
    "project",
    "layer",
    "component",
    "mask",
    "text",
    "entity",
    "effect",
    "three_d",
    "preset",
    "property_animation",
    "playback",
    "keyframe",
    "clip",
}

local intent = {}

for _, family in ipairs(families) do
    for name, constructor in pairs(require("intent." .. family)) do
        intent[name] = constructor
    end
end

return intent
