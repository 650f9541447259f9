-- The masks of a group.

local masks = {}

return masks
