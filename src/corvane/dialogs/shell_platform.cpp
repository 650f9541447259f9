#include "corvane/dialogs/shell_platform.hpp"

#include "corvane/app/app.hpp"
#include "corvane/window/window_state.hpp"
#include "corvane_window/clipboard.hpp"

namespace corvane::shell {
namespace {

/// Each dialog speaks the language that the editor has when it opens.
class WindowPlatform final : public ShellPlatform {
public:
    WindowPlatform(window::Window& window, const editor_core::Language& language)
        : window_(window), language_(language) {}

    void show_error(std::string_view title, std::string_view message) override {
        use_dialog_language(language_);
        window::show_error_alert(window_, title, message);
    }
    void show_warning(std::string_view title, std::string_view message) override {
        use_dialog_language(language_);
        window::show_warning_alert(window_, title, message);
    }
    bool ask_yes_or_no(std::string_view title, std::string_view message, window::Answer on_enter) override {
        use_dialog_language(language_);
        return window::ask_yes_or_no(window_, title, message, on_enter);
    }
    std::optional<std::filesystem::path> choose_file_to_open(const window::FileDialog& dialog) override {
        use_dialog_language(language_);
        return window::choose_file_to_open(window_, dialog);
    }
    std::optional<std::filesystem::path> choose_file_to_save(const window::FileDialog& dialog) override {
        use_dialog_language(language_);
        return window::choose_file_to_save(window_, dialog);
    }
    Result<std::string> read_clipboard_text() override { return window::read_clipboard_text(); }
    Result<> write_clipboard_text(std::string_view text) override { return window::write_clipboard_text(text); }

private:
    window::Window& window_;
    const editor_core::Language& language_;
};

} // namespace

void use_dialog_language(editor_core::Language language) {
    window::use_dialog_language(editor_core::language_words.text(language));
}

ShellPlatform* shell_platform(App& app) {
    if (app.platform) return app.platform.get();
    if (!app.window) return nullptr;
    if (!app.window_platform)
        app.window_platform = std::make_unique<WindowPlatform>(*app.window->window, app.editor.settings.language);
    return app.window_platform.get();
}

} // namespace corvane::shell
