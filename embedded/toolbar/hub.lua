-- The project hub: the start screen with the primary actions, the recent and the showcase projects, and the
-- language. It keeps no state; "New project" opens the new project dialog.

local intent = require("intent")
local new_project = require("toolbar.new_project")
local ui = require("ui")
local controls = require("ui.components")
local i18n = require("ui.i18n")
local icons = require("ui.icons")
local theme = require("ui.theme")

local hub = {}

local SIDEBAR_WIDTH = 252
local SIDEBAR_BUTTON_WIDTH = 220
local FOOTER_HEIGHT = 52
local MIN_WIDTH = 720
local MIN_HEIGHT = 480
local DEFAULT_WIDTH = 1280
local DEFAULT_HEIGHT = 720
local GRID_GAP = 20
local SCROLL_PADDING = 24
local MIN_TILE_WIDTH = 230
local PREVIEW_ASPECT = 0.56
local CARD_RADIUS = theme.radius.popover

local LANGUAGES = i18n.languages
local keyed = i18n.keyed

local function fixed_gap(height)
    return ui.label(""):frame(nil, height):flex(0, 0, height)
end

local function column_count(width)
    if width >= 1200 then
        return 4
    elseif width >= 850 then
        return 3
    elseif width >= 580 then
        return 2
    end
    return 1
end

local function tile_width(width, columns)
    return math.max(MIN_TILE_WIDTH, (width - GRID_GAP * (columns - 1)) / columns)
end

local function metadata(entry)
    local width = math.floor((tonumber(entry.width) or 0) + 0.5)
    local height = math.floor((tonumber(entry.height) or 0) + 0.5)
    local duration = math.max(0, tonumber(entry.duration_seconds) or 0)
    return string.format("%d × %d  ·  %.1fs", width, height, duration)
end

local function counted(count)
    return i18n.count(count, "projects")
end

-- Sidebar ------------------------------------------------------------------------------------------------------

local function sidebar_button(local_id, icon, text, options)
    return ui.button(local_id, {
        icon = icon,
        text = text,
        quiet = options.quiet,
        highlighted = options.highlighted,
        -- The section shown is the selected item of the sidebar's list, as a screen reader hears it.
        selected = options.current,
        announces = options.current and "selected" or nil,
        style = options.style,
        on_click = options.on_click,
    }):frame(options.width or SIDEBAR_BUTTON_WIDTH, options.height):justify("start")
end

local function sidebar(state, colors, height)
    local can_return = state.hub ~= nil and state.hub.can_return == true
    return ui.vstack({
        ui.vstack({
            ui.label("LUMENFOLD"):foreground(colors.text),
            ui.label("LOCAL MOTION DESIGN"):foreground(colors.accent_text),
        }, { gap = theme.spacing.xs }),
        ui.when(can_return, function()
            return sidebar_button("return_to_project", icons.arrow_left,
                keyed(state, "return_to_project", "Return to project"), {
                    quiet = true,
                    height = 34,
                    on_click = function()
                        return intent.hide_project_hub()
                    end,
                })
        end),
        fixed_gap(20),
        sidebar_button("new_document", icons.plus, "New project", {
            highlighted = true,
            style = theme.accent_style(colors),
            height = 38,
            on_click = function()
                new_project.open()
            end,
        }),
        sidebar_button("open_document", icons.folder_open, "Open project", {
            height = 38,
            on_click = function()
                return intent.open_document()
            end,
        }),
        fixed_gap(12),
        ui.vstack({
            ui.label("WORKSPACE"):foreground(colors.text_secondary),
            sidebar_button("projects", icons.folder, "My projects", {
                quiet = true,
                current = true,
                width = 204,
                height = 34,
            }),
        }, {
            padding = theme.spacing.sm,
            gap = theme.spacing.xs,
            background = colors.top_panel,
            corner_radius = CARD_RADIUS,
        }),
        ui.spacer(),
        -- Broken into lines, since in some languages the sentence is wider than the sidebar.
        ui.vstack({ ui.verbatim(controls.wrapped_text("Projects stay on this device.",
            SIDEBAR_BUTTON_WIDTH - 2 * theme.spacing.md)):foreground(colors.text_secondary) }, {
            padding = theme.spacing.md,
            gap = theme.spacing.xs,
            background = colors.top_panel,
            corner_radius = CARD_RADIUS,
        }),
    }, {
        frame = { width = SIDEBAR_WIDTH, height = height },
        padding = { x = 16, y = 22 },
        gap = theme.spacing.sm,
        background = colors.panel,
        border = { width = 1, color = colors.divider },
        flex = { grow = 0, shrink = 0, basis = SIDEBAR_WIDTH },
    })
end

-- Tiles --------------------------------------------------------------------------------------------------------

