#include "corvane_editor/script_ui/catalogue_names.hpp"

#include "corvane_base/utf8.hpp"

#include <fmt/format.h>

namespace corvane::editor {

namespace {

/// The names of `language`, by the English name in lower case; none where the catalogue cannot say.
std::unordered_map<std::string, std::string> names_of(ui_script::LuaState& lua, editor_core::Language language) {
    const std::string source =
        fmt::format("return require('ui.i18n').program_names('{}')", editor_core::language_words.text(language));
    auto listed = lua.protect([&] {
        std::unordered_map<std::string, std::string> found;
        std::optional<std::string> english;
        lua.run(source, "=program names").table().for_each([&](const ui_script::LuaValue& value) {
            if (!english) {
                english = utf8::to_ascii_lower(value.strict_text());
                return;
            }
            // The first pair of an English name stands: the language's own names come before its phrases.
            found.try_emplace(std::move(*english), value.strict_text());
            english.reset();
        });
        return found;
    });
    return listed ? std::move(*listed) : std::unordered_map<std::string, std::string>{};
}

} // namespace

void learn_program_names(ScriptRuntime& runtime, editor_core::Language language, ProgramNames& names) {
    if (!runtime.loaded) return;
    ui_script::LuaState& lua = runtime.loaded->lua;
    if (!names.knows_others()) {
        for (const auto& word : editor_core::language_words) names.know_also(names_of(lua, word.value));
    }
    if (names.language() != language) names.replace(language, names_of(lua, language));
}

} // namespace corvane::editor
