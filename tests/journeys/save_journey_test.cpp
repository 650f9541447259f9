#include "journey.hpp"

#include "corvane_editor/operations/document_lifecycle.hpp"
#include "corvane_project_store/project_file.hpp"
#include "support/rich_document.hpp"

#include <gmock/gmock.h>

namespace corvane::journeys {
namespace {

std::size_t marks_in(const std::filesystem::path& path) {
    return project_store::load_project_file(path).value().file.scene.marks.size();
}

void open_with_ctrl_o(Journey& copy, const std::filesystem::path& path) {
    copy.platform->files = {path};
    copy.shortcut('o');
}

/// A mark of its own, then Ctrl+S, answering the next question as told.
void add_mark_and_save(Journey& copy, std::optional<bool> answer = std::nullopt) {
    copy.click_label("Add mark");
    if (answer) copy.platform->answers.push_back(*answer);
    copy.shortcut('s');
}

/// Two running copies on one file: A saves, B saves, A saves; no copy replaces the other's work without asking.
TEST(SaveJourney, TwoCopiesOnOneFileAskBeforeSavingOverTheOthersWork) {
    const corvane::test::ScratchFolder folder;
    const std::filesystem::path path = folder.write("Shared.lumenfold", test::rich_document_text());
    const std::size_t marks = marks_in(path);
    Journey a;
    Journey b;
    open_with_ctrl_o(a, path);
    open_with_ctrl_o(b, path);

    add_mark_and_save(a);
    EXPECT_TRUE(a.platform->questions.empty());
    EXPECT_EQ(marks_in(path), marks + 1);

    // B's No keeps A's save on disk and B's edit unsaved, "*" in its title.
    add_mark_and_save(b, false);
    EXPECT_THAT(b.platform->questions, testing::ElementsAre("Save over changes made elsewhere?"));
    EXPECT_THAT(b.platform->enter_answers, testing::ElementsAre(window::Answer::No));
    EXPECT_EQ(project_store::load_project_file(path).value().file.scene.marks, a.scene().marks);
    EXPECT_TRUE(editor::document_has_unsaved_changes(b.app.editor));

    b.platform->answers.push_back(true);
    b.shortcut('s');
    EXPECT_EQ(project_store::load_project_file(path).value().file.scene.marks, b.scene().marks);
    EXPECT_FALSE(editor::document_has_unsaved_changes(b.app.editor));

    // A is asked in its own language.
    a.app.editor.settings.language = editor_core::Language::German;
    add_mark_and_save(a, true);
    EXPECT_THAT(a.platform->questions, testing::ElementsAre("Anderswo gemachte Änderungen überschreiben?"));
    EXPECT_EQ(project_store::load_project_file(path).value().file.scene.marks, a.scene().marks);
    EXPECT_TRUE(b.platform->errors.empty());
    EXPECT_TRUE(a.platform->errors.empty());
}

} // namespace
} // namespace corvane::journeys
