-- Translations of the interface into Spanish, French and German. `i18n.t` looks up a keyed text; `i18n.ui`
-- translates a text already written in English, whole or by its known parts, and leaves any other text alone.

local i18n = {}

local LANGUAGES = { "es", "fr", "de" }

local english = {
    main_menu = "Main menu",
    new = "New",
    project = "Project",
    generate_project = "Generate project…",
    from_template = "From template…",
    import = "Import",
    image = "Image…",
    media = "Video or audio…",
    svg = "SVG…",
    figma = "Figma bundle…",
    font_file = "Font file…",
    font_library = "Font library…",
    edit_arrange = "Edit and arrange",
    copy = "Copy",
    cut = "Cut",
    paste = "Paste",
    duplicate = "Duplicate",
    backspace_key = "Backspace",
    delete = "Delete",
    group = "Group",
    ungroup = "Ungroup",
    bring_front = "Bring to front",
    send_back = "Send to back",
    open = "Open…",
    save = "Save",
    save_as = "Save as…",
    export = "Export…",
    undo = "Undo",
    redo = "Redo",
    review = "Export review package…",
    preferences = "Preferences…",
    preferences_title = "Preferences",
    appearance = "Appearance",
    appearance_help = "Choose how Lumenfold looks on this device.",
    theme = "Theme",
    dark = "Dark",
    light = "Light",
    language = "Language",
    language_help = "Choose the language used by the interface.",
    english = "English",
    spanish = "Spanish",
    french = "French",
    german = "German",
    back_to_hub = "Back to hub",
    return_to_project = "Return to project",
    showcase_projects = "SHOWCASE PROJECTS",
    start_from_example = "Start from an example",
    showcase_help = "Choose a Lumenfold showcase project to create a new editable copy.",
    showcase_unavailable = "No showcase projects are available in this build.",
    showcase_loading = "Loading the showcase projects…",
    canvas_gestures = "Canvas gestures",
    control_snap = "Hold Control while moving to ignore snapping.",
    shift_rotate = "Hold Shift while rotating to snap in 15° steps.",
    layers = "Layers",
    animations = "Animations",
    timeline = "Timeline",
    animation_properties = "Animation Properties",
    select_layer = "Select a layer to see compatible animations",
    filter_fonts = "Filter fonts",
    search_fonts = "Search installed and online fonts…",
    filter_animations = "Filter animations",
    search_animations = "Search bounce, slide, elastic…",
    clear_animation_search = "Clear animation search",
    no_matching_animations = "No animations match this search",
    animation_results = "%d matching animations",
    animation_results_one = "%d matching animation",
    cannot_apply = "Cannot apply %s: %s",
    exporting_project = "Exporting \u{201C}%s\u{201D}",
    exporting_composition = "Exporting the composition of \u{201C}%s\u{201D}",
    slower_rate = "Written at %s fps, not %s: a GIF frame lasts at least 20 ms.",
    export_of_project = "Export of \u{201C}%s\u{201D}",
    export_of_composition = "Export of the composition of \u{201C}%s\u{201D}",
    export_running = "%s: %d / %d%s",
    export_frame_share = "  (%d%% of current frame)",
    unifies_colors = "Unifies %d authored colors",
    -- Sentences the program writes in English, which `written_keys` names.
    generated_layers = "Created an editable project with %d layers",
    generated_layers_one = "Created an editable project with %d layer",
    codecs_missing = "encoder '%s' is missing %d required codecs: %s",
    codecs_missing_one = "encoder '%s' is missing %d required codec: %s",
    encoder_unavailable = "the configured encoder '%s' is unavailable: %s",
    encoder_unreadable = "the configured encoder '%s' could not report capabilities: %s",
    sequence_destination_exists = "'%s' already exists; choose an empty sequence destination",
    -- What an export leaves out of a file, told after it.
    lost_flattened_3d = "3D perspective and material on '%s' are flattened",
    lost_svg_effects = "effects on '%s' are omitted from SVG",
    lost_svg_blend = "blend mode on '%s' is omitted from SVG",
    lost_svg_stroke_reveal = "stroke reveal on '%s' is omitted from SVG",
    lost_svg_text_reveal = "text reveal on '%s' is omitted from SVG",
    lost_svg_text_transition = "text transition on '%s' is omitted from SVG",
    lost_svg_mesh = "3D mesh '%s' is omitted from static SVG",
    lost_lottie_mesh = "3D mesh '%s' is omitted from Lottie JSON",
    lost_svg_audio = "audio track '%s' is omitted from SVG",
    lost_audio = "audio track '%s' is omitted",
    lost_text_reveal = "text reveal on '%s' is omitted",
    lost_counter = "counter on '%s' is omitted",
    lost_text_changes = "text changes on '%s' are omitted",
    lost_letter_spacing = "animated letter spacing on '%s' is omitted",
    lost_line_height = "animated line height on '%s' is omitted",
    lost_text_color = "animated text color on '%s' is omitted",
    lost_text_outline = "animated text outline on '%s' is omitted",
    lost_group_clip = "group clipping for '%s' is omitted",
    lost_effects = "effects on '%s' are omitted",
    lost_blend = "blend mode on '%s' is omitted",
    lost_stroke_alignment = "inside/outside stroke on '%s' is centered for Lottie compatibility",
    lost_stroke_reveal = "stroke reveal on '%s' is omitted",
    lost_path_morph = "path morph on '%s' is omitted",
    lost_corner_radius = "animated corner radius on '%s' is omitted",
    lost_size = "animated size on '%s' is omitted",
    lost_text_layout = "text layout for '%s' depends on the Lottie player's font engine",
    lost_lottie_font = "embedded font '%s' is referenced but not packaged in Lottie JSON",
}

