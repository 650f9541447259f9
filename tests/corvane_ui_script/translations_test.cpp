#include "corvane_ui_script/lua/state.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace corvane::ui_script {
namespace {

/// A sandboxed state with the translations module and its languages.
class Translations : public testing::Test {
protected:
    Translations() {
        const std::filesystem::path folder = std::filesystem::path(LUMENFOLD_EMBEDDED_DIR) / "ui";
        const auto loaded = lua.protect([&] {
            preload("ui.i18n", folder / "i18n.lua");
            for (const char* language : {"es", "fr", "de"})
                preload(std::string("ui.i18n.") + language, folder / "i18n" / (std::string(language) + ".lua"));
            lua.run("i18n = require('ui.i18n')");
        });
        if (!loaded) ADD_FAILURE() << loaded.error();
    }

    std::string run(std::string_view source) {
        const auto result = lua.protect([&] { return lua.run(source).text(); });
        return result ? *result : result.error();
    }

    /// What `i18n.ui` makes of a Lua expression in a language.
    std::string shown(std::string_view language, std::string_view expression) {
        return run("i18n.begin_frame({ language = '" + std::string(language) + "' }) return tostring(i18n.ui(" +
                   std::string(expression) + "))");
    }

    LuaState lua = LuaState::create().value();

private:
    void preload(const std::string& name, const std::filesystem::path& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        sources.push_back(text.str());
        lua.preload(name, sources.back(), "@" + path.filename().string());
    }

