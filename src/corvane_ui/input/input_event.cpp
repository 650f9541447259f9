#include "corvane_ui/input/input_event.hpp"

namespace corvane::ui {

std::optional<char> EditorKey::ascii_character() const {
    if (kind != KeyKind::Character || text.size() != 1) return std::nullopt;
    const char character = text.front();
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

} // namespace corvane::ui