-- The keyed texts that the program writes whole in English, with its values in place of the placeholders, rather
-- than the panels: `i18n.ui` shows such a text in the language shown with the same values, and a count in the form
-- its number takes there.
local written_keys = { "generated_layers", "codecs_missing", "encoder_unavailable", "encoder_unreadable",
    "sequence_destination_exists", "lost_flattened_3d", "lost_svg_effects", "lost_svg_blend", "lost_svg_stroke_reveal",
    "lost_svg_text_reveal", "lost_svg_text_transition", "lost_svg_mesh", "lost_lottie_mesh", "lost_svg_audio",
    "lost_audio", "lost_text_reveal", "lost_counter", "lost_text_changes", "lost_letter_spacing", "lost_line_height",
    "lost_text_color", "lost_text_outline", "lost_group_clip", "lost_effects", "lost_blend", "lost_stroke_alignment",
    "lost_stroke_reveal", "lost_path_morph", "lost_corner_radius", "lost_size", "lost_text_layout", "lost_lottie_font" }

-- Each language's keyed texts, phrases and names live in a module of their own.
local catalogues = {}
local translations = { en = english }
for _, language in ipairs(LANGUAGES) do
    catalogues[language] = require("ui.i18n." .. language)
    translations[language] = catalogues[language].keys
end

-- English text -> { es, fr, de }.
local phrase_translations = {}

local function phrase(en, es, fr, de)
    phrase_translations[en] = { es = es, fr = fr, de = de }
end

for key, text in pairs(english) do
    phrase(text, translations.es[key], translations.fr[key], translations.de[key])
end
for en, es in pairs(catalogues.es.phrases) do
    phrase(en, es, catalogues.fr.phrases[en], catalogues.de.phrases[en])
end

