#pragma once

#include "corvane_editor_core/modes.hpp"

#include <array>
#include <string_view>

namespace corvane::shell {

/// One text in English, Spanish, French and German, in the order of `editor_core::Language`.
struct LocalizedText {
    std::array<std::string_view, 4> texts;

    std::string_view in(editor_core::Language language) const { return texts.at(static_cast<std::size_t>(language)); }
};

} // namespace corvane::shell
