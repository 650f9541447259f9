#pragma once

#include "corvane_editor_core/modes.hpp"

#include <string>
#include <string_view>
#include <unordered_map>

namespace corvane::editor {

/// The names the program gives what it makes for the user (a drawn path, a group, a preset's clip), in the interface's
/// language as its catalogue has them. A name is given once, when the thing is made; from then on it is the user's,
/// whatever the language.
class ProgramNames {
public:
    /// The language the names are in; English, which needs none, until the catalogue has given others.
    editor_core::Language language() const { return language_; }
    /// Takes the names of `language`: the name shown for each English name, keyed by that in lower case.
    void replace(editor_core::Language language, std::unordered_map<std::string, std::string> names);

    /// The name shown for the program's English name `english`, found whatever its letter case; `english` itself
    /// where the catalogue has none.
    std::string operator()(std::string_view english) const;
    /// The program's name that `english` makes around `value`, "%s instance", with `value` in place of its "%s".
    std::string around(std::string_view english, std::string_view value) const;
    /// Takes the names of every language the program has, so that what was made in one is known in any other.
    void know_also(std::unordered_map<std::string, std::string> names);
    /// Whether `know_also` has been given the languages, whether or not they had names.
    bool knows_others() const { return knows_others_; }
    /// Whether `name` is the program's `english` name, in English or in any language the program has: a clip made
    /// in Spanish is still found by a French window.
    bool names(std::string_view name, std::string_view english) const;

private:
    editor_core::Language language_ = editor_core::Language::English;
    /// Keyed by the English name in lower case.
    std::unordered_map<std::string, std::string> names_;
    /// Every language's name, keyed as `names_` is.
    std::unordered_multimap<std::string, std::string> others_;
    bool knows_others_ = false;
};

} // namespace corvane::editor
