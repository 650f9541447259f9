#pragma once

#include "corvane_base/result.hpp"
#include "corvane_editor_core/modes.hpp"
#include "corvane_window/dialogs.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::shell {

struct App;

/// What the platform effects ask of the desktop: modal dialogs and the pasteboard. The window gives the real ones;
/// a program without a window, such as a test of whole journeys, hands in its own.
class ShellPlatform {
public:
    virtual ~ShellPlatform() = default;
    virtual void show_error(std::string_view title, std::string_view message) = 0;
    virtual void show_warning(std::string_view title, std::string_view message) = 0;
    /// True for Yes only. Enter gives `on_enter`.
    virtual bool ask_yes_or_no(std::string_view title, std::string_view message, window::Answer on_enter) = 0;
    /// An existing file; none when cancelled.
    virtual std::optional<std::filesystem::path> choose_file_to_open(const window::FileDialog& dialog) = 0;
    /// The dialog gives a name without an extension the first extension of its first filter before it asks about
    /// replacing a file of that name, so that nothing the user did not confirm is replaced.
    virtual std::optional<std::filesystem::path> choose_file_to_save(const window::FileDialog& dialog) = 0;
    virtual Result<std::string> read_clipboard_text() = 0;
    virtual Result<> write_clipboard_text(std::string_view text) = 0;
};

/// The toolkit's own texts in the dialogs opened from now on (buttons, a file dialog's labels) in this language.
void use_dialog_language(editor_core::Language language);

/// The platform of this run: the one handed in, else the window's; none before the window exists.
ShellPlatform* shell_platform(App& app);

} // namespace corvane::shell
