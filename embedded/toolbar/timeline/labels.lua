-- What the timeline calls properties, their editing ranges and display units, and the named easings.

local labels = {}

local EASING_TOLERANCE = 0.0001

local property_labels = {
    position_x = "Position X", position_y = "Position Y", scale_x = "Scale X", scale_y = "Scale Y", scale = "Scale",
    rotation = "Rotation", opacity = "Opacity", width = "Width", height = "Height", text_reveal = "Text Reveal",
    letter_spacing = "Letter Spacing", line_height = "Line Height", visibility = "Visibility",
    text_content = "Interpolate Text", text_transition = "Transition", text_transition_displacement = "Make Room",
    text_counter = "Counter", fill_color = "Fill", stroke_color = "Stroke", stroke_width = "Stroke Width",
    stroke_reveal = "Trace Path", corner_radius = "Corner Radius", path_geometry = "Path",
    layer_blur_radius = "Layer Blur", drop_shadow_offset_x = "Shadow X", drop_shadow_offset_y = "Shadow Y",
    drop_shadow_blur_radius = "Shadow Blur", drop_shadow_spread = "Shadow Spread",
    drop_shadow_color = "Shadow Color", mask_position_x = "Mask X", mask_position_y = "Mask Y",
    mask_scale = "Mask Scale", mask_rotation = "Mask Rotation", mask_opacity = "Mask Opacity",
}

-- value word, and the from and to words where they are not "From " and "To " before it.
local value_words = {
    position_x = { "X", "From X", "To X" }, position_y = { "Y", "From Y", "To Y" },
    scale_x = { "scale X" }, scale_y = { "scale Y" }, scale = { "scale" }, rotation = { "angle" },
    opacity = { "opacity" }, width = { "width" }, height = { "height" }, text_reveal = { "reveal" },
    letter_spacing = { "spacing" }, line_height = { "line height" }, stroke_width = { "stroke" },
    stroke_reveal = { "progress" }, corner_radius = { "radius" }, layer_blur_radius = { "blur" },
    drop_shadow_offset_x = { "shadow X" }, drop_shadow_offset_y = { "shadow Y" },
    drop_shadow_blur_radius = { "shadow blur", "From blur", "To blur" }, drop_shadow_spread = { "spread" },
    mask_position_x = { "mask X" }, mask_position_y = { "mask Y" },
    mask_scale = { "mask scale", "From scale", "To scale" }, mask_rotation = { "mask angle", "From angle", "To angle" },
    mask_opacity = { "mask opacity", "From opacity", "To opacity" },
    visibility = { "Visibility", "From visibility", "To visibility" },
    text_counter = { "counter", "From counter", "To counter" },
}

local ranges = {
    opacity = { 0, 1, 0.01 }, mask_opacity = { 0, 1, 0.01 }, stroke_reveal = { 0, 100, 1, 100 },
    text_reveal = { -1, 1, 0.01 }, scale = { 0, 1000000, 0.01 }, scale_x = { 0, 1000000, 0.01 },
    scale_y = { 0, 1000000, 0.01 }, mask_scale = { 0, 1000000, 0.01 },
    rotation = { -36000, 36000, 1, "degrees" }, mask_rotation = { -36000, 36000, 1, "degrees" },
    position_x = { -1000000, 1000000, 1 }, position_y = { -1000000, 1000000, 1 },
    mask_position_x = { -1000000, 1000000, 1 }, mask_position_y = { -1000000, 1000000, 1 },
    drop_shadow_offset_x = { -1000000, 1000000, 1 }, drop_shadow_offset_y = { -1000000, 1000000, 1 },
    width = { 1, 16384, 1 }, height = { 1, 16384, 1 }, line_height = { 1, 2048, 0.1 },
    layer_blur_radius = { 0, 512, 0.5 }, drop_shadow_blur_radius = { 0, 512, 0.5 },
    drop_shadow_spread = { 0, 4096, 0.5 }, stroke_width = { 0, 1000000, 0.5 }, corner_radius = { 0, 1000000, 0.5 },
}
local default_range = { -1000000, 1000000, 0.1 }

function labels.property(property)
    return property_labels[property] or tostring(property)
end

function labels.value_word(property)
    local words = value_words[property]
    return words ~= nil and words[1] or labels.property(property)
end

function labels.from_to(property)
    local words = value_words[property]
    if words == nil then
        return "From", "To"
    end
    return words[2] or ("From " .. words[1]), words[3] or ("To " .. words[1])
