#include "corvane_ui_script/lua/state.hpp"

#include <gtest/gtest.h>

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
