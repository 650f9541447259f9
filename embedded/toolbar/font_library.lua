-- The font library dialog.

local font_library = {}

function font_library.overlay(_)
    return nil
end

return font_library
