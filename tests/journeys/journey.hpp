#pragma once

#include "corvane/app/app_startup.hpp"
#include "corvane/dialogs/shell_platform.hpp"
#include "corvane/frame/editor_frame.hpp"
#include "corvane_ui_gpu/font/ui_fonts.hpp"
#include "support/scratch_folder.hpp"

#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

// Whole journeys through the editor without a window: the real panels, scripts, canvas and platform effects, driven
// by widget id, label and pointer position, with the dialogs answered from a script.
namespace corvane::journeys {

/// Dialogs that answer as told, and a pasteboard in memory.
class ScriptedPlatform final : public shell::ShellPlatform {
public:
    struct Error {
        std::string title;
        std::string message;
    };

    /// Answers to the next questions and file dialogs, in order; an empty queue answers No and Cancel.
    std::deque<bool> answers;
    std::deque<std::filesystem::path> files;
    std::vector<Error> errors;
    std::vector<Error> warnings;
    std::vector<std::string> questions;
    /// What Enter would have answered to each question.
    std::vector<window::Answer> enter_answers;
    std::vector<window::FileDialog> dialogs;
    std::string clipboard;
    /// What happens in the window while a save dialog is open, such as the work of a frame drawn behind it.
    std::function<void()> while_saving;

    void show_error(std::string_view title, std::string_view message) override;
    void show_warning(std::string_view title, std::string_view message) override {
        warnings.push_back({std::string(title), std::string(message)});
    }
    bool ask_yes_or_no(std::string_view title, std::string_view message, window::Answer on_enter) override;
    std::optional<std::filesystem::path> choose_file_to_open(const window::FileDialog& dialog) override;
    std::optional<std::filesystem::path> choose_file_to_save(const window::FileDialog& dialog) override;
    Result<std::string> read_clipboard_text() override { return clipboard; }
    Result<> write_clipboard_text(std::string_view text) override;
};

/// The largest difference of two colours in one channel, alpha included.
float colour_difference(ui::Rgba a, ui::Rgba b);

class Journey {
public:
    Journey();
    /// A run whose user folders are under `home_folder`, as a later run of the same user.
    explicit Journey(const std::filesystem::path& home_folder);

    /// One frame over the input queued so far, then its platform effects, as the frame update runs them.
    const shell::EditorFrameOutput& frame();
    /// Frames until nothing asks for another, at most `limit`.
    void settle(int limit = 8);
    /// A text as one language of the program writes it.
    struct Worded {
        editor_core::Language language;
        std::string_view text;
    };
    /// Shows the window in each language of `texts` in turn, settled, and hands `check` what that language writes.
    void in_each_language(std::span<const Worded> texts, const std::function<void(std::string_view)>& check);
    /// Waits for the hub's showcase documents to be decoded and listed. Fails the test when they do not come.
    void wait_for_showcase();
    /// Takes the running export's progress as the frame update does, until it has ended. Fails the test when it does
    /// not end within a minute.
    void finish_export();
    /// Puts the next chosen file at `name` in the home folder, presses the export window's button of this label and
    /// takes the export to its end; the status it ended with.
    const editor::ExportStatus& export_to(std::string_view button, std::string_view name);

    /// Clicks the field of this id, or else of this label, selects all it holds and types `text` over it.
    void retype(std::string_view field, std::string_view text);
    /// The same, then Enter, which commits it.
    void enter_value(std::string_view field, std::string_view text);
    /// Wheels the hub down, the pointer over its tiles, until the node is shown; null when it never is.
    const ui::AccessibilityNode* scroll_to(std::string_view id);

    /// Turns the wheel once with the pointer at `position`, by `delta` (below zero scrolls down), and runs a frame.
    void wheel(ui::UiVec2 position, float delta);

    /// Wheels down with the pointer at `position` until a node of this label shows; null when it never does.
    const ui::AccessibilityNode* wheel_to_label(ui::UiVec2 position, std::string_view label);

    /// The visible node whose id string, or label (else tooltip), is this; null when there is none.
    const ui::AccessibilityNode* find(std::string_view id) const;
    const ui::AccessibilityNode* find_label(std::string_view label) const;
    std::vector<std::string> labels() const;
    /// The text a failing script shows over the panels; empty while none shows.
    std::string script_error() const;
    /// The fill of the shape drawn as this control's box in the latest frame; transparent when none is.
    ui::Rgba fill_of(const ui::AccessibilityNode& control) const;
    /// The texts drawn inside this control in the latest frame, icons included.
    std::vector<std::string> texts_in(const ui::AccessibilityNode& control) const;

    /// Moves to the middle of the node, presses and lets go, and lets the frames settle. Fails the test when the node
    /// is not shown.
    void click(std::string_view id);
    void click_label(std::string_view label);
    /// Adds a primitive of the tool bar's + menu ("rectangle", "text", ...) to the selected project.
    void add_primitive(std::string_view kind);
    void click_at(ui::UiVec2 position);
    /// Presses and lets go within one frame, as a quick click through the window system often arrives.
    void quick_click_at(ui::UiVec2 position);
    void drag(ui::UiVec2 from, ui::UiVec2 to, ui::PointerButtonKind button = ui::PointerButtonKind::Left);
    void type(std::string_view text);
    /// Text pasted into the window, as the window system hands over the pasteboard on the paste shortcut.
    void paste(std::string_view text);
    void key(ui::KeyKind kind, std::string text = {}, ui::ModifierFlags modifiers = {});
    /// A key with the shortcut modifier, as Ctrl+Z.
    void shortcut(char character, bool shift = false);

    const document::Scene& scene() const { return app.editor.scene(); }
    /// The output of the latest frame.
    const shell::EditorFrameOutput& last() const { return *last_; }

    corvane::test::ScratchFolder home;
    std::shared_ptr<ScriptedPlatform> platform = std::make_shared<ScriptedPlatform>();
    shell::App app;
    ui_gpu::UiFonts fonts = ui_gpu::UiFonts::create().value();
    ui::UiVec2 viewport{1600, 800};
    /// Font catalog requests and downloads are left unperformed unless this is set: tests stay off the network.
    bool reach_network = false;

private:
    void queue(ui::InputEvent event) { app.frame_input.events.push_back(std::move(event)); }
    void click_node(const ui::AccessibilityNode* node, std::string_view name);

    std::optional<shell::EditorFrameOutput> last_;
    double time_ = 0;
};

} // namespace corvane::journeys