-- English plural noun that follows a number -> { es, fr, de }, and under `one` the noun after a number that counts as
-- one, in each language and English.
local count_nouns = {
    projects = { es = "proyectos", fr = "projets", de = "Projekte",
        one = { en = "project", es = "proyecto", fr = "projet", de = "Projekt" } },
    animations = { es = "animaciones", fr = "animations", de = "Animationen",
        one = { en = "animation", es = "animación", fr = "animation", de = "Animation" } },
    keyframes = { es = "fotogramas clave", fr = "images clés", de = "Keyframes",
        one = { en = "keyframe", es = "fotograma clave", fr = "image clé", de = "Keyframe" } },
    overrides = { es = "cambios", fr = "remplacements", de = "Überschreibungen",
        one = { en = "override", es = "cambio", fr = "remplacement", de = "Überschreibung" } },
    layers = { es = "capas", fr = "calques", de = "Ebenen",
        one = { en = "layer", es = "capa", fr = "calque", de = "Ebene" } },
    instances = { es = "instancias", fr = "instances", de = "Instanzen",
        one = { en = "instance", es = "instancia", fr = "instance", de = "Instanz" } },
    weights = { es = "pesos", fr = "graisses", de = "Schnitte",
        one = { en = "weight", es = "peso", fr = "graisse", de = "Schnitt" } },
    contours = { es = "contornos", fr = "contours", de = "Konturen",
        one = { en = "contour", es = "contorno", fr = "contour", de = "Kontur" } },
    native = { es = "nativos", fr = "natifs", de = "nativ",
        one = { en = "native", es = "nativo", fr = "natif", de = "nativ" } },
    approximated = { es = "aproximados", fr = "approximés", de = "angenähert",
        one = { en = "approximated", es = "aproximado", fr = "approximé", de = "angenähert" } },
    flattened = { es = "aplanados", fr = "aplatis", de = "reduziert",
        one = { en = "flattened", es = "aplanado", fr = "aplati", de = "reduziert" } },
    skipped = { es = "omitidos", fr = "ignorés", de = "übersprungen",
        one = { en = "skipped", es = "omitido", fr = "ignoré", de = "übersprungen" } },
    ["missing fonts"] = { es = "fuentes ausentes", fr = "polices manquantes", de = "fehlende Schriften",
        one = { en = "missing font", es = "fuente ausente", fr = "police manquante", de = "fehlende Schrift" } },
    ["missing assets"] = { es = "recursos ausentes", fr = "ressources manquantes", de = "fehlende Ressourcen",
        one = { en = "missing asset", es = "recurso ausente", fr = "ressource manquante", de = "fehlende Ressource" } },
}

-- The English singular noun -> its row of `count_nouns`.
local singular_nouns = {}
for _, row in pairs(count_nouns) do
    singular_nouns[row.one.en] = row
end

-- Whether a count takes the singular in a language: French counts zero as one too.
local function one_alone(count)
    return count == 1
end
local counts_as_one = {
    en = one_alone,
    es = one_alone,
    de = one_alone,
    fr = function(count)
        return count == 0 or count == 1
    end,
}

-- Leading words, each with its trailing space or colon: { en, es, fr, de }, tried in this order.
local prefixes = {
    { "Close ", "Cerrar ", "Fermer ", "Schließen: " },
    { "Move ", "Mover ", "Déplacer ", "Verschieben: " },
    { "Show ", "Mostrar ", "Afficher ", "Einblenden: " },
    { "Hide ", "Ocultar ", "Masquer ", "Ausblenden: " },
    { "Choose ", "Elegir ", "Choisir ", "Auswählen: " },
    { "Delete ", "Eliminar ", "Supprimer ", "Löschen: " },
    { "Add ", "Añadir ", "Ajouter ", "Hinzufügen: " },
    { "Start ", "Inicio ", "Début ", "Start: " },
    { "End ", "Fin ", "Fin ", "Ende: " },
    { "Stop ", "Punto ", "Point ", "Farbpunkt " },
}

-- Trailing words: { English suffix, Spanish, French, German format of the translated rest }, tried in this order.
local suffix_templates = {
    { " start color", "Color inicial de %s", "Couleur initiale de %s", "Anfangsfarbe: %s" },
    { " end color", "Color final de %s", "Couleur finale de %s", "Endfarbe: %s" },
    { " color channel", "Canal de color %s", "Canal de couleur %s", "Farbkanal %s" },
    { " at playhead", "%s en el cabezal", "%s à la tête de lecture", "%s am Abspielkopf" },
    { " animation stack", "Pila de animaciones %s", "Pile d’animations %s", "Animationsstapel %s" },
    { " text units", "%s unidades de texto", "%s unités de texte", "%s Texteinheiten" },
}

local current_language = "en"

