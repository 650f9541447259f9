#include "corvane_base/blake3.hpp"
#include "corvane_project_store/flows/document_store.hpp"
#include "corvane_project_store/project_file.hpp"
#include "corvane_project_store/store_fixtures.hpp"
#include "support/scratch_folder.hpp"

#include <sys/stat.h>

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::project_store {
namespace {

namespace fs = std::filesystem;
using namespace test;
using testing::HasSubstr;

/// An editor reduced to what the flows see of it.
struct FakeEditor final : DocumentHost {
    document::Scene document = one_project_scene("Untitled");
    document::Scene saved;
    std::optional<fs::path> path;
    bool force_dirty = false;
    std::vector<std::string> events;

    const document::Scene& scene() const override { return document; }
    bool has_unsaved_changes() const override { return force_dirty || !(document == saved); }
    void mark_saved(const fs::path& at) override {
        path = at;
        saved = document;
        force_dirty = false;
        events.push_back("saved");
    }
    void install_opened(document::DocumentFile file, const fs::path& at) override {
        document = saved = std::move(file.scene);
        path = at;
        force_dirty = false;
        events.push_back("opened");
    }
    void restore_recovered(document::DocumentFile file) override {
        document = std::move(file.scene);
        path.reset();
        force_dirty = true;
        events.push_back("restored");
    }
    void recent_list_changed(const std::vector<RecentDocumentRecord>& list) override {
        events.push_back(fmt::format("recent {}", list.size()));
    }
};

struct Session {
    corvane::test::ScratchFolder folder;
    std::vector<std::string> errors;
    std::vector<std::string> reports;
    int questions = 0;
    bool discard_answer = true;
    bool restore_answer = true;
    bool overwrite_answer = false;
    std::vector<fs::path> overwrite_questions;
    FakeEditor editor;
    StoreDialogs dialogs{
        .show_error = [this](std::string_view title,
                             std::string_view message) { errors.push_back(fmt::format("{}: {}", title, message)); },
        .confirm_discard_changes =
            [this] {
                ++questions;
                return discard_answer;
            },
        .confirm_restore =
            [this] {
                ++questions;
                return restore_answer;
            },
        .confirm_overwrite_changed_file =
            [this](const fs::path& file) {
                overwrite_questions.push_back(file);
                return overwrite_answer;
            },
    };
    DocumentStore store = open_store();

    DocumentStore open_store() { return open_document_store(folder / "config", folder / "recovery", sink()); }
    ProblemReport sink() {
        return [this](std::string_view line) { reports.emplace_back(line); };
    }
    FlowContext context(editor_core::Language language = editor_core::Language::English) {
        return {editor, dialogs, language, std::chrono::system_clock::time_point(std::chrono::seconds(1000)), sink()};
    }
    fs::path snapshot() const {
        return folder / "recovery" / (store.recovery_lock->key().text() + ".lumenfold-recovery");
    }
};

/// What the shell's autosave leaves behind: this run's snapshot of `scene`.
void save_own_snapshot(DocumentStore& store, const document::Scene& scene) {
    ASSERT_TRUE(save_recovery_snapshot(store.recovery_folder, store.recovery_lock->key(), scene));
    store.snapshot_is_ours = true;
}

TEST(SaveFlow, MakesTheFileTheSavedDocumentAndClearsItsSnapshot) {
    Session session;
    session.editor.document = payload_scene();
    save_own_snapshot(session.store, session.editor.document);
    ASSERT_TRUE(fs::exists(session.snapshot()));

    const fs::path destination = session.folder / "Poster.lumenfold";
    save_project_file(session.store, session.context(), destination);
    EXPECT_TRUE(session.errors.empty());
    EXPECT_EQ(session.editor.events, (std::vector<std::string>{"saved", "recent 1"}));
    EXPECT_EQ(session.editor.path, destination);
    EXPECT_FALSE(session.editor.has_unsaved_changes());
    EXPECT_FALSE(fs::exists(session.snapshot()));
    EXPECT_EQ(session.store.recent.front().path, destination);

    // Saving again without edits writes the same bytes.
    const std::string first = session.folder.read("Poster.lumenfold");
    save_project_file(session.store, session.context(), destination);
    EXPECT_EQ(session.folder.read("Poster.lumenfold"), first);
    EXPECT_TRUE(session.reports.empty());
}

TEST(SaveFlow, AFailureChangesNothingAndIsShownInTheLanguage) {
    Session session;
    session.editor.document = payload_scene();
    save_own_snapshot(session.store, session.editor.document);
    save_project_file(session.store, session.context(editor_core::Language::German),
                      session.folder / "missing/Poster.lumenfold");
    ASSERT_EQ(session.errors.size(), 1u);
    EXPECT_THAT(session.errors[0], HasSubstr("Projekt konnte nicht gespeichert werden: failed to create a temporary "
                                             "project in '"));
    EXPECT_TRUE(session.editor.events.empty());
    EXPECT_TRUE(session.editor.has_unsaved_changes());
    EXPECT_TRUE(session.store.recent.empty());
    EXPECT_TRUE(fs::exists(session.snapshot()));
}

TEST(SaveFlow, ADocumentThatWouldNotOpenAgainKeepsTheOldFile) {
    Session session;
    const fs::path destination = session.folder / "Poster.lumenfold";
    save_project_file(session.store, session.context(), destination);
    const std::string old_bytes = session.folder.read("Poster.lumenfold");

    document::FontAsset font = font_asset("Serif", {1, 2, 3});
    font.id ^= 1;
    session.editor.document.projects.begin()->second.fonts.push_back(font);
    save_project_file(session.store, session.context(), destination);
    ASSERT_EQ(session.errors.size(), 1u);
    EXPECT_EQ(session.errors[0], fmt::format("Could not save project: failed to encode project '{}': invalid document "
                                             "JSON: embedded font content ID does not match its bytes",
                                             destination.string()));
    EXPECT_EQ(session.folder.read("Poster.lumenfold"), old_bytes);
    EXPECT_TRUE(session.editor.has_unsaved_changes());
}

/// What else may happen to the document's file between this copy's open and its save, and whether the save asks.
struct ChangeOnDisk {
    std::string_view name;
    std::function<void(const fs::path&)> change;
    bool asks;
};

const std::vector<ChangeOnDisk> changes_on_disk{
    {"nothing", [](const fs::path&) {}, false},
    {"touched only",
     [](const fs::path& path) { fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1)); }, false},
    {"saved by another copy",
     [](const fs::path& path) { ASSERT_TRUE(write_project_file(path, one_project_scene("Theirs"), {})); }, true},
    {"edited in place, same size",
     [](const fs::path& path) {
         std::string text = encode_project_file(one_project_scene("Ours"), {}, path).value();
         text.replace(text.find("Ours"), 4, "Them");
         std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
     },
     true},
    {"removed", [](const fs::path& path) { fs::remove(path); }, true},
};

