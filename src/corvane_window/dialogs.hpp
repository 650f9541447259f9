#pragma once

#include "corvane_window/window.hpp"

#include <cstdint>
#include <string_view>

/// Modal dialogs over a window. Each blocks until it is answered, and no event is delivered meanwhile.
namespace corvane::window {

struct FileFilter {
    std::string name;
    /// Without dots.
    std::vector<std::string> extensions;
};

struct FileDialog {
    std::string title;
    std::vector<FileFilter> filters = {};
    /// Where to start; empty for the dialog's own choice.
    std::filesystem::path folder = {};
    /// The name proposed for saving.
    std::string file_name = {};
};

/// The language of the toolkit's own texts in the dialogs opened from now on (their buttons, a file dialog's labels),
/// as a two-letter code such as "es". A language that the toolkit has no translation for gives its English.
void use_dialog_language(std::string_view code);

/// An existing file; none when cancelled.
std::optional<std::filesystem::path> choose_file_to_open(Window& parent, const FileDialog& dialog);
/// A name without an extension gets the first one of the first filter, before the user is asked about replacing it.
std::optional<std::filesystem::path> choose_file_to_save(Window& parent, const FileDialog& dialog);

/// An error with an OK button.
void show_error_alert(Window& parent, std::string_view title, std::string_view message);
/// A warning alert with one OK button, modal to the window.
void show_warning_alert(Window& parent, std::string_view title, std::string_view message);
/// The button that Enter presses in a question: the one that keeps the user's work.
enum class Answer : std::uint8_t { Yes, No };

/// A warning with Yes and No. True for Yes only.
bool ask_yes_or_no(Window& parent, std::string_view title, std::string_view message, Answer on_enter);

} // namespace corvane::window
