#include "corvane/dialogs/native_dialogs.hpp"

#include "corvane/dialogs/shell_platform.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_window/dialogs.hpp"

#include <fmt/format.h>

namespace corvane::shell {

// Enter keeps the changes: a reflex must not throw work away.
bool confirm_discard_changes(window::Window& window, editor_core::Language language) {
    use_dialog_language(language);
    return window::ask_yes_or_no(window, discard_changes_title.in(language), discard_changes_message.in(language),
                                 window::Answer::No);
}

bool confirm_discard_changes(ShellPlatform& platform, editor_core::Language language) {
    return platform.ask_yes_or_no(discard_changes_title.in(language), discard_changes_message.in(language),
                                  window::Answer::No);
}

// Enter leaves the file as it is: the changes there may be someone's work.
bool confirm_overwrite_changed_file(ShellPlatform& platform, editor_core::Language language,
                                    const std::filesystem::path& file) {
    const std::string name = utf8::repaired(file.filename().string());
    return platform.ask_yes_or_no(overwrite_changed_file_title.in(language),
                                  fmt::format(fmt::runtime(overwrite_changed_file_message.in(language)), name),
                                  window::Answer::No);
}

} // namespace corvane::shell
