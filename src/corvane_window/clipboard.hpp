#pragma once

#include "corvane_base/result.hpp"

#include <string_view>

namespace corvane::window {

/// Both fail without an `EventLoop`. Reading fails too when the clipboard holds no text, an empty one aside.
Result<std::string> read_clipboard_text();
Result<> write_clipboard_text(std::string_view text);

} // namespace corvane::window