-- A Lua pattern that matches what `template` gives, capturing the value of each placeholder, and the text before the
-- first placeholder, which a text must begin with to be tried.
local function written_pattern(template)
    local parts, lead = {}, nil
    local start = 1
    while true do
        local from, to, kind = template:find("%%([ds])", start)
        local literal = template:sub(start, from ~= nil and from - 1 or -1)
        lead = lead or literal
        parts[#parts + 1] = (literal:gsub("[%^%$%(%)%%%.%[%]%*%+%-%?]", "%%%0"))
        if from == nil then
            return "^" .. table.concat(parts) .. "$", lead
        end
        parts[#parts + 1] = kind == "d" and "(%d+)" or "(.-)"
        start = to + 1
    end
end

-- Each written text in English, its singular and plural alike, by the first byte of its lead (0 for none), so that a
-- text is tried against the few that could give it: { key, pattern, lead, placeholder kinds }.
local written_texts = {}
for _, key in ipairs(written_keys) do
    for _, form in ipairs({ key, key .. "_one" }) do
        local template = english[form]
        if template ~= nil then
            local pattern, lead = written_pattern(template)
            local kinds = {}
            for kind in template:gmatch("%%([ds])") do
                kinds[#kinds + 1] = kind
            end
            local first = lead:byte(1) or 0
            written_texts[first] = written_texts[first] or {}
            table.insert(written_texts[first], { key = key, pattern = pattern, lead = lead, kinds = kinds })
        end
    end
end

function i18n.begin_frame(state)
    local language = state ~= nil and state.language or nil
    current_language = translations[language] ~= nil and language or "en"
end

function i18n.t(state, key)
    local language = state ~= nil and state.language or "en"
    local texts = translations[language]
    return (texts ~= nil and texts[key]) or translations.en[key] or key
end

local function language_column(row)
    for index, language in ipairs(LANGUAGES) do
        if language == current_language then
            return row[index + 1]
        end
    end
end

local percentage_words = { es = "Al ", fr = "À ", de = "Bei " }
local ending_words = { es = "Al final: ", fr = "À la fin : ", de = "Am Ende: " }
-- What follows a leading word of a catalogue phrase, as in "At 25%: radius".
local lead_separators = { es = ": ", fr = " : ", de = ": " }
-- Leading words that name a stage of a catalogue phrase, and only of one: "Peak hour" is left as it is.
local stage_words = { Peak = { es = "Pico", fr = "Pic", de = "Spitze" } }

-- A catalogue phrase in the current language, or an axis, which every language names alike.
local function known_subject(value)
    if value:match("^%u$") then
        return value
    end
    local direct = phrase_translations[value]
    return direct ~= nil and direct[current_language] or nil
end

-- "radius at 25%" and "Peak radius", where the rest is a catalogue phrase.
local function translate_stage(value)
    local separator = lead_separators[current_language]
    local rest, percent = value:match("^(.-) at ([%d%.]+%%)$")
    local subject = rest ~= nil and known_subject(rest) or nil
    if subject ~= nil then
        return percentage_words[current_language] .. percent .. separator .. subject
    end
    local word
    word, rest = value:match("^(%a+) (.+)$")
    local stage = word ~= nil and stage_words[word] or nil
    subject = stage ~= nil and known_subject(rest) or nil
    if subject ~= nil then
        return stage[current_language] .. separator .. subject
    end
end

local function translate_columns(value)
    local parts, start = {}, 1
    while true do
        local from = value:find("  ", start, true)
        if from == nil then
            parts[#parts + 1] = i18n.ui(value:sub(start))
            return table.concat(parts, "  ")
        end
        parts[#parts + 1] = i18n.ui(value:sub(start, from - 1))
        start = from + 2
    end
end

local function translate_by_suffix(value)
    for _, row in ipairs(suffix_templates) do
        local suffix = row[1]
        if #suffix < #value and value:sub(-#suffix) == suffix then
            return string.format(language_column(row), i18n.ui(value:sub(1, #value - #suffix)))
        end
    end
end

local function translate_by_prefix(value)
    for _, row in ipairs(prefixes) do
        local prefix = row[1]
        if value:sub(1, #prefix) == prefix then
            return language_column(row) .. i18n.ui(value:sub(#prefix + 1))
        end
    end
end

-- "3 layers" and "1 layer", in the form the current language gives that number. An English plural is read after
-- any number; a singular only after one, so that a name such as "2 project" is left as its owner wrote it.
local function translate_count(value)
    local digits, noun = value:match("^(%d+) ([%a_ ]+)$")
    if noun == nil then
        return nil
    end
    local count = tonumber(digits)
    local row = count_nouns[noun] or (count == 1 and singular_nouns[noun]) or nil
    if row == nil then
        return nil
    end
    local text = counts_as_one[current_language](count) and row.one[current_language] or row[current_language]
    return digits .. " " .. text
end

-- A text the program wrote from one of `written_texts`, in the current language with the same values: its first count
-- decides the form.
local function translate_written(value)
    for _, first in ipairs({ value:byte(1), 0 }) do
        for _, text in ipairs(written_texts[first] or {}) do
            local values = value:sub(1, #text.lead) == text.lead and { value:match(text.pattern) } or {}
            if #values > 0 then
                local count
                for index, kind in ipairs(text.kinds) do
                    if kind == "d" then
                        values[index] = math.tointeger(tonumber(values[index])) or 0
                        count = count or values[index]
                    end
                end
                local state = { language = current_language }
                local template = count ~= nil and counts_as_one[current_language](count)
                    and i18n.keyed(state, text.key .. "_one", nil) or i18n.t(state, text.key)
                return string.format(template, table.unpack(values, 1, #text.kinds))
            end
        end
    end
end

function i18n.ui(value)
    if type(value) ~= "string" or value == "" or current_language == "en" then
        return value
    end
    local direct = phrase_translations[value]
    if direct ~= nil and direct[current_language] ~= nil then
        return direct[current_language]
    end
    local counted = translate_count(value)
    if counted ~= nil then
        return counted
    end
    local written = translate_written(value)
    if written ~= nil then
        return written
    end
    if value:find("  ", 1, true) then
        return translate_columns(value)
    end
    local percent = value:match("^At ([%d%.]+%%)$")
    if percent ~= nil then
        return percentage_words[current_language] .. percent
    end
    local rest = value:match("^At end: (.*)$")
    if rest ~= nil then
        return ending_words[current_language] .. i18n.ui(rest)
    end
    return translate_stage(value) or translate_by_suffix(value) or translate_by_prefix(value) or value
end

-- A count in English with the form of its noun, a plural of `count_nouns`, that the number takes: "1 layer",
-- "3 layers". `i18n.ui` gives it in the language shown.
function i18n.count(count, noun)
    local row = count_nouns[noun]
    if row == nil then
        error("no count noun " .. tostring(noun))
    end
    return string.format("%d %s", count, counts_as_one.en(count) and row.one.en or noun)
end

-- A keyed text that holds a count, "%d …", in the state's language and the form its number takes there: the key's
-- own text, or the key with "_one" for a number that counts as one.
function i18n.counted(state, key, count)
    local language = state ~= nil and state.language or "en"
    local rule = counts_as_one[language] or counts_as_one.en
    local text = rule(count) and i18n.keyed(state, key .. "_one", nil) or nil
    return string.format(text or i18n.t(state, key), count)
end

-- The names the program gives what it makes for the user, in `language`: a flat list of each English name and the
-- name shown for it. The language's own names come first, for a name that is no phrase or whose phrase is the command
-- that makes it ("Group" names a group, where the menu's "Group" groups), then every phrase in the order of its
-- English, which the editor reads whatever its letter case, so that a clip of the "Fade Out" preset, "Fade out", is
-- named as that button reads.
function i18n.program_names(language)
    local listed = {}
    local catalogue = catalogues[language]
    if catalogue == nil then
        return listed
    end
    local function add_all(shown_by_name)
        local sorted = {}
        for name in pairs(shown_by_name) do
            sorted[#sorted + 1] = name
        end
        table.sort(sorted)
        for _, name in ipairs(sorted) do
            local shown = shown_by_name[name]
            if type(shown) == "string" and shown ~= "" then
                listed[#listed + 1] = name
                listed[#listed + 1] = shown
            end
        end
    end
    add_all(catalogue.names)
    local phrases = {}
    for text, row in pairs(phrase_translations) do
        phrases[text] = row[language]
    end
    add_all(phrases)
    return listed
end

-- The languages the interface speaks, in the order the language choices list them.
i18n.languages = {
    { id = "en", key = "english", english = "English" },
    { id = "es", key = "spanish", english = "Spanish" },
    { id = "fr", key = "french", english = "French" },
    { id = "de", key = "german", english = "German" },
}

-- The text of a key, or the English phrase given while the catalogue lacks the key.
function i18n.keyed(state, key, fallback)
    local text = i18n.t(state, key)
    if text == key then
        return fallback
    end
    return text
end

return i18n
