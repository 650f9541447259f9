-- The visual vocabulary of every panel: spacing, radii and sizes, the two palettes, and the styles of the
-- recurring controls. Each style function returns a new table, which the caller may change.

local theme = {}

theme.spacing = { app = 7, hairline = 1, xs = 4, sm = 8, md = 12, lg = 20 }

theme.radius = { control = 6, pill = 999, panel = 0, floating_panel = 10, menu_item = 8, popover = 12 }

theme.size = {
    top_bar_height = 50,
    tool_rail_width = 44,
    dock_panel_inset = 7,
    dock_divider_width = 4,
    right_panel_width = 280,
    right_panel_min_width = 220,
    timeline_height = 280,
    timeline_min_height = 140,
    control_height = 26,
    tree_row_height = 24,
    layers_panel_max_height = 520,
    layers_panel_viewport_ratio = 0.62,
    menu = { min_width = 176 },
}

local function bytes(red, green, blue, alpha)
    return { r = red / 255, g = green / 255, b = blue / 255, a = alpha or 1 }
end

local function rgba(red, green, blue, alpha)
    return { r = red, g = green, b = blue, a = alpha }
end

theme.palette = {
    dark = {
        workspace = bytes(12, 13, 15),
        canvas = bytes(17, 18, 20),
        top_panel = bytes(27, 28, 31),
        panel = bytes(20, 21, 24),
        timeline_panel = bytes(20, 21, 24),
        timeline_header = bytes(27, 28, 31),
        control = bytes(34, 35, 39),
        control_selected = bytes(43, 45, 50),
        hover = bytes(42, 44, 49),
        divider = bytes(10, 11, 13),
        divider_strong = bytes(58, 60, 66),
        toolbar_selected_border = bytes(58, 60, 66),
        focus_border = rgba(1.0, 138 / 255, 56 / 255, 1),
        tree_guide = rgba(0.360, 0.375, 0.400, 0.74),
        text = rgba(0.820, 0.825, 0.840, 1),
        text_secondary = rgba(0.600, 0.612, 0.635, 1),
        -- Plainly dimmer than the secondary text, so that a control that cannot be used reads as such beside one
        -- that can; it still shows on the panel and its controls.
        text_disabled = rgba(0.330, 0.340, 0.360, 1),
        scroll_indicator = rgba(0.520, 0.530, 0.555, 0.48),
        accent = rgba(1.000, 0.541, 0.220, 1),
        accent_soft = rgba(1.000, 0.867, 0.525, 1),
        accent_text = rgba(1.000, 0.867, 0.525, 1),
        -- The choice in force of a control that cannot be used: its accent, a step brighter than the disabled text.
        accent_text_disabled = bytes(118, 96, 56),
        accent_muted = rgba(0.275, 0.176, 0.110, 1),
        primary = rgba(0.275, 0.176, 0.110, 1),
        on_primary = rgba(1.000, 0.867, 0.525, 1),
        success = bytes(110, 200, 130),
        warning = rgba(0.839, 0.643, 0.235, 1),
        danger = rgba(0.875, 0.384, 0.408, 1),
        card_border = rgba(0, 0, 0, 1),
        floating_border = rgba(0.34, 0.36, 0.40, 0.22),
        floating_shadow = rgba(0, 0, 0, 0.46),
        window_border = rgba(0, 0, 0, 0.8),
        transparent = rgba(0, 0, 0, 0),
    },
    light = {
        workspace = bytes(222, 222, 217),
        canvas = bytes(230, 230, 226),
        top_panel = bytes(238, 238, 234),
        panel = bytes(247, 247, 244),
        timeline_panel = bytes(247, 247, 244),
        timeline_header = bytes(238, 238, 234),
        control = bytes(232, 232, 227),
        control_selected = bytes(220, 220, 214),
        hover = bytes(225, 225, 220),
        divider = bytes(206, 206, 199),
        divider_strong = bytes(184, 184, 175),
        toolbar_selected_border = bytes(184, 184, 175),
        focus_border = bytes(232, 111, 43),
        tree_guide = rgba(0.470, 0.470, 0.440, 0.72),
        text = bytes(37, 37, 35),
        text_secondary = bytes(88, 88, 84),
        text_disabled = bytes(162, 162, 155),
        scroll_indicator = bytes(114, 114, 107, 0.42),
        accent = bytes(232, 111, 43),
        accent_soft = bytes(243, 181, 132),
        accent_text = bytes(156, 60, 8),
        accent_text_disabled = bytes(200, 130, 95),
        accent_muted = bytes(251, 229, 214),
        primary = bytes(184, 76, 18),
        on_primary = bytes(255, 255, 255),
        success = bytes(24, 110, 52),
        warning = rgba(151 / 255, 98 / 255, 0, 1),
        danger = bytes(190, 55, 69),
        card_border = bytes(200, 200, 193),
        floating_border = bytes(184, 184, 175, 0.86),
        floating_shadow = rgba(0, 0, 0, 0.14),
        window_border = rgba(0, 0, 0, 0.8),
        transparent = rgba(0, 0, 0, 0),
    },
}

function theme.colors(state)
    if state ~= nil and state.theme == "light" then
        return theme.palette.light
    end
    return theme.palette.dark
end

local function border(width, color)
    return { width = width, color = color }
end

local function shadow(y, blur, color)
    return { x = 0, y = y, blur = blur, spread = 0, color = color }
end

function theme.dock_style(state)
    local colors = theme.colors(state)
    return {
        padding = 0,
        gap = theme.spacing.sm,
        clip = true,
        background = colors.panel,
        foreground = colors.text,
        border = border(1, colors.card_border),
        shadow = shadow(1, 6, colors.floating_shadow),
        corner_radius = theme.radius.floating_panel,
    }