-- Both of a tile's buttons are named by its project, so that a screen reader tells the tiles apart; the tooltip says
-- what they do.
local function tile(colors, entry, width, tooltip, open)
    local function on_click()
        return open(entry.id)
    end
    local name = ui.single_line(entry.name)
    return ui.vstack({
        ui.button("preview", {
            text = " ",
            name = name,
            quiet = true,
            tooltip = tooltip,
            style = { background = colors.canvas, corner_radius = 0 },
            on_click = on_click,
        }):frame(width, PREVIEW_ASPECT * width),
        ui.vstack({
            ui.hstack({
                ui.verbatim(ui.single_line(entry.name)):foreground(colors.text):flex(1, 1, 120),
                ui.button("open", {
                    icon = icons.arrow_right,
                    name = name,
                    quiet = true,
                    tooltip = tooltip,
                    on_click = on_click,
                }):frame(theme.size.control_height, theme.size.control_height):padding(0),
            }, { align = "center", gap = theme.spacing.xs }),
            ui.verbatim(ui.single_line(entry.file_name)):foreground(colors.text_secondary),
            ui.label(metadata(entry)):foreground(colors.text_secondary),
        }, { padding = { x = theme.spacing.md, y = theme.spacing.sm }, gap = theme.spacing.xs }),
    }, {
        frame = { width = width },
        clip = true,
        gap = 0,
        background = colors.panel,
        border = { width = 1, color = colors.card_border },
        corner_radius = CARD_RADIUS,
    })
end

