-- The component library.

local component_library = {}

return component_library