end

theme.panel_style = theme.dock_style

function theme.popover_style(state)
    local colors = theme.colors(state)
    return {
        padding = theme.spacing.sm,
        gap = theme.spacing.xs,
        background = colors.panel,
        foreground = colors.text,
        border = border(1, colors.card_border),
        shadow = shadow(4, 16, colors.floating_shadow),
        corner_radius = theme.radius.popover,
    }
end

function theme.floating_window_style(state)
    local colors = theme.colors(state)
    return {
        padding = 0,
        gap = 0,
        -- Unclipped, so that the rounded corners and the shadow stay whole.
        clip = false,
        background = colors.panel,
        foreground = colors.text,
        border = border(1, colors.window_border),
        shadow = shadow(10, 28, colors.floating_shadow),
        corner_radius = theme.radius.floating_panel,
    }
end

function theme.card_style(state)
    local colors = theme.colors(state)
    return {
        padding = 0,
        gap = 0,
        clip = true,
        background = colors.panel,
        foreground = colors.text,
        border = border(1, colors.card_border),
        corner_radius = theme.radius.floating_panel,
    }
end

function theme.top_corner_radii()
    local radius = theme.radius.floating_panel
    return { top_left = radius, top_right = radius, bottom_right = 0, bottom_left = 0 }
end

function theme.card_header_style(state)
    local colors = theme.colors(state)
    return {
        padding = { x = theme.spacing.md, y = 0 },
        gap = theme.spacing.xs,
        background = colors.top_panel,
        foreground = colors.text,
        corner_radii = theme.top_corner_radii(),
    }
end

function theme.card_body_style(_)
    return { padding = theme.spacing.sm, gap = theme.spacing.xs }
end

-- The thin bar that shows where a scrolling list or panel stands.
function theme.scroll_indicator(colors)
    return { width = 4, inset = 3, min_thumb_length = 24, color = colors.scroll_indicator }
end

-- A quiet button draws its icon in the text colour whether it can be pressed or not: greyed out while it cannot.
function theme.quiet_button_style(state, enabled)
    if enabled == false then
        return { foreground = theme.colors(state).text_disabled }
    end
    return nil
end

-- The one action a panel or row leads with; greyed out while it cannot be taken.
function theme.accent_style(colors, enabled)
    if enabled == false then
        return { foreground = colors.text_disabled }
    end
    return {
        background = colors.primary,
        foreground = colors.on_primary,
        border = border(1, colors.accent),
        corner_radius = theme.radius.control,
    }
end

function theme.icon_button_style(state, selected)
    local colors = theme.colors(state)
    if selected then
        return {
            padding = 0,
            background = colors.control_selected,
            foreground = colors.text,
            border = border(1, colors.toolbar_selected_border),
            corner_radius = theme.radius.control,
        }
    end
    return {
        padding = 0,
        background = colors.transparent,
        foreground = colors.text_secondary,
        corner_radius = theme.radius.control,
    }
end

function theme.row_button_style(state, selected)
    local colors = theme.colors(state)
    return {
        background = selected and colors.control_selected or colors.transparent,
        foreground = colors.text,
        corner_radius = theme.radius.control,
    }
end

function theme.timeline_title_style(state, selected)
    local style = theme.row_button_style(state, selected)
    style.border = border(0, theme.colors(state).divider)
    return style
end

function theme.tree_item_style(state)
    local colors = theme.colors(state)
    return {
        background = colors.transparent,
        foreground = colors.text,
        border = border(0, colors.divider),
        corner_radius = theme.radius.control,
    }
end

function theme.tree_disclosure_style(state, expanded)
    local colors = theme.colors(state)
    return {
        padding = 0,
        background = colors.top_panel,
        foreground = expanded and colors.text or colors.text_secondary,
        border = border(1, colors.divider_strong),
        corner_radius = 4,
    }
end

function theme.disclosure_button_style(state, expanded)
    local colors = theme.colors(state)
    return {
        padding = 0,
        background = colors.control,
        foreground = expanded and colors.text or colors.text_secondary,
        border = border(1, colors.divider_strong),
        corner_radius = theme.radius.pill,
    }
end

function theme.segmented_style(state)
    local colors = theme.colors(state)
    return {
        padding = 0,
        gap = 0,
        background = colors.control,
        border = border(1, colors.floating_border),
        corner_radius = theme.radius.control,
    }
end

function theme.segment_button_style(state, selected)
    local colors = theme.colors(state)
    return {
        padding = 0,
        background = colors.transparent,
        foreground = selected and colors.accent_text or colors.text_secondary,
        border = border(0, colors.divider),
        corner_radius = 0,
    }
end

function theme.dropdown_option_style(state, selected)
    local colors = theme.colors(state)
    return {
        padding = 0,
        background = selected and colors.control_selected or colors.panel,
        foreground = colors.text,
        -- No border is not an absent one: a button without a border of its own draws the toolkit's outline.
        border = border(selected and 1 or 0, colors.divider_strong),
        corner_radius = theme.radius.control,
    }
end

-- The check mark takes the text colour of the theme: the toolkit's own default is white, which on the light theme's
-- checked box reads as a disabled one.
function theme.checkbox_style(state)
    return { foreground = theme.colors(state).text }
end

function theme.select_style(state, open)
    local colors = theme.colors(state)
    return {
        background = open and colors.hover or colors.control,
        foreground = colors.text,
        border = border(1, open and colors.divider_strong or colors.divider),
        corner_radius = theme.radius.control,
    }
end

return theme
