-- The view library. Constructors return plain tables (views and render commands) that the host decodes; widgets
-- register their event handlers in a per-frame registry, and `ui.dispatch` turns the host's responses into intents.

local i18n = require("ui.i18n")

local ui = {}

local node_methods = {}
local node_metatable = { __index = node_methods }

-- The open scopes, innermost last, each as the whole prefix of the ids within it: an id is then one concatenation.
local scope_prefixes = {}
local frame = nil
-- Per virtual-list id: the window the host last reported ({ start, finish }, zero-based, end excluded).
local virtual_ranges = {}
-- Per virtual-list id: the item count of the previous build.
local virtual_counts = {}
local response_observers = {}

local DEFAULT_DIVIDER_WIDTH = 6
local DEFAULT_OVERSCAN = 2
local DEFAULT_INITIAL_COUNT = 24

-- The kinds whose `enabled` and `tooltip` follow the style methods.
local interactive_kinds = {
    button = true,
    text_field = true,
    slider = true,
    color_picker = true,
    gradient_editor = true,
    timeline_ruler = true,
    animation_range_bar = true,
    keyframe_lane = true,
    cubic_bezier_editor = true,
}

local handler_options = {
    click = "on_click",
    double_click = "on_double_click",
    rename = "on_rename",
    hover = "on_hover",
    change = "on_change",
    drag_started = "on_drag_started",
    drag = "on_drag",
    scroll = "on_scroll",
    zoom = "on_zoom",
    commit = "on_commit",
    drop = "on_drop",
}

-- The handlers of a widget that has none; never written.
local NO_HANDLERS = {}

local function decorate(view)
    return setmetatable(view, node_metatable)
end

local function shallow_copy(source)
    local copy = {}
    if source ~= nil then
        for key, value in pairs(source) do
            copy[key] = value
        end
    end
    return copy
end

local function assert_table(value, name)
    -- The message is made only on failure: these checks run for every view of every frame.
    if type(value) ~= "table" then
        error(name .. " must be a table")
    end
    return value
end

local function default_indicator()
    return { width = 4, inset = 3, min_thumb_length = 24, color = { r = 0.5, g = 0.5, b = 0.5, a = 0.5 } }
end

-- Scopes and ids ------------------------------------------------------------------------------------------------

function ui.id(local_id)
    assert(type(local_id) == "string" and local_id ~= "", "view id must be a non-empty string")
    local depth = #scope_prefixes
    if depth == 0 then
        return local_id
    end
    return scope_prefixes[depth] .. "." .. local_id
end

function ui.scope(segment, build)
    assert(type(segment) == "string" and segment ~= "", "scope must be a non-empty string")
    assert(type(build) == "function", "scope requires a view builder")
    local depth = #scope_prefixes
    scope_prefixes[depth + 1] = depth == 0 and segment or scope_prefixes[depth] .. "." .. segment
    local ok, result = pcall(build)
    scope_prefixes[depth + 1] = nil
    if not ok then
        error(result, 0)
    end
    return result
end

function ui.when(condition, value)
    if not condition then
        return nil
    end
    if type(value) == "function" then
        return value()
    end
    return value
end

