#include "journey.hpp"

#include "corvane/app/document_flows.hpp"
#include "corvane/frame/autosave.hpp"
#include "corvane_editor/dispatch/editor_frame.hpp"
#include "corvane_project_store/atomic_store.hpp"
#include "support/rich_document.hpp"

#include <gmock/gmock.h>

#include <fmt/format.h>

namespace corvane::journeys {
namespace {

/// The next run after one that ended without closing its window, as after kill -9.
TEST(RecoveryJourney, OffersTheUnsavedWorkOfARunThatDidNotClose) {
    const corvane::test::ScratchFolder home;
    auto first = std::make_unique<Journey>(home.path());
    first->click_label("New project");
    first->click_label("Create");
    first->click_label("Add mark");
    const document::Scene edited = first->scene();
    ASSERT_FALSE(edited.marks.empty());
    first->app.next_autosave = first->app.now();
    shell::keep_autosave_current(first->app);
    shell::finish_autosave(first->app);

    first.reset();
    Journey second(home.path());
    second.platform->answers.push_back(true);
    shell::run_document_flow(second.app, project_store::offer_recovery_snapshot);
    EXPECT_THAT(second.platform->questions, testing::ElementsAre("Restore unsaved work?"));
    EXPECT_THAT(second.platform->enter_answers, testing::ElementsAre(window::Answer::Yes));
    EXPECT_EQ(second.scene().marks, edited.marks);
    EXPECT_FALSE(second.app.editor.hub.visible);
}

/// A run of the program that edits a document of this project name and autosaves it.
std::unique_ptr<Journey> run_with_unsaved_work(const std::filesystem::path& home, std::string_view name) {
    auto run = std::make_unique<Journey>(home);
    document::Scene scene = document::decode_document_file(test::rich_document_text()).value().scene;
    scene.projects.begin()->second.name = std::string(name);
    editor::reset_history_for_document(run->app.editor, std::move(scene));
    run->app.editor.file.force_dirty = true;
    run->app.next_autosave = run->app.now();
    shell::keep_autosave_current(run->app);
    shell::finish_autosave(run->app);
    return run;
}

std::string first_project_name(const Journey& run) { return run.scene().projects.begin()->second.name; }

TEST(RecoveryJourney, OffersTheWorkOfEveryRunThatDidNotCloseUnlessAnotherRunningCopyHoldsIt) {
    const corvane::test::ScratchFolder home;
    auto first = run_with_unsaved_work(home.path(), "First");
    auto second = run_with_unsaved_work(home.path(), "Second");
    const std::filesystem::path recovery = first->app.recovery_dir;
    first.reset();
    second.reset();

    // The newest comes first; once one is restored the others wait for a later start.
    Journey third(home.path());
    third.platform->answers = {false, true};
    shell::run_document_flow(third.app, project_store::offer_recovery_snapshot);
    EXPECT_THAT(third.platform->questions, testing::ElementsAre("Restore unsaved work?", "Restore unsaved work?"));
    EXPECT_EQ(first_project_name(third), "First");
    EXPECT_EQ(project_store::list_recovery_snapshots(recovery).value().size(), 1u);

    // What the third run restored is its own now, and no other copy offers it while it runs.
    auto fourth = run_with_unsaved_work(home.path(), "Fourth");
    fourth->platform->answers = {true};
    shell::run_document_flow(fourth->app, project_store::offer_recovery_snapshot);
    EXPECT_TRUE(fourth->platform->questions.empty());
    EXPECT_EQ(first_project_name(*fourth), "Fourth");
}

/// A snapshot that this version cannot restore, such as one of a later version, is neither restored nor lost.
TEST(RecoveryJourney, ASnapshotThatCannotBeRestoredStaysAndIsOfferedAgain) {
    const corvane::test::ScratchFolder home;
    const std::filesystem::path snapshot =
        (Journey(home.path()).app.recovery_dir / "active-document.lumenfold-recovery").lexically_relative(home.path());
    const std::string path_text = (home / snapshot).string();
    struct Case {
        std::string_view content;
        /// Where not 0, the length of a file sparse beyond `content`, such as one over the size limit.
        std::uint64_t size;
        std::string message;
    };
    const Case cases[] = {
        {R"({"version":2,"scene":{}})", 0, "version"},
        {"\xff\xfe not a document", 0, "'" + path_text + "'"},
        {"", project_store::max_project_bytes + 1,
         fmt::format("project '{}' is 536870913 bytes; maximum is 536870912", path_text)},
    };
    for (const auto& [written, size, message] : cases) {
        home.write(snapshot, written);
        if (size > 0) std::filesystem::resize_file(home / snapshot, size);
        const std::uint64_t length = std::filesystem::file_size(home / snapshot);
        {
            Journey run(home.path());
            run.platform->answers = {true};
            shell::run_document_flow(run.app, project_store::offer_recovery_snapshot);
            ASSERT_EQ(run.platform->errors.size(), 1u);
            EXPECT_EQ(run.platform->errors[0].title, "Could not restore autosave");
            EXPECT_THAT(run.platform->errors[0].message, testing::HasSubstr(message));
            // The frame update, with the document clean, and again once this run has work of its own to keep.
            run.settle();
            shell::keep_autosave_current(run.app);
            run.app.editor.file.force_dirty = true;
            run.app.next_autosave = run.app.now();
            shell::keep_autosave_current(run.app);
            shell::finish_autosave(run.app);
            run.app.editor.file.force_dirty = false;
            shell::keep_autosave_current(run.app);
            ASSERT_TRUE(std::filesystem::exists(home / snapshot));
            EXPECT_EQ(std::filesystem::file_size(home / snapshot), length);
            if (size == 0) {
                EXPECT_EQ(home.read(snapshot), written);
            }
        }
        Journey next(home.path());
        shell::run_document_flow(next.app, project_store::offer_recovery_snapshot);
        EXPECT_THAT(next.platform->questions, testing::ElementsAre("Restore unsaved work?"));
        EXPECT_FALSE(std::filesystem::exists(home / snapshot)); // declined at last
    }
}

/// A full disk stops every autosave while the user works on: the window says so once, and once more when it is over,
/// while standard error keeps its line for each attempt.
TEST(RecoveryJourney, AFailingAutosaveIsToldInTheWindowOnceWhileItLastsAndOnceWhenItIsOver) {
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    journey.click_label("Add mark");
    // A folder in the snapshot's place fails every write of it, as a full disk does.
    const std::filesystem::path snapshot =
        journey.app.store.recovery_folder /
        fmt::format("{}.lumenfold-recovery", journey.app.store.recovery_lock->key().text());
    std::filesystem::create_directories(snapshot);
    const auto autosave = [&] {
        journey.app.next_autosave = journey.app.now();
        shell::keep_autosave_current(journey.app);
        shell::finish_autosave(journey.app);
        shell::keep_autosave_current(journey.app);
        journey.settle();
    };
    const auto shows = [&](std::string_view text) { return std::ranges::count(journey.labels(), text) > 0; };

    testing::internal::CaptureStderr();
    autosave();
    ASSERT_TRUE(shows("Autosave failed"));
    // A folder in the way is no full disk: room on it would not help.
    EXPECT_TRUE(shows("Save the document."));
    EXPECT_FALSE(shows("Save the document, or make room on the disk."));
    journey.click_label("Close");
    EXPECT_FALSE(shows("Autosave failed"));
    autosave();
    journey.click_label("Add mark");
    autosave();
    EXPECT_FALSE(shows("Autosave failed"));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::ranges::count(errors, '\n'), 3) << errors;
    EXPECT_THAT(errors, testing::StartsWith("autosave failed: failed to atomically replace project '"));

