#include "corvane/dialogs/native_dialogs.hpp"

#include "corvane/dialogs/shell_platform.hpp"
#include "corvane_window/dialogs.hpp"

namespace corvane::shell {

// Enter keeps the changes: a reflex must not throw work away.
bool confirm_discard_changes(window::Window& window, editor_core::Language language) {
    return window::ask_yes_or_no(window, discard_changes_title.in(language), discard_changes_message.in(language),
                                 window::Answer::No);
}

bool confirm_discard_changes(ShellPlatform& platform, editor_core::Language language) {
    return platform.ask_yes_or_no(discard_changes_title.in(language), discard_changes_message.in(language),
                                  window::Answer::No);
}

} // namespace corvane::shell
