#include "corvane_window/dialogs.hpp"
#include "corvane_window/qt/qt_window.hpp"
#include "support/scratch_folder.hpp"
#include "window_test.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <thread>

namespace corvane::window {
namespace {

class Dialogs : public WindowTest {
protected:
    using Step = std::vector<std::string>;

    /// Plays the user. Each step, a list of xdotool commands, waits for another window of that title to get the
    /// keyboard.
    static std::future<void> answer(std::string title, const std::vector<Step>& steps) {
        return std::async(std::launch::async, [title, steps] {
            std::string answered;
            for (const auto& commands : steps) {
                answered = wait_for_window(title, answered);
                for (const std::string& command : commands) xdotool(command);
            }
        });
    }

    static std::string wait_for_window(const std::string& title, const std::string& other_than) {
        for (const auto give_up = Clock::now() + patience; Clock::now() < give_up;) {
            const std::string id = test::run_command("xdotool getwindowfocus 2>&1").text;
            if (id != other_than && test::run_command("2>&1 xdotool getwindowname " + id).text == title + "\n")
                return id;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "no window is titled " << title;
        return {};
    }
};

/// What the user reads on the buttons and labels of the dialog that `open` shows, which is then cancelled.
std::vector<std::string> texts_shown_by(const std::function<void()>& open) {
    std::vector<std::string> texts;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->isVisible()) texts.push_back(QString(button->text()).remove('&').toStdString());
        }
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->isVisible()) texts.push_back(QString(label->text()).remove('&').toStdString());
        }
        dialog->reject();
    });
    watch.start(20);
    open();
    return texts;
}

// The toolkit's own words in a dialog follow the language chosen in the program, whatever the system's, and the
// next dialog after a change speaks the new one; a language that the toolkit has no words for gets its English.
TEST_F(Dialogs, TheirOwnWordsFollowTheChosenLanguage) {
    using ::testing::AllOf;
    using ::testing::Contains;
    using ::testing::Not;
    struct Case {
        std::string language;
        std::vector<std::string> save_dialog, question, error;
    };
    const std::vector<std::string> english_save{"Save", "Cancel", "Look in:", "File name:", "Files of type:"};
    const std::vector<std::string> english_question{"Yes", "No"};
    const std::vector<std::string> english_error{"OK"};
    const Case cases[] = {
        {"es",
         {"Guardar", "Cancelar", "Ver en:", "Nombre de fichero:", "Ficheros de tipo:"},
         {"Sí", "No"},
         {"Aceptar"}},
        {"de", {"Speichern", "Abbrechen", "Suchen in:", "Dateiname:", "Dateien des Typs:"}, {"Ja", "Nein"}, {"OK"}},
        {"fr",
         {"Enregistrer", "Annuler", "Voir dans :", "Nom de fichier :", "Fichiers de type :"},
         {"Oui", "Non"},
         {"OK"}},
        {"en", english_save, english_question, english_error},
        {"zz", english_save, english_question, english_error},
    };
    const test::ScratchFolder scratch;
    for (const Case& c : cases) {
        use_dialog_language(c.language);
        const FileDialog save{.title = "Exportar", .filters = {{"MP4", {"mp4"}}}, .folder = scratch.path()};
        const auto save_texts = texts_shown_by([&] { EXPECT_EQ(choose_file_to_save(*window, save), std::nullopt); });
        for (const std::string& text : c.save_dialog) EXPECT_THAT(save_texts, Contains(text)) << c.language;
        const auto question =
            texts_shown_by([&] { ask_yes_or_no(*window, "¿Descartar?", "Se perderán.", Answer::No); });
        for (const std::string& text : c.question) EXPECT_THAT(question, Contains(text)) << c.language;
        const auto error = texts_shown_by([&] { show_error_alert(*window, "No se pudo guardar", "Disco lleno."); });
        for (const std::string& text : c.error) EXPECT_THAT(error, Contains(text)) << c.language;
        if (c.language != "en" && c.language != "zz") {
            EXPECT_THAT(save_texts, AllOf(Not(Contains("Save")), Not(Contains("Cancel")), Not(Contains("Look in:"))))
                << c.language;
        }
    }
}