    // In the window's language, as the rest of it.
    journey.app.editor.settings.language = editor_core::Language::German;
    std::filesystem::remove(snapshot);
    autosave();
    EXPECT_TRUE(shows("Automatische Sicherung funktioniert wieder"));
    EXPECT_TRUE(std::filesystem::is_regular_file(snapshot));
    journey.click_label("Schließen");
    journey.click_label("Marke hinzufügen");
    autosave();
    EXPECT_FALSE(shows("Automatische Sicherung funktioniert wieder"));
}

TEST(RecoveryJourney, AFailingAutosaveAdvisesRoomOnTheDiskOnlyWhenTheDiskIsFull) {
    struct Case {
        std::string_view message;
        std::string_view advice;
    };
    const Case cases[] = {
        {"failed to write the temporary project for '/s/a.lumenfold-recovery': No space left on device (os error 28)",
         "Save the document, or make room on the disk."},
        {"failed to create a temporary project in '/s': Disk quota exceeded (os error 122) at path \"/s/.x.tmp\"",
         "Save the document, or make room on the disk."},
        {"failed to create recovery directory '/s': Read-only file system (os error 30)", "Save the document."},
        {"failed to create recovery directory '/s': Permission denied (os error 13)", "Save the document."},
    };
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.message);
        editor::post_notice(journey.app.editor.autosave_notice, "autosave", editor::notice_error,
                            std::string(each.message));
        journey.settle();
        const std::vector<std::string> labels = journey.labels();
        EXPECT_EQ(std::ranges::count(labels, each.advice), 1);
        EXPECT_EQ(std::ranges::count(labels, "Save the document, or make room on the disk.") +
                      std::ranges::count(labels, "Save the document."),
                  1);
    }
}

} // namespace
} // namespace corvane::journeys
