-- Translations of the interface into Spanish, French and German. `i18n.t` looks up a keyed text; `i18n.ui`
-- translates a text already written in English, whole or by its known parts, and leaves any other text alone.

local i18n = {}

local LANGUAGES = { "es", "fr", "de" }

local translations = {
    en = {
        main_menu = "Main menu",
        generate_project = "Generate project…",
        showcase_projects = "SHOWCASE PROJECTS",
        appearance_help = "Choose how Lumenfold looks on this device.",
        control_snap = "Hold Control while moving to ignore snapping.",
        shift_rotate = "Hold Shift while rotating to snap in 15° steps.",
        english = "English",
        german = "German",
        layers = "Layers",
        animations = "Animations",
        timeline = "Timeline",
        animation_properties = "Animation Properties",
        animation_results = "%d matching animations",
    },
    es = {
        main_menu = "Menú principal",
        generate_project = "Generar proyecto…",
        showcase_projects = "PROYECTOS DE EJEMPLO",
        appearance_help = "Elige cómo se ve Lumenfold en este dispositivo.",
        control_snap = "Mantén Control al mover para ignorar el ajuste.",
        shift_rotate = "Mantén Mayús al rotar para ajustar en pasos de 15°.",
        english = "Inglés",
        german = "Alemán",
        layers = "Capas",
        animations = "Animaciones",
        timeline = "Línea de tiempo",
        animation_properties = "Propiedades de animación",
        animation_results = "%d animaciones coincidentes",
    },
    fr = {
        main_menu = "Menu principal",
        generate_project = "Générer un projet…",
        showcase_projects = "PROJETS D’EXEMPLE",
        appearance_help = "Choisissez l’apparence de Lumenfold sur cet appareil.",
        control_snap = "Maintenez Contrôle pendant le déplacement pour ignorer l’alignement.",
        shift_rotate = "Maintenez Majuscule pendant la rotation pour des pas de 15°.",
        english = "Anglais",
        german = "Allemand",
        layers = "Calques",
        animations = "Animations",
        timeline = "Timeline",
        animation_properties = "Propriétés d’animation",
        animation_results = "%d animations correspondantes",
    },
    de = {
        main_menu = "Hauptmenü",
        generate_project = "Projekt erstellen…",
        showcase_projects = "BEISPIELPROJEKTE",
        appearance_help = "Wähle das Erscheinungsbild von Lumenfold auf diesem Gerät.",
        control_snap = "Halte Strg beim Verschieben, um Einrasten zu ignorieren.",
        shift_rotate = "Halte Umschalt beim Drehen für 15°-Schritte.",
        english = "Englisch",
        german = "Deutsch",
        layers = "Ebenen",
        animations = "Animationen",
        timeline = "Zeitleiste",
        animation_properties = "Animationseigenschaften",
        animation_results = "%d passende Animationen",
    },
}

-- English text -> { es, fr, de }.
local phrase_translations = {}
-- English plural noun that follows a number -> { es, fr, de }.
local count_nouns = {}
-- Leading words, each with its trailing space or colon: { en, es, fr, de }.
local prefixes = {}
-- Trailing words: { English suffix, Spanish, French, German format of the translated rest }.
local suffix_templates = {}

local function phrase(en, es, fr, de)
    phrase_translations[en] = { es = es, fr = fr, de = de }
end

for key, english in pairs(translations.en) do
    phrase(english, translations.es[key], translations.fr[key], translations.de[key])
end

local current_language = "en"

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

function i18n.ui(value)
    if type(value) ~= "string" or value == "" or current_language == "en" then
        return value
    end
    local direct = phrase_translations[value]
    if direct ~= nil and direct[current_language] ~= nil then
        return direct[current_language]
    end
    local digits, noun = value:match("^(%d+) ([%a_ ]+)$")
    if noun ~= nil and count_nouns[noun] ~= nil then
        return digits .. " " .. count_nouns[noun][current_language]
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
    return translate_by_suffix(value) or translate_by_prefix(value) or value
end

return i18n