TEST(SaveFlow, AsksBeforeSavingOverTheDocumentsFileOnceSomethingElseChangedIt) {
    for (const ChangeOnDisk& change : changes_on_disk) {
        SCOPED_TRACE(change.name);
        Session session;
        const fs::path path =
            session.folder.write("Poster.lumenfold", encode_project_file(one_project_scene("Ours"), {}, "x").value());
        open_project_file(session.store, session.context(), path);
        session.editor.document.projects.begin()->second.name = "Edited";
        change.change(path);
        const bool existed = fs::exists(path);
        const std::string before = existed ? session.folder.read("Poster.lumenfold") : "";

        save_project_file(session.store, session.context(), path);
        if (!change.asks) {
            EXPECT_TRUE(session.overwrite_questions.empty());
            EXPECT_FALSE(session.editor.has_unsaved_changes());
            continue;
        }
        // No leaves the file and the document as they are.
        EXPECT_EQ(session.overwrite_questions, std::vector<fs::path>{path});
        EXPECT_EQ(fs::exists(path), existed);
        if (existed) {
            EXPECT_EQ(session.folder.read("Poster.lumenfold"), before);
        }
        EXPECT_TRUE(session.editor.has_unsaved_changes());
        EXPECT_EQ(session.editor.events, (std::vector<std::string>{"opened", "recent 1"}));

        // Yes saves; then the file is this copy's again, and the next save asks nothing.
        session.overwrite_answer = true;
        save_project_file(session.store, session.context(), path);
        EXPECT_FALSE(session.editor.has_unsaved_changes());
        EXPECT_EQ(load_project_file(path).value().file.scene, session.editor.document);
        session.editor.document.projects.begin()->second.name = "Edited again";
        save_project_file(session.store, session.context(), path);
        EXPECT_EQ(session.overwrite_questions.size(), 2u);
        EXPECT_FALSE(session.editor.has_unsaved_changes());

        // A destination chosen in the save dialog was confirmed there.
        change.change(path);
        session.editor.document.projects.begin()->second.name = "Saved as";
        save_project_file(session.store, session.context(), path, Overwrite::Chosen);
        EXPECT_EQ(session.overwrite_questions.size(), 2u);
        EXPECT_EQ(load_project_file(path).value().file.scene, session.editor.document);
    }
}