    std::deque<std::string> sources;
};

TEST_F(Translations, GiveEveryKeyAndPhraseInEachLanguageWithItsPlaceholders) {
    // The first text that is missing, empty or loses a placeholder of its English, else "complete".
    EXPECT_EQ(run(R"lua(
        local languages = { "es", "fr", "de" }
        local catalogues = {}
        for _, language in ipairs(languages) do catalogues[language] = require("ui.i18n." .. language) end
        local function placeholders(text)
            local found = {}
            for directive in text:gmatch("%%[ds%%]") do found[#found + 1] = directive end
            return table.concat(found)
        end
        local function check(english, language, text, what)
            if type(text) ~= "string" or text == "" then return what .. " has no " .. language .. " text" end
            if placeholders(text) ~= placeholders(english) then return what .. " loses a placeholder in " .. language end
        end
        for key, english in pairs(catalogues.es.keys) do
            for _, language in ipairs(languages) do
                local problem = check(english, language, catalogues[language].keys[key], "key " .. key)
                if problem then return problem end
            end
            if i18n.t(nil, key) == key then return "key " .. key .. " has no English text" end
        end
        for _, language in ipairs(languages) do
            for key in pairs(catalogues[language].keys) do
                if catalogues.es.keys[key] == nil then return "key " .. key .. " is only in " .. language end
            end
            for english in pairs(catalogues[language].phrases) do
                for _, other in ipairs(languages) do
                    local problem = check(english, other, catalogues[other].phrases[english], "'" .. english .. "'")
                    if problem then return problem end
                end
            end
            for english in pairs(catalogues[language].names) do
                for _, other in ipairs(languages) do
                    local problem = check(english, other, catalogues[other].names[english], "name " .. english)
                    if problem then return problem end
                end
            end
        end
        return "complete"
    )lua"),
              "complete");
}

struct Shown {
    const char* language;
    const char* value;
    const char* text;
};

TEST_F(Translations, TranslatePhrasesAndTheirKnownParts) {
    for (const auto& [language, value, text] : {
             Shown{"es", "'12 missing fonts'", "12 fuentes ausentes"},
             {"fr", "'12 missing fonts'", "12 polices manquantes"},
             {"es", "'3 layers'", "3 capas"},
             {"de", "'1 project'", "1 Projekt"},
             {"de", "'3 native'", "3 nativ"},
             {"es", "'12 frames'", "12 frames"},
             {"es", "'Edit'", "Editar"},
             {"fr", "'Edit'", "Modifier"},
             {"de", "'Stop'", "Stopp"},
             {"de", "'Blur Slide'", "Unscharf gleiten"},
             {"es", "'Appearance'", "Apariencia"},
             {"fr", "'Main menu'", "Menu principal"},
             {"de", "'At 50%'", "Bei 50%"},
             {"es", "'At 12.5%'", "Al 12.5%"},
             {"de", "'At end: Fade'", "Am Ende: Blende"},
             {"fr", "'At end: Logo final'", "À la fin : Logo final"},
             {"fr", "'Stop 2'", "Point 2"},
             // A stage of a keyframed value: its place in the clip, or the peak of three.
             {"es", "'radius at 25%'", "Al 25%: radio"},
             {"fr", "'opacity at 12.5%'", "À 12.5% : opacité"},
             {"de", "'X at 50%'", "Bei 50%: X"},
             {"es", "'Peak shadow blur'", "Pico: desenfoque de sombra"},
             {"es", "'Lunch at 12%'", "Lunch at 12%"},
             {"de", "'Close '", "Schließen: "},
             {"de", "'Hide Effects'", "Ausblenden: Effekte"},
             {"es", "'Fill start color'", "Color inicial de Relleno"},
             {"es", "'Delete Fill start color'", "Color inicial de Eliminar Relleno"},
             {"fr", "'Stroke at playhead'", "Contour à la tête de lecture"},
             {"es", "' start color'", " start color"},
             {"es", "'Edit  Animate'", "Editar  Animar"},
             {"de", "'Edit  Logo final    3 layers'", "Bearbeiten  Logo final    3 Ebenen"},
             {"es", "'Logo final'", "Logo final"},
             // Names that merely begin with a common word, or count in the singular, stay as their owner wrote them.
             {"es", "'To do list'", "To do list"},
             {"fr", "'From the archive'", "From the archive"},
             {"de", "'Peak hour'", "Peak hour"},
             {"es", "'2 project'", "2 project"},
             {"es", "42", "42"},
             {"de", "''", ""},
             {"en", "'Edit'", "Edit"},
             {"en", "'12 missing fonts'", "12 missing fonts"},
             {"xx", "'Edit'", "Edit"},
         }) {
        EXPECT_EQ(shown(language, value), text) << language << " " << value;
    }
    EXPECT_EQ(run("i18n.begin_frame(nil) return i18n.ui('Edit')"), "Edit");
    EXPECT_EQ(run("i18n.begin_frame({ language = 'de' }) i18n.begin_frame({}) return i18n.ui('Edit')"), "Edit");
}

// A count takes the form its language gives the number: English, Spanish and German one for 1 alone, French for 0
// and 1; the English text a panel builds is itself in the right form, and a plural noun is read after any number.
TEST_F(Translations, GiveACountTheFormItsNumberTakes) {
    for (const auto& [language, expression, text] : std::initializer_list<std::array<std::string_view, 3>>{
             {"en", "i18n.count(1, 'animations')", "1 animation"},
             {"en", "i18n.count(0, 'animations')", "0 animations"},
             {"en", "i18n.count(2, 'missing fonts')", "2 missing fonts"},
             {"en", "i18n.count(1, 'missing fonts')", "1 missing font"},
             {"de", "i18n.count(1, 'animations')", "1 Animation"},
             {"de", "i18n.count(0, 'animations')", "0 Animationen"},
             {"es", "i18n.count(1, 'animations')", "1 animación"},
             {"es", "i18n.count(0, 'layers')", "0 capas"},
             {"es", "i18n.count(21, 'layers')", "21 capas"},
             {"fr", "i18n.count(0, 'animations')", "0 animation"},
             {"fr", "i18n.count(1, 'layers')", "1 calque"},
             {"fr", "i18n.count(2, 'layers')", "2 calques"},
             {"es", "i18n.count(1, 'missing assets')", "1 recurso ausente"},
             {"fr", "i18n.count(1, 'skipped')", "1 ignoré"},
             {"de", "i18n.count(1, 'keyframes')", "1 Keyframe"},
             {"de", "i18n.count(1, 'instances')", "1 Instanz"},
             {"es", "i18n.count(1, 'projects')", "1 proyecto"},
             {"fr", "'0 projects'", "0 projet"},
             {"de", "'1 layers'", "1 Ebene"},
             {"es", "'1 contour'", "1 contorno"},
             {"es", "'3 contour'", "3 contour"},
         }) {
        EXPECT_EQ(shown(language, expression), text) << language << " " << expression;
    }
    for (const auto& [language, count, text] : std::initializer_list<std::array<std::string_view, 3>>{
             {"en", "1", "1 matching animation"},
             {"en", "0", "0 matching animations"},
             {"es", "1", "1 animación coincidente"},
             {"es", "0", "0 animaciones coincidentes"},
             {"fr", "0", "0 animation correspondante"},
             {"fr", "5", "5 animations correspondantes"},
             {"de", "1", "1 passende Animation"},
             {"de", "4", "4 passende Animationen"},
             {"it", "1", "1 matching animation"},
         }) {
        EXPECT_EQ(run("return i18n.counted({ language = '" + std::string(language) + "' }, 'animation_results', " +
                      std::string(count) + ")"),
                  text)
            << language << " " << count;
    }
    EXPECT_THAT(run("return i18n.count(2, 'frogs')"), testing::HasSubstr("no count noun frogs"));
}

// A sentence the program writes in English with its values, as what an export refused or left out, is shown in the
// language with the same values, its count in the form the number takes there; a text that only begins as one is left
// alone.
TEST_F(Translations, ShowTheProgramsOwnSentencesWithTheirValues) {
    for (const auto& [language, value, text] : std::initializer_list<std::array<std::string_view, 3>>{
             {"es", "Created an editable project with 1 layer", "Se creó un proyecto editable con 1 capa"},
             {"es", "Created an editable project with 12 layers", "Se creó un proyecto editable con 12 capas"},
             {"fr", "Created an editable project with 0 layers", "Projet modifiable créé avec 0 calque"},
             {"de", "Created an editable project with 2 layers", "Bearbeitbares Projekt mit 2 Ebenen erstellt"},
             {"es", "Created an editable project with many layers", "Created an editable project with many layers"},
             {"de", "encoder '/opt/ff mpeg' is missing 2 required codecs: one of (a, b), aac",
              "dem Encoder '/opt/ff mpeg' fehlen 2 benötigte Codecs: one of (a, b), aac"},
             {"fr", "encoder 'ffmpeg' is missing 1 required codec: aac",
              "il manque à l’encodeur 'ffmpeg' 1 codec requis : aac"},
             {"es", "'/tmp/it's here' already exists; choose an empty sequence destination",
              "'/tmp/it's here' ya existe; elige un destino vacío para la secuencia"},
             {"fr", "the configured encoder '/no/ffmpeg' is unavailable: No such file or directory",
              "l’encodeur configuré '/no/ffmpeg' n’est pas disponible : No such file or directory"},
             {"de", "the destination folder does not exist", "der Zielordner existiert nicht"},
             {"es", "effects on 'Logo' are omitted from SVG", "los efectos de 'Logo' se omiten en el SVG"},
             {"fr", "effects on 'Logo' are omitted", "les effets de 'Logo' sont omis"},
             {"de", "3D mesh 'Robot' is omitted from Lottie JSON", "das 3D-Mesh 'Robot' fehlt in Lottie JSON"},
         }) {
        EXPECT_EQ(shown(language, "[[" + std::string(value) + "]]"), text) << language << " " << value;
    }
}

TEST_F(Translations, LookUpKeysWithEnglishAndTheKeyAsFallbacks) {
    EXPECT_EQ(run("return i18n.t({ language = 'es' }, 'main_menu')"), "Menú principal");
    EXPECT_EQ(run("return i18n.t({ language = 'de' }, 'generate_project')"), "Projekt erstellen…");
    EXPECT_EQ(run("return i18n.t({ language = 'fr' }, 'showcase_projects')"), "PROJETS D’EXEMPLE");
    EXPECT_EQ(run("return string.format(i18n.t({ language = 'de' }, 'animation_results'), 4)"),
              "4 passende Animationen");
    EXPECT_EQ(run("return i18n.t({ language = 'it' }, 'german')"), "German");
    EXPECT_EQ(run("return i18n.t(nil, 'undo')"), "Undo");
    EXPECT_EQ(run("return i18n.t({ language = 'es' }, 'no_such_key')"), "no_such_key");
    // The keyed texts are phrases too.
    EXPECT_EQ(shown("es", "'Bring to front'"), "Traer al frente");
}

} // namespace
} // namespace corvane::ui_script