end

-- min, max and step in display units, and the conversions between those and the document's.
function labels.range(property)
    local range = ranges[property] or default_range
    local unit = range[4]
    local function to_display(value)
        if unit == "degrees" then
            return math.deg(value)
        end
        return value * (unit or 1)
    end
    local function to_document(value)
        if unit == "degrees" then
            return math.rad(value)
        end
        return value / (unit or 1)
    end
    return { min = range[1], max = range[2], step = range[3], to_display = to_display, to_document = to_document }
end

labels.easings = {
    { id = "linear", label = "Linear", type = "linear" },
    { id = "ease_in", label = "Ease In", curve = { 0.42, 0, 1, 1 } },
    { id = "ease_out", label = "Ease Out", curve = { 0, 0, 0.58, 1 } },
    { id = "ease_in_out", label = "In / Out", curve = { 0.42, 0, 0.58, 1 } },
    { id = "step_start", label = "Step In" },
    { id = "step_end", label = "Step Out" },
}

local function close(a, b)
    return math.abs((tonumber(a) or 0) - b) <= EASING_TOLERANCE
end

function labels.easing_name(easing)
    if type(easing) ~= "table" or easing.type == "linear" or easing.type == nil then
        return "linear"
    end
    if easing.type == "steps" then
        return "step_" .. tostring(easing.position or "end")
    end
    if easing.type == "cubic_bezier" then
        for _, choice in ipairs(labels.easings) do
            local c = choice.curve
            if c ~= nil and close(easing.x1, c[1]) and close(easing.y1, c[2]) and close(easing.x2, c[3])
                and close(easing.y2, c[4]) then
                return choice.id
            end
        end
    end
    return "custom"
end

labels.transitions = {
    { id = "fade", label = "Fade" }, { id = "blur", label = "Blur" }, { id = "mask_slide", label = "Mask Slide" },
    { id = "blur_slide", label = "Blur Slide" }, { id = "from_top", label = "From Top" },
    { id = "from_bottom", label = "From Bottom" },
}
labels.displacements = {
    { id = "natural", label = "Natural" }, { id = "left", label = "Left Side" }, { id = "right", label = "Right Side" },
    { id = "both", label = "Both Sides" },
}
labels.appearances = {
    { id = "normal", label = "Normal" }, { id = "blur", label = "Blur" },
    { id = "top_to_bottom", label = "Top to bottom" },
    { id = "bottom_to_top", label = "Bottom to top" }, { id = "from_side", label = "From the side" },
    { id = "fade_in", label = "Fade in" }, { id = "fade_in_blur", label = "Fade in + blur" },
}
labels.anchors = {
    { id = "top_left", label = "Top left", tooltip = "Animate from top left" },
    { id = "top", label = "Top", tooltip = "Animate from top center" },
    { id = "top_right", label = "Top right", tooltip = "Animate from top right" },
    { id = "left", label = "Left", tooltip = "Animate from center left" },
    { id = "center", label = "Center", tooltip = "Animate from center" },
    { id = "right", label = "Right", tooltip = "Animate from center right" },
    { id = "bottom_left", label = "Bottom left", tooltip = "Animate from bottom left" },
    { id = "bottom", label = "Bottom", tooltip = "Animate from bottom center" },
    { id = "bottom_right", label = "Bottom right", tooltip = "Animate from bottom right" },
}

local easable_types = { scalar = true, color = true, path = true, counter = true, integer = true }

function labels.value_type(keyframe)
    return type(keyframe) == "table" and type(keyframe.value) == "table" and keyframe.value.type or nil
end

function labels.segment_easable(first, second)
    local a, b = labels.value_type(first), labels.value_type(second)
    return a ~= nil and a == b and easable_types[a] == true
end

function labels.track_blendable(track)
    local kind = labels.value_type((track.keyframes or {})[1])
    return kind == "scalar" or kind == "color"
end

local anchor_properties = { scale = true, scale_x = true, scale_y = true, rotation = true, width = true, height = true,
    path_geometry = true }

function labels.supports_anchor(clip)
    for _, track in ipairs(clip.tracks or {}) do
        if anchor_properties[track.property] then
            return true
        end
    end
    return false
end

function labels.time_varying(clip)
    if type(clip.motion_path) == "table" and clip.motion_path.enabled then
        return true
    end
    for _, track in ipairs(clip.tracks or {}) do
        if #(track.keyframes or {}) > 1 then
            return true
        end
    end
    return false
end

return labels