-- Tiles in rows of the column count; entries whose widget ids are taken already are left out, since a repeated
-- id would fail the whole frame.
local function grid(colors, entries, width, taken, scope, tooltip, open)
    local columns = column_count(width)
    local size = tile_width(width, columns)
    local function build()
        local rows, row = {}, {}
        for _, entry in ipairs(entries) do
            local key = scope ~= nil and (scope .. "." .. tostring(entry.id)) or tostring(entry.id)
            if entry.id ~= nil and entry.id ~= "" and not taken[key] then
                taken[key] = true
                row[#row + 1] = ui.scope(tostring(entry.id), function()
                    return tile(colors, entry, size, tooltip, open)
                end)
                if #row == columns then
                    rows[#rows + 1] = ui.hstack(row, { gap = GRID_GAP })
                    row = {}
                end
            end
        end
        if #row > 0 then
            rows[#rows + 1] = ui.hstack(row, { gap = GRID_GAP })
        end
        return ui.vstack(rows, { gap = GRID_GAP })
    end
    -- The tiles are built inside the scope: the editor finds the previews by their full ids.
    if scope ~= nil then
        return ui.scope(scope, build)
    end
    return build()
end

local function section_header(colors, title, subtitle, count)
    return ui.hstack({
        ui.vstack({
            ui.label(title):foreground(colors.accent_text),
            ui.label(subtitle):foreground(colors.text),
        }, { gap = theme.spacing.xs, flex = { grow = 1, shrink = 1, basis = 0 } }),
        ui.label(count):foreground(colors.text_secondary),
    }, { align = "center", gap = theme.spacing.sm })
end

local function empty_state(colors, width)
    return ui.vstack({
        ui.label("Your projects will appear here."):foreground(colors.text),
        ui.label("Create a project or open an existing .lumenfold document to add it to this hub.")
            :foreground(colors.text_secondary),
        fixed_gap(8),
        ui.hstack({
            ui.button("empty_new", {
                icon = icons.plus,
                text = "Create a new project",
                highlighted = true,
                style = theme.accent_style(colors),
                on_click = function()
                    new_project.open()
                end,
            }):frame(210, 42),
            ui.button("empty_open", {
                icon = icons.folder_open,
                text = "Open an existing project",
                on_click = function()
                    return intent.open_document()
                end,
            }):frame(220, 42),
        }, { gap = theme.spacing.sm }),
    }, {
        frame = { width = width },
        padding = 24,
        gap = theme.spacing.sm,
        background = colors.panel,
        border = { width = 1, color = colors.card_border },
        corner_radius = CARD_RADIUS,
    })
end

local function projects(state, colors, width)
    local recent = state.hub ~= nil and state.hub.recent_documents or {}
    local showcase = state.hub ~= nil and state.hub.showcase_projects or {}
    local taken = {}
    local recent_view
    if #recent > 0 then
        recent_view = grid(colors, recent, width, taken, nil, "Open project", intent.open_recent_document)
    else
        recent_view = empty_state(colors, width)
    end
    local showcase_view
    if #showcase > 0 then
        showcase_view = grid(colors, showcase, width, taken, "showcase", "Create an editable copy",
            intent.instantiate_showcase_project)
    else
        -- The showcase documents are read after start-up; until the reader is done an empty list means nothing yet.
        local unavailable = state.hub ~= nil and state.hub.showcase_loading
            and keyed(state, "showcase_loading", "Loading the showcase projects…")
            or keyed(state, "showcase_unavailable", "No showcase projects are available in this build.")
        showcase_view = ui.label(unavailable)
            :foreground(colors.text_secondary)
            :padding({ x = theme.spacing.md, y = theme.spacing.lg })
    end
    return ui.vstack({
        section_header(colors, "MY PROJECTS", "Pick up where you left off.", counted(#recent)),
        ui.label("Hover a project to play its first composition. Click to continue editing.")
            :foreground(colors.text_secondary),
        fixed_gap(8),
        recent_view,
        fixed_gap(38),
        ui.separator(),
        fixed_gap(12),
        section_header(colors, keyed(state, "showcase_projects", "SHOWCASE PROJECTS"),
            keyed(state, "start_from_example", "Start from an example"), counted(#showcase)),
        ui.label(keyed(state, "showcase_help",
            "Choose a Lumenfold showcase project to create a new editable copy."))
            :foreground(colors.text_secondary),
        fixed_gap(8),
        showcase_view,
        fixed_gap(48),
    }, {
        -- The scroll area's horizontal padding sits here, so that its indicator runs beside the tiles, not over them.
        frame = { width = width + 2 * SCROLL_PADDING },
        padding = { x = SCROLL_PADDING, y = 22 },
        gap = theme.spacing.sm,
    })
end

-- Footer -------------------------------------------------------------------------------------------------------

local function language_footer(state, colors, width)
    local options = {}
    for _, language in ipairs(LANGUAGES) do
        options[#options + 1] = { id = language.id, label = keyed(state, language.key, language.english) }
    end
    local label = keyed(state, "language", "Language")
    local chooser = theme.popover_style(state)
    -- The footer leaves 36 between its paddings; the popover's own padding would not fit around the dropdown.
    chooser.padding = { x = theme.spacing.sm, y = 2 }
    chooser.align = "center"
    chooser.gap = theme.spacing.sm
    return ui.hstack({
        ui.spacer(),
        ui.hstack({
            ui.label(label):foreground(colors.text_secondary):frame(72, nil):flex(0, 0, 72),
            controls.dropdown(state, "language", options, state.language or "en", function(id)
                return intent.set_language(id)
            end, { label = label, width = 142, menu_width = 142, height = 30, align = "end", portal = true,
                basis = 142 }),
        }, chooser),
    }, {
        frame = { width = width, height = FOOTER_HEIGHT },
        flex = { grow = 0, shrink = 0, basis = FOOTER_HEIGHT },
        padding = { x = theme.spacing.app, y = theme.spacing.sm },
        align = "center",
        background = colors.workspace,
        border = { width = 1, color = colors.divider },
    })
end

local function content(state, colors)
    local viewport = state.viewport or {}
    local width = math.max(MIN_WIDTH, viewport.width or DEFAULT_WIDTH)
    local height = math.max(MIN_HEIGHT, viewport.height or DEFAULT_HEIGHT)
    local main_width = math.max(360, width - 254)
    local column_width = math.max(320, main_width - 2 * SCROLL_PADDING)
    local area_height = height - 2 - FOOTER_HEIGHT
    return ui.hstack({
        sidebar(state, colors, height - 2),
        ui.vstack({
            ui.scroll("hub_scroll", projects(state, colors, column_width), {
                axis = "vertical",
                indicator = { width = 4, inset = 5, min_thumb_length = 28, color = colors.scroll_indicator },
                style = {
                    frame = { width = main_width, height = area_height },
                    flex = { grow = 1, shrink = 1, basis = area_height },
                    background = colors.workspace,
                },
            }),
            language_footer(state, colors, main_width),
        }, {
            gap = 0,
            background = colors.workspace,
            flex = { grow = 1, shrink = 1, basis = main_width },
        }),
    }, { frame = { width = width - 2, height = height - 2 }, gap = 0 })
end

function hub.view(state)
    local colors = theme.colors(state)
    return ui.commands({
        ui.dock({
            id = "hub_shell",
            style = {
                padding = 0,
                gap = 0,
                clip = true,
                background = colors.workspace,
                foreground = colors.text,
            },
            divider_color = colors.divider,
            top_bar = ui.dock_fixed("hub.top_bar", 1, ui.spacer()),
            tool_rail = ui.dock_fixed("hub.tool_rail", 1, ui.spacer()),
            root = ui.dock_panel("hub.content", {
                kind = "utility",
                minimum = { width = 640, height = 480 },
                removable = false,
                content = ui.dock_content.ui(ui.scope("hub", function()
                    return content(state, colors)
                end)),
            }),
        }),
        controls.overlay(),
        new_project.overlay(state),
    })
end

return hub
