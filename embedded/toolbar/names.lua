-- The rule the editor holds the names of projects, components and layers to: some visible text, at most 1024
-- bytes. A field offers its name only when it keeps the rule, so that a long paste leaves the old name in place
-- rather than failing the panel's response.

local names = {}

names.MAX_BYTES = 1024

function names.valid(text)
    return type(text) == "string" and #text <= names.MAX_BYTES and text:find("%S") ~= nil
end

return names