TEST(OpenFlow, InstallsTheFileWithItsRetainedFields) {
    Session session;
    const PackageThumbnail thumbnail{blake3_hex(png_bytes), 2, 2, png_bytes};
    const fs::path path = session.folder.write(
        "Poster.lumenfold", encode_project_file(payload_scene(), {{{"svg", "logo.svg"}}, thumbnail}, "x").value());
    session.editor.document = session.editor.saved; // clean: no question
    open_project_file(session.store, session.context(), path);
    EXPECT_EQ(session.questions, 0);
    EXPECT_TRUE(session.errors.empty());
    EXPECT_EQ(session.editor.document, payload_scene());
    EXPECT_EQ(session.editor.path, path);
    EXPECT_EQ(session.store.retained.sources, (std::vector<PackageSource>{{"svg", "logo.svg"}}));
    EXPECT_EQ(session.store.retained.thumbnail, thumbnail);
    EXPECT_EQ(session.editor.events, (std::vector<std::string>{"opened", "recent 1"}));

    // Edited and saved elsewhere, the thumbnail goes along.
    session.editor.document.projects.begin()->second.name = "Renamed";
    save_project_file(session.store, session.context(), session.folder / "Copy.lumenfold");
    EXPECT_EQ(load_project_file(session.folder / "Copy.lumenfold").value().manifest.thumbnail, thumbnail);
}

TEST(OpenFlow, AsksFirstAndKeepsTheDocumentOnAnyFailure) {
    Session session;
    session.editor.document = payload_scene(); // unsaved
    const fs::path missing = session.folder / "Missing.lumenfold";
    session.discard_answer = false;
    open_project_file(session.store, session.context(), missing);
    EXPECT_EQ(session.questions, 1);
    EXPECT_TRUE(session.errors.empty()); // declined: the file is not even read

    session.discard_answer = true;
    std::string text = encode_project_file(payload_scene(), {}, "x").value();
    text.replace(text.find("\"byte_length\":12"), 16, "\"byte_length\":13");
    const fs::path bad = session.folder.write("Bad.lumenfold", text);
    open_project_file(session.store, session.context(editor_core::Language::French), bad);
    ASSERT_EQ(session.errors.size(), 1u);
    EXPECT_EQ(session.errors[0], fmt::format("Impossible d’ouvrir le projet: invalid package metadata in '{}': asset "
                                             "inventory does not match embedded document payloads",
                                             bad.string()));
    EXPECT_TRUE(session.editor.events.empty());
    EXPECT_TRUE(session.editor.has_unsaved_changes());
}

TEST(RecoveryFlow, AnOpenLeavesASnapshotOfAnEarlierRunThatWasNeverOffered) {
    Session session;
    save_recovery_snapshot(session.folder / "recovery", session.store.recovery_lock->key(), payload_scene()).value();
    const fs::path path =
        session.folder.write("Poster.lumenfold", encode_project_file(one_project_scene(), {}, "x").value());
    open_project_file(session.store, session.context(), path);
    EXPECT_TRUE(fs::exists(session.snapshot()));

    // Offered and declined, it is removed.
    session.restore_answer = false;
    offer_recovery_snapshot(session.store, session.context());
    EXPECT_FALSE(fs::exists(session.snapshot()));
}

