-- The main menu in the top-left corner: the document commands, their submenus, and the preferences window.

local export = require("toolbar.export")
local font_library = require("toolbar.font_library")
local generate_project = require("toolbar.generate_project")
local intent = require("intent")
local mode = require("intent.mode")
local new_project = require("toolbar.new_project")
local templates = require("toolbar.templates")
local ui = require("ui")
local controls = require("ui.components")
local i18n = require("ui.i18n")
local icons = require("ui.icons")
local theme = require("ui.theme")

local menu = {}

local MENU_WIDTH = 252
local ITEM_WIDTH = MENU_WIDTH - 16
local ITEM_HEIGHT = 30
-- Wider than the menu's own items, so that long names in every language leave room for their shortcuts.
local SUBMENU_ITEM_WIDTH = 256
local SUBMENU_OFFSET = -4
local SEPARATOR_HEIGHT = 17
local MENU_TOP = theme.size.top_bar_height + 2

local is_open = false
local preferences_open = false

local LANGUAGES = i18n.languages
local keyed = i18n.keyed

local function window_controls_inset(state)
    return state.viewport ~= nil and state.viewport.window_controls_inset or 0
end

local function close_menu()
    is_open = false
    controls.dismiss_dropdown()
end

-- Runs an item's action after closing the menu, as every item does.
local function closing(action)
    return function()
        close_menu()
        if action ~= nil then
            return action()
        end
    end
end

-- The optional `open` of a neighbouring panel, which makes its intents.
local function open_panel(module, state)
    if module.open ~= nil then
        return module.open(state)
    end
end

-- Items ----------------------------------------------------------------------------------------------------------