-- Nil and false add nothing, a view is one element, any other table is a list to any depth, holes skipped.
local function flatten_into(list, value, level)
    if value == nil or value == false then
        return
    end
    if type(value) ~= "table" then
        error("a view must be a table, nil, or false", level)
    end
    if value.type ~= nil then
        list[#list + 1] = value
        return
    end
    local largest = 0
    for key in pairs(value) do
        if math.type(key) == "integer" and key > largest then
            largest = key
        end
    end
    for index = 1, largest do
        flatten_into(list, value[index], level + 1)
    end
end

local function flattened(values)
    local list = {}
    -- Level 4 from here: flatten_into, this function, the constructor, then the constructor's caller.
    flatten_into(list, values, 4)
    return list
end

local function stable_key(item, index, key, message)
    local stable
    if type(key) == "function" then
        stable = key(item, index)
    elseif type(key) == "string" then
        stable = item[key]
    else
        stable = index
    end
    assert(stable ~= nil, message)
    return stable
end

function ui.for_each(items, key, build)
    assert_table(items, "for_each items")
    assert(type(build) == "function", "for_each requires a view builder")
    local list = {}
    for index, item in ipairs(items) do
        local segment = tostring(stable_key(item, index, key, "for_each key cannot be nil"))
        flatten_into(list, ui.scope(segment, function()
            return build(item, index)
        end), 3)
    end
    return list
end

function ui.commands(values)
    -- Not a tail call, which would leave this function out of the levels that a misplaced value is reported at.
    local commands = flattened(values)
    return commands
end

-- Frames, registration and dispatch --------------------------------------------------------------------------

local function require_frame()
    assert(frame ~= nil, "ui.begin_frame() must be called before building interactive views")
end

local function register(id, options)
    require_frame()
    if frame.widgets[id] then
        error("duplicate widget id '" .. id .. "'")
    end
    frame.widgets[id] = true
    frame.order[#frame.order + 1] = id
    -- Made only for a widget that has a handler: a frame registers every widget.
    local handlers = NO_HANDLERS
    if options ~= nil then
        for name, option in pairs(handler_options) do
            local handler = options[option]
            if handler ~= nil then
                if handlers == NO_HANDLERS then
                    handlers = {}
                end
                handlers[name] = handler
            end
        end
    end
    frame.handlers[id] = handlers
end

function ui.begin_frame(state)
    i18n.begin_frame(state)
    frame = { widgets = {}, handlers = {}, order = {} }
    scope_prefixes = {}
end

function ui.observe_responses(observer)
    assert(type(observer) == "function", "response observer must be a function")
    response_observers[#response_observers + 1] = observer
end

local function append_actions(actions, result)
    if result == nil or result == false then
        return
    end
    if type(result) ~= "table" then
        error("an event handler must return an intent, a list of intents, or nil", 0)
    end
    if result.type ~= nil then
        actions[#actions + 1] = result
        return
    end
    for _, element in ipairs(result) do
        append_actions(actions, element)
    end
end

local function moved(delta)
    return delta ~= nil and ((delta.x or 0) ~= 0 or (delta.y or 0) ~= 0)
end

local function run(handler, state, response, actions)
    if handler ~= nil then
        append_actions(actions, handler(state, response))
    end
end

-- Called for every widget in every frame, so it makes no closure of its own. A double click is the click of its
-- response, whether or not the widget answers double clicks: a toggle or a stepper acts once for it.
local function run_handlers(state, handlers, response, actions)
    if response.double_clicked then
        run(handlers.double_click, state, response, actions)
    elseif response.clicked then
        run(handlers.click, state, response, actions)
    end
    -- F2 on a focused button: a row whose name can be edited opens its name field, as a double click does.
    if response.rename_requested then
        run(handlers.rename, state, response, actions)
    end
    if response.hovered then
        run(handlers.hover, state, response, actions)
    end
    if response.drag_started then
        run(handlers.drag_started, state, response, actions)
    end
    if moved(response.drag_delta) then
        run(handlers.drag, state, response, actions)
    end
    if moved(response.scroll_delta) then
        run(handlers.scroll, state, response, actions)
    end
    if response.zoom_factor ~= nil then
        run(handlers.zoom, state, response, actions)
    end
    if response.changed then
        run(handlers.change, state, response, actions)
    end
    if response.committed then
        run(handlers.commit, state, response, actions)
    end
    if response.committed and response.drop_target ~= nil then
        run(handlers.drop, state, response, actions)
    end
end

function ui.dispatch(state, values)
    require_frame()
    values = values or {}
    local responses = {}
    for _, response in ipairs(values) do
        if response.id ~= nil then
            responses[response.id] = response
            if response.visible_start ~= nil and response.visible_end ~= nil then
                virtual_ranges[response.id] = { start = response.visible_start, finish = response.visible_end }
            end
        end
    end
    for _, observer in ipairs(response_observers) do
        observer(values)
    end

    local actions = {}
    for _, id in ipairs(frame.order) do
        local response = responses[id]
        if response ~= nil then
            run_handlers(state, frame.handlers[id], response, actions)
        end
    end
    frame = nil
    return actions
end

-- Style methods ----------------------------------------------------------------------------------------------

local function style_setter(key)
    return function(view, value)
        view.style[key] = value
        return view
    end
end

node_methods.padding = style_setter("padding")
node_methods.gap = style_setter("gap")
node_methods.align = style_setter("align")
node_methods.justify = style_setter("justify")
node_methods.cursor = style_setter("cursor")
node_methods.background = style_setter("background")
node_methods.foreground = style_setter("foreground")
node_methods.corner_radius = style_setter("corner_radius")

-- Tells what just happened, as an outcome or a failure: a screen reader speaks all the text the view shows as it
-- appears and whenever that text changes. `occasion`, a number that changes with each new notice (its generation),
-- has a new one spoken in the words of the last.
function node_methods.notice(view, occasion)
    local number = math.tointeger(tonumber(occasion))
    view.style.notice = number ~= nil and number >= 0 and number or true
    return view
end

-- Marks a label that repeats what the control it belongs to tells a screen reader itself, as the keys written beside
-- a menu item: it is drawn, and not read apart.
function node_methods.decoration(view)
    assert(view.type == "label", "only a label is decoration")
    view.decoration = true
    return view
end

function node_methods.frame(view, value, height)
    if type(value) ~= "table" then
        value = { width = value, height = height }
    end
    view.style.frame = value
    return view
end

function node_methods.flex(view, value, shrink, basis)
    if type(value) ~= "table" then
        value = { grow = value, shrink = shrink, basis = basis }
    end
    view.style.flex = value
    return view
end

function node_methods.border(view, width, color)
    assert(type(width) == "number" and width >= 0, "border width must be non-negative")
    assert_table(color, "border color")
    view.style.border = { width = width, color = color }
    return view
end

function node_methods.shadow(view, value)
    view.style.shadow = assert_table(value, "shadow")
    return view
end

function node_methods.disabled(view, disabled)
    disabled = disabled == true
    view.style.disabled = disabled
    if interactive_kinds[view.type] then
        view.enabled = not disabled
    end
    return view
end

-- The text goes in the style only: a `tooltip` field of the view would hide this method from the next call.
function node_methods.tooltip(view, text)
    view.style.tooltip = i18n.ui(text)
    return view
end

for name, method in pairs(node_methods) do
    ui[name] = method
end

-- Render commands ----------------------------------------------------------------------------------------------

function ui.native(target)
    return decorate({ type = "native", target = target, style = {} })
end

function ui.area(options, child)
    assert_table(options, "area options")
    assert(options.id ~= nil, "area id is required")
    assert(options.anchor ~= nil, "area anchor is required")
    assert(child ~= nil, "area child is required")
    return decorate({
        type = "area",
        id = ui.id(options.id),
        anchor = options.anchor,
        margin = options.margin or { x = 0, y = 0 },
        min_width = options.min_width,
        child = child,
        style = shallow_copy(options.style),
    })
end

function ui.panel(options, child)
    local area = ui.area(options, child)
    area.style.role = "panel"
    return area
end

function ui.dock(options)
    assert_table(options, "dock options")
    assert(options.id ~= nil, "dock id is required")
    assert(options.top_bar ~= nil, "dock top bar is required")
    assert(options.tool_rail ~= nil, "dock tool rail is required")
    return {
        type = "dock",
        id = ui.id(options.id),
        style = shallow_copy(options.style),
        divider_color = options.divider_color,
        floating = options.floating ~= nil and shallow_copy(options.floating) or nil,
        top_bar = options.top_bar,
        tool_rail = options.tool_rail,
        root = options.root,
    }
end

function ui.dock_split(local_id, options)
    assert_table(options, "dock split options")
    assert(options.axis ~= nil, "dock split axis is required")
    assert(options.first ~= nil, "dock split first child is required")
    assert(options.second ~= nil, "dock split second child is required")
    return {
        type = "split",
        id = ui.id(local_id),
        axis = options.axis,
        divider_width = options.divider_width or DEFAULT_DIVIDER_WIDTH,
        preferred_second_extent = options.preferred_second_extent or 0,
        first = options.first,
        second = options.second,
    }
end

function ui.dock_panel(local_id, options)
    assert_table(options, "dock panel options")
    assert(options.kind ~= nil, "dock panel kind is required")
    assert(options.content ~= nil, "dock panel content is required")
    return {
        type = "panel",
        id = ui.id(local_id),
        kind = options.kind,
        title = i18n.ui(options.title),
        background = options.background,
        backdrop_blur = options.backdrop_blur,
        minimum = options.minimum or { width = 0, height = 0 },
        height = options.height or "fill",
        removable = options.removable ~= false,
        content = options.content,
    }
end

function ui.dock_fixed(local_id, extent, child)
    assert(type(extent) == "number" and extent > 0, "fixed dock extent must be positive")
    assert(child ~= nil, "fixed dock panel requires a child view")
    return { id = ui.id(local_id), extent = extent, child = child }
end

ui.dock_content = {
    native_canvas = { type = "native", target = "canvas" },
    empty = { type = "empty" },
}

function ui.dock_content.ui(child)
    assert(child ~= nil, "dock UI content requires a child view")
    return { type = "ui", child = child }
end

function ui.dock_content.tree(local_id, rows)
    assert_table(rows, "dock tree rows")
    return { type = "tree", id = ui.id(local_id), rows = rows }
end

-- Containers -----------------------------------------------------------------------------------------------------

local function stack(kind, layout, children, options)
    local style = shallow_copy(options)
    style.layout = layout
    return decorate({ type = kind, children = children, style = style })
end

function ui.hstack(values, options)
    return stack("row", "horizontal", flattened(values), options)
end

function ui.vstack(values, options)
    return stack("column", "vertical", flattened(values), options)
end

-- The host makes an overlay container of a column laid out as "overlay".
function ui.zstack(values, options)
    return stack("column", "overlay", flattened(values), options)
end

ui.row = ui.hstack
ui.column = ui.vstack

function ui.scroll(local_id, child, options)
    assert(child ~= nil, "scroll view requires a child")
    options = options or {}
    return decorate({
        type = "scroll",
        id = ui.id(local_id),
        axis = options.axis or "vertical",
        indicator = options.indicator or default_indicator(),
        child = child,
        style = shallow_copy(options.style),
    })
end

-- The window of rows to build: the host's last report, grown with the list while it showed the end.
local function virtual_window(id, count, options)
    local cached = virtual_ranges[id]
    local previous = virtual_counts[id]
    local first = cached and cached.start or 0
    local finish = cached and cached.finish or math.min(count, options.initial_count or DEFAULT_INITIAL_COUNT)
    if cached and previous and cached.finish >= previous and count > previous then
        finish = math.min(count, finish + (count - previous))
    end
    virtual_counts[id] = count
    if count > 0 and first >= count then
        local size = math.max(1, finish - first)
        first, finish = math.max(0, count - size), count
    end
    first = math.max(0, math.min(first, count))
    finish = math.max(first, math.min(finish, count))
    return first, finish
end

function ui.virtual_list(local_id, values, options, build)
    assert(type(values) == "table", "virtual list values must be a table")
    assert(type(options) == "table", "virtual list options must be a table")
    assert(type(build) == "function", "virtual list builder must be a function")
    assert(type(options.item_extent) == "number" and options.item_extent > 0,
        "virtual list item_extent must be positive")
    local overscan = options.overscan
    if overscan == nil then
        overscan = DEFAULT_OVERSCAN
    end
    assert(math.tointeger(overscan) ~= nil and overscan >= 0, "virtual list overscan must be a non-negative integer")

    local id = ui.id(local_id)
    register(id, nil)
    local count = #values
    local first, finish = virtual_window(id, count, options)
    local rows = {}
    for index = first + 1, finish do
        local item = values[index]
        local segment = tostring(stable_key(item, index, options.key, "virtual list key cannot be nil"))
        local row = ui.scope(segment, function()
            return build(item, index)
        end)
        assert(type(row) == "table" and row.type ~= nil, "virtual list builder must return exactly one view")
        rows[#rows + 1] = row
    end
    return decorate({
        type = "virtual_list",
        id = id,
        axis = options.axis or "vertical",
        indicator = options.indicator or default_indicator(),
        item_count = count,
        item_extent = options.item_extent,
        first_item = first,
        overscan = math.tointeger(overscan),
        children = rows,
        style = shallow_copy(options.style),
    })
end

-- Widgets ------------------------------------------------------------------------------------------------------

local function widget_options(options, word)
    if type(options) ~= "table" then
        error(word .. " options must be a table")
    end
    return options
end

local function require_option(value, message)
    assert(value ~= nil, message)
    return value
end

local function label_of(options, local_id)
    return i18n.ui(options.label or local_id)
end

-- Gives the widget its id, style and enabled flag, and registers its handlers.
local function finish_widget(view, local_id, options)
    view.id = ui.id(local_id)
    view.style = view.style or shallow_copy(options.style)
    local disabled = options.disabled == true or options.enabled == false
    view.enabled = not disabled
    decorate(view)
    view:disabled(disabled):tooltip(options.tooltip)
    register(view.id, options)
    return view
end

-- A button's `selected` is a state, which a screen reader is told of and hears change: a toggle that stands alone,
-- unless `announces` says it is the chosen one of a set ("checked") or the selected item of a list ("selected"). A
-- button that is only drawn as the one to press, or as the trigger of an open popup, is `highlighted` instead.
function ui.button(local_id, options)
    options = options or {}
    local text = options.text
    if text == nil and options.icon == nil then
        text = local_id
    end
    local view = {
        type = "button",
        icon = options.icon,
        text = i18n.ui(text),
        selected = options.selected == true or options.highlighted == true,
        draggable = options.draggable == true,
        drag_preview = options.drag_preview ~= false,
        droppable = options.droppable == true,
        quiet = options.quiet == true,
        pointer_only = options.pointer_only == true,
        opens_submenu = options.opens_submenu == true,
        -- A trigger that shows the current choice of what its `name` says, the label beside it: a screen reader hears
        -- the name, and what the button shows as its value.
        shows_value = options.shows_value == true,
        announces = options.selected ~= nil and (options.announces or "toggle") or nil,
        -- What a screen reader calls it, in place of its text or tooltip: a name of the user's own, shown as it is.
        name = options.name,
        -- The keys that do what it does, as written beside it in a menu: a screen reader reads them with its name.
        shortcut = options.shortcut,
        style = shallow_copy(options.style),
    }
    if view.text ~= nil and view.style.justify == nil then
        view.style.justify = "start"
    end
    return finish_widget(view, local_id, options)
end

function ui.menu_button(local_id, options)
    options = shallow_copy(options)
    if options.quiet ~= false then
        options.quiet = true
    end
    local view = ui.button(local_id, options)
    local frame_style = shallow_copy(view.style.frame)
    frame_style.height = options.height or 30
    return view:frame(frame_style)
        :padding({ x = options.horizontal_padding or 8, y = 0 })
        :justify("start")
        :corner_radius(options.corner_radius or 6)
end

function ui.checkbox(local_id, options)
    options = options or {}
    return finish_widget({
        type = "checkbox",
        label = label_of(options, local_id),
        checked = options.checked == true,
    }, local_id, options)
end

function ui.text_field(local_id, options)
    widget_options(options, "text field")
    return finish_widget({
        type = "text_field",
        label = label_of(options, local_id),
        value = require_option(options.value, "text field value is required"),
        placeholder = i18n.ui(options.placeholder),
        multiline = options.multiline == true,
        autofocus = options.autofocus == true,
        search = options.search == true,
    }, local_id, options)
end

function ui.animation_preset_tile(local_id, options)
    widget_options(options, "animation preset tile")
    return finish_widget({
        type = "animation_preset_tile",
        label = label_of(options, local_id),
        preview = shallow_copy(options.preview),
    }, local_id, options)
end

function ui.slider(local_id, options)
    widget_options(options, "slider")
    return finish_widget({
        type = "slider",
        label = label_of(options, local_id),
        value = require_option(options.value, "slider value is required"),
        min = require_option(options.min, "slider min is required"),
        max = require_option(options.max, "slider max is required"),
        step = require_option(options.step, "slider step is required"),
        progress = options.progress == true,
    }, local_id, options)
end

function ui.timeline_ruler(local_id, options)
    widget_options(options, "timeline ruler")
    return finish_widget({
        type = "timeline_ruler",
        label = label_of(options, local_id),
        value = require_option(options.value, "timeline ruler value is required"),
        min = require_option(options.min, "timeline ruler minimum is required"),
        max = require_option(options.max, "timeline ruler maximum is required"),
        step = require_option(options.step, "timeline ruler step is required"),
        major_step = options.major_step or 1,
        minor_divisions = options.minor_divisions or 5,
        duration = options.duration,
        duration_min = options.duration_min or 0,
        duration_max = options.duration_max or 3600,
    }, local_id, options)
end

function ui.color_picker(local_id, options)
    widget_options(options, "color picker")
    return finish_widget({
        type = "color_picker",
        label = label_of(options, local_id),
        color = assert_table(options.color, "color picker color"),
        show_alpha = options.show_alpha ~= false,
    }, local_id, options)
end

function ui.gradient_editor(local_id, options)
    widget_options(options, "gradient editor")
    return finish_widget({
        type = "gradient_editor",
        label = label_of(options, local_id),
        stops = assert_table(options.stops, "gradient editor stops"),
        selected = require_option(options.selected, "gradient editor selected stop is required"),
    }, local_id, options)
end

function ui.animation_range_bar(local_id, options)
    widget_options(options, "animation range bar")
    local view_min = require_option(options.min, "animation range minimum is required")
    local view_max = require_option(options.max, "animation range maximum is required")
    local style = shallow_copy(options.style)
    style.clip = true
    return finish_widget({
        type = "animation_range_bar",
        label = label_of(options, local_id),
        start = require_option(options.start, "animation range start is required"),
        ["end"] = require_option(options["end"], "animation range end is required"),
        min = options.bound_min or view_min,
        max = options.bound_max or view_max,
        view_min = view_min,
        view_max = view_max,
        step = require_option(options.step, "animation range step is required"),
        playhead = options.playhead,
        extend_end = options.extend_end == true,
        fixed = options.fixed == true,
        selected = options.selected == true,
        style = style,
    }, local_id, options)
end

function ui.keyframe_lane(local_id, options)
    widget_options(options, "keyframe lane")
    return finish_widget({
        type = "keyframe_lane",
        label = label_of(options, local_id),
        handles = assert_table(options.handles, "keyframe lane handles"),
        min = require_option(options.min, "keyframe lane min is required"),
        max = require_option(options.max, "keyframe lane max is required"),
        step = require_option(options.step, "keyframe lane step is required"),
        playhead = options.playhead,
    }, local_id, options)
end

function ui.cubic_bezier_editor(local_id, options)
    widget_options(options, "cubic Bezier editor")
    return finish_widget({
        type = "cubic_bezier_editor",
        label = label_of(options, local_id),
        handles = assert_table(options.handles, "cubic Bezier editor handles"),
        x_step = options.x_step or 0.01,
        y_step = options.y_step or 0.01,
    }, local_id, options)
end

-- Plain views --------------------------------------------------------------------------------------------------

function ui.label(text)
    return decorate({ type = "label", text = i18n.ui(tostring(text)), style = {} })
end

-- A line break shows as one space in a single-line label or field.
function ui.single_line(text)
    return (tostring(text or ""):gsub("[\r\n]+", " "))
end

-- A label of the user's own words or the system's codes (names, file names, diagnostics), shown as they are: the
-- phrase catalogue never translates it, so a clip named "Fill" keeps its name.
function ui.verbatim(text)
    return decorate({ type = "label", text = tostring(text or ""), style = {} })
end

function ui.tree_connector(guides, is_last)
    assert_table(guides, "tree connector guides")
    return decorate({ type = "tree_connector", guides = guides, is_last = is_last == true, style = {} })
end

function ui.separator()
    return decorate({ type = "separator", style = { flex = { grow = 0, shrink = 0 } } })
end

function ui.spacer(options)
    local style = { role = "spacer", flex = { grow = 1, shrink = 1, basis = 0 } }
    for key, value in pairs(options or {}) do
        style[key] = value
    end
    return decorate({ type = "label", text = "", style = style })
end

return ui
