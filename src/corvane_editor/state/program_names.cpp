#include "corvane_editor/state/program_names.hpp"

#include "corvane_base/utf8.hpp"

#include <algorithm>

namespace corvane::editor {

void ProgramNames::replace(editor_core::Language language, std::unordered_map<std::string, std::string> names) {
    language_ = language;
    names_ = std::move(names);
}

std::string ProgramNames::operator()(std::string_view english) const {
    if (names_.empty()) return std::string(english);
    const auto found = names_.find(utf8::to_ascii_lower(english));
    return found == names_.end() ? std::string(english) : found->second;
}

std::string ProgramNames::around(std::string_view english, std::string_view value) const {
    std::string shown = (*this)(english);
    if (const auto at = shown.find("%s"); at != std::string::npos) shown.replace(at, 2, value);
    return shown;
}

void ProgramNames::know_also(std::unordered_map<std::string, std::string> names) {
    knows_others_ = true;
    for (auto& [english, shown] : names) others_.emplace(english, std::move(shown));
}

bool ProgramNames::names(std::string_view name, std::string_view english) const {
    if (name == english || name == (*this)(english)) return true;
    const auto [first, last] = others_.equal_range(utf8::to_ascii_lower(english));
    return std::any_of(first, last, [&](const auto& entry) { return entry.second == name; });
}

} // namespace corvane::editor