-- The keys of a shortcut as this platform writes them: "Ctrl+Shift+S"; Delete is the backspace key alone, drawn as
-- its icon and named for a screen reader.
local function shortcut_text(state, shortcut)
    if shortcut.icon ~= nil then
        return keyed(state, "backspace_key", "Backspace")
    end
    local keys = {}
    if shortcut.command ~= false then
        keys[#keys + 1] = i18n.ui("Ctrl")
    end
    if shortcut.shift then
        keys[#keys + 1] = i18n.ui("Shift")
    end
    keys[#keys + 1] = shortcut.key
    return table.concat(keys, "+")
end

local function shortcut_suffix(state, colors, shortcut, enabled)
    local color = enabled == false and colors.text_disabled or colors.text_secondary
    -- The item tells its keys as its shortcut; drawn beside it, they are not read a second time.
    return ui.label(shortcut.icon or shortcut_text(state, shortcut)):foreground(color):decoration()
end

local function item_button(state, item)
    return ui.menu_button(item.button_id or "action", {
        icon = item.icon,
        text = item.text,
        highlighted = item.highlighted,
        opens_submenu = item.submenu == true,
        enabled = item.enabled,
        style = theme.quiet_button_style(state, item.enabled),
        corner_radius = theme.radius.menu_item,
        on_click = item.on_click,
        on_hover = item.on_hover,
        shortcut = item.shortcut ~= nil and shortcut_text(state, item.shortcut) or nil,
    }):frame(item.width or ITEM_WIDTH, ITEM_HEIGHT)
end

local function menu_item(state, item)
    local colors = theme.colors(state)
    local function build()
        local button = item_button(state, item)
        local suffix
        if item.submenu then
            suffix = ui.label(icons.caret_right):foreground(colors.text_secondary)
        elseif item.shortcut ~= nil then
            suffix = shortcut_suffix(state, colors, item.shortcut, item.enabled)
        end
        if suffix == nil then
            return button
        end
        return ui.zstack({
            button,
            ui.hstack({ ui.spacer(), suffix }, {
                frame = { width = item.width or ITEM_WIDTH, height = ITEM_HEIGHT },
                padding = { x = theme.spacing.sm, y = 0 },
                align = "center",
                gap = 2,
            }),
        }):frame(item.width or ITEM_WIDTH, ITEM_HEIGHT)
    end
    if item.id == nil then
        return build()
    end
    return ui.scope(item.id, build)
end

local function separator()
    return ui.vstack({ ui.separator() }, {
        padding = { x = 0, y = theme.spacing.sm },
        frame = { min_height = SEPARATOR_HEIGHT },
        flex = { grow = 0, shrink = 0, basis = SEPARATOR_HEIGHT },
    })
end

-- The submenu's height, and how far above its trigger it starts so that it ends inside the window.
local function submenu_offset(state, items, top)
    local height = 2 * theme.spacing.sm - 1
    for _, item in ipairs(items) do
        height = height + (item == "separator" and SEPARATOR_HEIGHT or ITEM_HEIGHT) + 1
    end
    local viewport_height = state.viewport ~= nil and state.viewport.height or 720
    local offset = SUBMENU_OFFSET
    local overflow = top + offset + height - (viewport_height - theme.spacing.app)
    if overflow > 0 then
        offset = math.max(theme.spacing.app - top, offset - overflow)
    end
    return offset
end

local function submenu(state, id, icon, text, items, top)
    return controls.popover(state, id, function(open, toggle, show)
        return menu_item(state, {
            button_id = "trigger",
            icon = icon,
            text = text,
            highlighted = open,
            submenu = true,
            on_click = function(_, response)
                return toggle(response)
            end,
            on_hover = function(_, response)
                return show(response)
            end,
        })
    end, function()
        local rows = {}
        for _, item in ipairs(items) do
            if item == "separator" then
                rows[#rows + 1] = separator()
            else
                item.width = SUBMENU_ITEM_WIDTH
                rows[#rows + 1] = menu_item(state, item)
            end
        end
        return ui.vstack(rows, { gap = 1 })
    end, {
        position = "right",
        width = ITEM_WIDTH,
        height = ITEM_HEIGHT,
        menu_width = SUBMENU_ITEM_WIDTH + 2 * theme.spacing.sm,
        y = submenu_offset(state, items, top),
        offset = 0,
        clip = false,
        dismiss_on_leave = true,
    })
end

-- What an item sends, or what the window that it opens makes, by the item's id: the editor's mode table decides from
-- it whether the item is offered.
local SENDS = {
    project_hub = "show_project_hub",
    project = "create_project_with_size",
    generate = "generate_project",
    template = "instantiate_template_with_replacements",
    open_document = "open_document",
    save_document = "save_document",
    save_document_as = "save_document_as",
    image = "import_image",
    media = "import_media",
    svg = "import_svg",
    figma = "import_figma_bundle",
    font = "import_font",
    font_library = { "load_font_catalog", "download_font" },
    export = "start_export",
    undo = "undo",
    redo = "redo",
    copy = "copy_selection",
    cut = "cut_selection",
    paste = "paste_selection",
    duplicate = "duplicate_selection",
    delete = "delete_selection",
    group = "group_selection",
    ungroup = "ungroup_selection",
    bring_front = "move_selection_in_layer_order",
    send_back = "move_selection_in_layer_order",
    review = "export_review_package",
}

local function action(id, icon, text, shortcut, make)
    return { id = id, icon = icon, text = text, shortcut = shortcut, on_click = closing(make), sends = SENDS[id] }
end

-- The items of a submenu, those that the mode refuses drawn disabled; nil when the mode refuses them all, as the
-- submenu then stands aside.
local function offered(state, items)
    local any = false
    for _, item in ipairs(items) do
        if item ~= "separator" then
            local allowed = item.sends == nil or mode.allows(state, item.sends)
            if not allowed then
                item.enabled = false
            end
            any = any or allowed
        end
    end
    return any and items or nil
end

local function new_items(state)
    return {
        action("project", icons.rectangle, keyed(state, "project", "Project"), nil, function()
            new_project.open()
        end),
        action("generate", icons.magic_wand, keyed(state, "generate_project", "Generate project…"), nil, function()
            return open_panel(generate_project, state)
        end),
        action("template", icons.sparkles, keyed(state, "from_template", "From template…"), nil, function()
            return open_panel(templates, state)
        end),
    }
end

local function import_items(state)
    return {
        action("image", icons.image, keyed(state, "image", "Image…"), nil, intent.import_image),
        action("media", icons.film_strip, keyed(state, "media", "Video or audio…"), nil, intent.import_media),
        action("svg", icons.path, keyed(state, "svg", "SVG…"), nil, intent.import_svg),
        action("figma", icons.upload, keyed(state, "figma", "Figma bundle…"), nil, intent.import_figma_bundle),
        "separator",
        action("font", icons.text_t, keyed(state, "font_file", "Font file…"), nil, intent.import_font),
        action("font_library", icons.magnifying_glass, keyed(state, "font_library", "Font library…"), nil,
            function()
                return font_library.open(state)
            end),
    }
end

local function edit_items(state)
    local function key(letter, shift)
        return { key = letter, shift = shift }
    end
    return {
        action("copy", icons.copy, keyed(state, "copy", "Copy"), key("C"), intent.copy_selection),
        action("cut", icons.scissors, keyed(state, "cut", "Cut"), key("X"), intent.cut_selection),
        action("paste", icons.clipboard, keyed(state, "paste", "Paste"), key("V"), intent.paste_selection),
        action("duplicate", icons.duplicate, keyed(state, "duplicate", "Duplicate"), key("D"),
            intent.duplicate_selection),
        action("delete", icons.trash, keyed(state, "delete", "Delete"), { icon = icons.backspace },
            intent.delete_selection),
        "separator",
        action("group", icons.group, keyed(state, "group", "Group"), key("G"), intent.group_selection),
        action("ungroup", icons.stack_minus, keyed(state, "ungroup", "Ungroup"), key("G", true),
            intent.ungroup_selection),
        "separator",
        action("bring_front", icons.arrow_line_up, keyed(state, "bring_front", "Bring to front"), nil, function()
            return intent.move_selection_in_layer_order("front")
        end),
        action("send_back", icons.arrow_line_down, keyed(state, "send_back", "Send to back"), nil, function()
            return intent.move_selection_in_layer_order("back")
        end),
    }
end

local function menu_panel(state)
    local function key(letter, shift)
        return { key = letter, shift = shift }
    end
    local function item(id, icon, text, shortcut, make, enabled)
        local entry = action(id, icon, text, shortcut, make)
        entry.enabled = enabled
        if entry.sends ~= nil and not mode.allows(state, entry.sends) then
            entry.enabled = false
        end
        return { item = entry }
    end
    -- A submenu whose every item the mode refuses is false, which keeps the list without holes.
    local function more(id, icon, text, items)
        items = offered(state, items)
        return items ~= nil and { submenu = { id = id, icon = icon, text = text, items = items } }
    end
    local entries = {
        item("project_hub", icons.arrow_left, keyed(state, "back_to_hub", "Back to hub"), nil, intent.show_project_hub),
        "separator",
        more("new", icons.plus, keyed(state, "new", "New"), new_items(state)),
        item("open_document", icons.folder_open, keyed(state, "open", "Open…"), key("O"), intent.open_document),
        item("save_document", icons.floppy_disk, keyed(state, "save", "Save"), key("S"), intent.save_document),
        item("save_document_as", icons.floppy_disk, keyed(state, "save_as", "Save as…"), key("S", true),
            intent.save_document_as),
        more("import", icons.upload, keyed(state, "import", "Import"), import_items(state)),
        item("export", icons.export, keyed(state, "export", "Export…"), key("E", true), function()
            return open_panel(export, state)
        end, export.has_target(state)),
        "separator",
        item("undo", icons.arrow_counter_clockwise, keyed(state, "undo", "Undo"), key("Z"), intent.undo),
        item("redo", icons.arrow_clockwise, keyed(state, "redo", "Redo"), key("Z", true), intent.redo),
        more("edit_more", icons.pencil, keyed(state, "edit_arrange", "Edit and arrange"), edit_items(state)),
        item("review", icons.clipboard, keyed(state, "review", "Export review package…"), nil,
            intent.export_review_package),
        "separator",
        item("preferences", icons.sliders, keyed(state, "preferences", "Preferences…"), nil, function()
            preferences_open = true
        end),
    }
    local style = theme.popover_style(state)
    style.padding = 0
    -- The menu holds the keyboard while it is open; Escape closes it as a click outside it does.
    style.focus_scope = "menu"
    style.escape = "menu_dismiss"
    return ui.panel({
        id = "shell.menu",
        anchor = "left_top",
        margin = { x = window_controls_inset(state) + theme.spacing.app, y = MENU_TOP },
        min_width = MENU_WIDTH,
        style = style,
    }, ui.scope("commands", function()
        -- Built inside the scope, so that the items' ids start with it; each submenu learns where it stands.
        local rows = {}
        local top = MENU_TOP + theme.spacing.sm
        for _, entry in ipairs(entries) do
            if entry == "separator" then
                rows[#rows + 1] = separator()
                top = top + SEPARATOR_HEIGHT + 1
            elseif entry and entry.item ~= nil then
                rows[#rows + 1] = menu_item(state, entry.item)
                top = top + ITEM_HEIGHT + 1
            elseif entry then
                local more_entry = entry.submenu
                rows[#rows + 1] = submenu(state, more_entry.id, more_entry.icon, more_entry.text, more_entry.items, top)
                top = top + ITEM_HEIGHT + 1
            end
        end
        return ui.vstack(rows, { gap = 1, padding = theme.spacing.sm })
    end))
end

local function dismiss_area(state)
    local viewport = state.viewport or {}
    return ui.area({ id = "shell.menu_dismiss", anchor = "left_top", margin = { x = 0, y = 0 } },
        ui.button("menu_dismiss", {
            text = "",
            quiet = true,
            pointer_only = true,
            style = { background = theme.colors(state).transparent, corner_radius = 0 },
            on_click = function()
                close_menu()
            end,
        }):frame(math.max(1, viewport.width or 1), math.max(1, viewport.height or 1)))
end

-- Preferences ----------------------------------------------------------------------------------------------------

local function hint(colors, text)
    return ui.label(text):foreground(colors.text_secondary)
end

local function settings(state, colors)
    local languages = {}
    for _, language in ipairs(LANGUAGES) do
        languages[#languages + 1] = { id = language.id, label = keyed(state, language.key, language.english) }
    end
    local current_theme = state.theme == "light" and "light" or "dark"
    return ui.vstack({
        ui.label(keyed(state, "appearance", "Appearance")),
        hint(colors, keyed(state, "appearance_help", "Choose how Lumenfold looks on this device.")),
        separator(),
        ui.hstack({
            hint(colors, keyed(state, "theme", "Theme")):frame(92, nil):flex(0, 0, 92),
            controls.segmented(state, "theme", {
                { id = "dark", label = keyed(state, "dark", "Dark"), icon = icons.moon },
                { id = "light", label = keyed(state, "light", "Light"), icon = icons.sun },
            }, current_theme, function(id)
                if id == current_theme then
                    return nil
                end
                return intent.toggle_theme()
            end, { height = 30, padding = 3, basis = 72 }):frame(190, 32),
        }, { frame = { height = 32 }, gap = theme.spacing.sm, align = "center" }),
        separator(),
        ui.label(keyed(state, "language", "Language")),
        hint(colors, keyed(state, "language_help", "Choose the language used by the interface.")),
        ui.hstack({
            controls.dropdown(state, "language", languages, state.language or "en", function(id)
                return intent.set_language(id)
            end, { label = keyed(state, "language", "Language"), width = 190, menu_width = 190, height = 30,
                basis = 190 }),
        }),
        separator(),
        ui.label(keyed(state, "canvas_gestures", "Canvas gestures")),
        hint(colors, keyed(state, "control_snap", "Hold Control while moving to ignore snapping.")),
        hint(colors, keyed(state, "shift_rotate", "Hold Shift while rotating to snap in 15° steps.")),
    }, {
        padding = { top = 0, right = 0, bottom = 0, left = theme.spacing.md },
        gap = theme.spacing.sm,
        frame = { min_width = 405 },
        flex = { grow = 1, shrink = 1, basis = 0 },
    })
end

local function preferences_window(state)
    if not preferences_open then
        return nil
    end
    local colors = theme.colors(state)
    return controls.floating_window(state, "preferences", {
        title = keyed(state, "preferences_title", "Preferences"),
        icon = icons.sliders,
        width = 620,
        height = 500,
        min_width = 590,
        min_height = 360,
        on_close = function()
            preferences_open = false
        end,
    }, function()
        local sections = ui.vstack({
            ui.button("appearance_section", {
                icon = state.theme == "light" and icons.sun or icons.moon,
                text = keyed(state, "appearance", "Appearance"),
                quiet = true,
                -- The page shown, the selected item of the list of sections.
                selected = true,
                announces = "selected",
            }):frame(nil, 32):padding({ x = theme.spacing.sm, y = 0 }),
        }, {
            frame = { width = 132 },
            flex = { grow = 0, shrink = 0, basis = 132 },
            padding = { top = 0, right = theme.spacing.sm, bottom = 0, left = 0 },
        })
        local rule = ui.label(""):frame(1, nil):background(colors.divider_strong):flex(0, 0, 1)
        return ui.scroll("content", ui.hstack({ sections, rule, settings(state, colors) }, {
            gap = theme.spacing.sm,
            align = "stretch",
        }), {
            axis = "vertical",
            indicator = theme.scroll_indicator(colors),
            style = { flex = { grow = 1, shrink = 1, basis = 0 } },
        })
    end)
end

-- Entry points ---------------------------------------------------------------------------------------------------

function menu.view(state)
    if state.dismiss_overlays == true then
        close_menu()
    end
    return ui.scope("menu", function()
        return ui.button("toggle", {
            icon = icons.list,
            quiet = true,
            highlighted = is_open,
            tooltip = keyed(state, "main_menu", "Main menu"),
            style = { justify = "center" },
            on_click = function()
                if is_open then
                    close_menu()
                else
                    is_open = true
                end
            end,
        }):frame(theme.size.control_height, theme.size.control_height):padding(0)
    end)
end

function menu.overlay(state)
    if not is_open then
        return preferences_window(state)
    end
    return { dismiss_area(state), menu_panel(state), preferences_window(state) }
end

return menu