TEST_F(Dialogs, OnlyYesIsYesAndEnterGivesTheAnswerThatKeepsTheWork) {
    struct Case {
        std::string keys;
        Answer on_enter;
        bool expected;
    };
    for (const auto& [keys, on_enter, expected] : {Case{"alt+y", Answer::No, true},
                                                   {"alt+n", Answer::Yes, false},
                                                   {"Escape", Answer::Yes, false},
                                                   {"Return", Answer::No, false},
                                                   {"Return", Answer::Yes, true}}) {
        const std::string title = fmt::format("{} {}", keys, on_enter == Answer::Yes ? "yes" : "no");
        const auto user = answer(title, {{fmt::format("key {}", keys)}});
        EXPECT_EQ(ask_yes_or_no(*window, title, "Really?", on_enter), expected) << title;
    }
}

TEST_F(Dialogs, NothingIsDeliveredWhileOneIsOpenAndHeldButtonsAreReleased) {
    bool open = false;
    react = [&](const Event& event) {
        EXPECT_FALSE(open);
        const auto* button = std::get_if<ButtonInput>(&event);
        if (!button || !button->pressed) return;
        open = true;
        window->request_redraw();
        loop->poster().post();
        const auto user = answer("Could not save", {{"mouseup 1 key Return"}});
        show_error_alert(*window, "Could not save", "The disk is full.");
        open = false;
    };
    xdotool(fmt::format("mousemove --window {} 5 5 mousedown 1", window_id()));
    run_until([&] { return all<ButtonInput>().size() == 2 && !all<Posted>().empty(); });
    EXPECT_FALSE(all<RedrawRequested>().empty());
}

TEST_F(Dialogs, AnAlertShowsItsMessageAsItStands) {
    QString shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = alert->informativeText();
            alert->accept();
        }
    });
    watch.start(20);
    show_error_alert(*window, "Could not open project", "failed to decode project: missing field `scene`");
    EXPECT_EQ(shown.toStdString(), "failed to decode project: missing field `scene`");
}

// The loop delivers nothing while a dialog is open, so the window under it is drawn from the dialog: once before
// the dialog shows, whenever the window system resizes the window or loses its picture, and at an idle window's pace.
TEST_F(Dialogs, TheWindowUnderOneIsDrawnAsItOpensWhenItIsResizedAndWhileItWaits) {
    std::vector<bool> paintings;
    std::optional<std::size_t> painted_at_open, resized_at;
    window->set_painter_behind_dialogs([&](bool picture_lost) { paintings.push_back(picture_lost); });
    const auto lost_after = [&](std::size_t start) {
        return std::count(paintings.begin() + static_cast<std::ptrdiff_t>(start), paintings.end(), true);
    };
    const auto give_up = Clock::now() + patience;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!alert) return;
        if (!painted_at_open) painted_at_open = paintings.size();
        // Once the window has been drawn at the idle pace, the window system resizes it.
        if (!resized_at && std::ranges::count(paintings, false) > 0) {
            resized_at = paintings.size();
            window->platform_window().resize(420, 320);
        }
        if ((resized_at && lost_after(*resized_at) > 0) || Clock::now() > give_up) alert->accept();
    });
    watch.start(20);
    show_error_alert(*window, "Could not open project", "failed to decode project: expected value");
    EXPECT_EQ(painted_at_open, 1) << "drawn as the dialog opens, before it shows";
    ASSERT_FALSE(paintings.empty());
    EXPECT_TRUE(paintings.front()) << "the first picture is presented even if the window holds one";
    ASSERT_TRUE(resized_at) << "never drawn at the idle pace";
    EXPECT_GT(lost_after(*resized_at), 0) << "drawn again when resized";
}

TEST_F(Dialogs, ChooseFiles) {
    const test::ScratchFolder scratch;
    scratch.write("old.lumenfold", "{}");
    FileDialog dialog{.title = "Pick", .filters = {{"Project", {"lumenfold", "json"}}}, .folder = scratch.path()};

    auto user = answer("Pick", {Step{"type old.lumenfold", "key Return"}});
    EXPECT_EQ(choose_file_to_open(*window, dialog), scratch / "old.lumenfold");
    user.get();

    dialog.title = "Keep";
    dialog.file_name = "Untitled.lumenfold";
    user = answer("Keep", {{"key ctrl+a", "type new", "key Return"}});
    EXPECT_EQ(choose_file_to_save(*window, dialog), scratch / "new.lumenfold");
    user.get();

    // Escape declines to replace the file that the appended extension names, and then leaves the dialog.
    dialog.title = "Replace";
    user = answer("Replace", {{"key ctrl+a", "type old", "key Return"}, {"key Escape"}, {"key Escape"}});
    EXPECT_EQ(choose_file_to_save(*window, dialog), std::nullopt);
}

} // namespace
} // namespace corvane::window