TEST(RecoveryFlow, RestoresAnOfferedSnapshotAsAnUnsavedDocument) {
    Session session;
    session.store.retained.sources.push_back({"svg", "old.svg"});
    offer_recovery_snapshot(session.store, session.context());
    EXPECT_EQ(session.questions, 0); // nothing to offer

    save_recovery_snapshot(session.folder / "recovery", session.store.recovery_lock->key(), payload_scene()).value();
    offer_recovery_snapshot(session.store, session.context());
    EXPECT_EQ(session.questions, 1);
    EXPECT_EQ(session.editor.events, (std::vector<std::string>{"restored"}));
    EXPECT_EQ(session.editor.document, payload_scene());
    EXPECT_TRUE(session.editor.has_unsaved_changes());
    EXPECT_EQ(session.store.retained, RetainedPackageFields{});
    // It stays until the document is saved or replaced; then it is this run's to remove.
    EXPECT_TRUE(fs::exists(session.snapshot()));
    save_project_file(session.store, session.context(), session.folder / "Saved.lumenfold");
    EXPECT_FALSE(fs::exists(session.snapshot()));
}

TEST(RecoveryFlow, ASnapshotThatCannotBeRestoredIsNeitherRemovedNorReplaced) {
    Session session;
    const fs::path stuck = session.snapshot().lexically_relative(session.folder.path());
    const std::string later_version = R"({"version":2,"scene":{}})";
    session.folder.write(stuck, later_version);
    offer_recovery_snapshot(session.store, session.context());
    EXPECT_EQ(session.questions, 1);
    EXPECT_THAT(session.errors, testing::ElementsAre(HasSubstr("Could not restore autosave: ")));
    EXPECT_TRUE(session.editor.events.empty());

    // This run's own autosave, written and removed again, keeps apart from it.
    discard_own_snapshot(session.store, "failed to clear stale recovery snapshot: ", session.sink());
    save_own_snapshot(session.store, one_project_scene("Later"));
    discard_own_snapshot(session.store, "failed to clear stale recovery snapshot: ", session.sink());
    EXPECT_EQ(session.folder.read(stuck), later_version);
}

TEST(RecoveryFlow, TwoRunningCopiesKeepTheirSnapshotsApart) {
    Session session;
    DocumentStore second = session.open_store();
    EXPECT_EQ(session.store.recovery_lock->key().text(), "active-document");
    EXPECT_EQ(second.recovery_lock->key().text(), "active-document-2");
    save_own_snapshot(session.store, one_project_scene("First"));
    save_own_snapshot(second, one_project_scene("Second"));
    discard_own_snapshot(second, "failed to clear recovery snapshot: ", session.sink());
    EXPECT_TRUE(fs::exists(session.snapshot()));
    EXPECT_FALSE(fs::exists(session.folder / "recovery/active-document-2.lumenfold-recovery"));

    // The second copy offers nothing of the first's.
    offer_recovery_snapshot(second, session.context());
    EXPECT_EQ(session.questions, 0);
}

TEST(RecoveryFlow, OffersEverySnapshotThatNoRunningCopyHolds) {
    Session session;
    DocumentStore running = session.open_store();
    save_own_snapshot(running, one_project_scene("Running"));
    const fs::path recovery = session.folder / "recovery";
    for (std::string_view key : {"active-document-3", "active-document-4"}) {
        ASSERT_TRUE(save_recovery_snapshot(recovery, RecoveryKey::make(key).value(), one_project_scene("Left")));
    }
    session.restore_answer = false;
    offer_recovery_snapshot(session.store, session.context());
    EXPECT_EQ(session.questions, 2);
    EXPECT_TRUE(fs::exists(recovery / "active-document-2.lumenfold-recovery"));
    EXPECT_FALSE(fs::exists(recovery / "active-document-3.lumenfold-recovery"));
    EXPECT_FALSE(fs::exists(recovery / "active-document-4.lumenfold-recovery"));
}

} // namespace
} // namespace corvane::project_store

namespace corvane::project_store {
namespace {

TEST(AutosaveFlow, RemovesOnlyItsOwnSnapshot) {
    Session session;
    const fs::path snapshot = session.snapshot();
    // A snapshot this run did not write stays.
    save_recovery_snapshot(session.folder / "recovery", session.store.recovery_lock->key(), payload_scene()).value();
    discard_own_snapshot(session.store, "failed to clear stale recovery snapshot: ", session.sink());
    EXPECT_TRUE(fs::exists(snapshot));

    save_own_snapshot(session.store, one_project_scene("Edited"));
    discard_own_snapshot(session.store, "failed to clear stale recovery snapshot: ", session.sink());
    EXPECT_FALSE(fs::exists(snapshot));
    EXPECT_FALSE(session.store.snapshot_is_ours);
    EXPECT_TRUE(session.reports.empty());
}

} // namespace
} // namespace corvane::project_store
