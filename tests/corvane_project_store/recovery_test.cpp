#include "corvane_project_store/project_file.hpp"
#include "corvane_project_store/recovery/recovery_snapshots.hpp"
#include "corvane_project_store/store_fixtures.hpp"
#include "support/scratch_folder.hpp"

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::project_store {
namespace {

namespace fs = std::filesystem;
using namespace test;
using testing::HasSubstr;

RecoveryKey key(std::string_view text) { return RecoveryKey::make(text).value(); }

void set_modified(const fs::path& path, std::int64_t seconds, long nanoseconds = 0) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(RecoveryKey, AllowsOneToOneHundredTwentyEightLettersDigitsDashesAndUnderscores) {
    EXPECT_TRUE(RecoveryKey::is_valid("active-document_2"));
    EXPECT_TRUE(RecoveryKey::is_valid(std::string(128, 'k')));
    for (const std::string& invalid :
         {std::string(), std::string(129, 'k'), std::string("a.b"), std::string("a b"), std::string("é")}) {
        EXPECT_FALSE(RecoveryKey::is_valid(invalid)) << invalid;
    }
    EXPECT_EQ(describe(RecoveryKey::make("a b").error()),
              "invalid recovery key 'a b'; use 1-128 ASCII letters, digits, '-' or '_'");
}

TEST(RecoverySnapshot, IsTheDocumentFileAloneAndComesBackWhole) {
    const corvane::test::ScratchFolder folder;
    const fs::path recovery = folder / "state/lumenfold/recovery";
    ASSERT_TRUE(save_recovery_snapshot(recovery, key("active-document"), payload_scene()));
    const std::string text = folder.read("state/lumenfold/recovery/active-document.lumenfold-recovery");
    EXPECT_EQ(text, document::write_document_file_json({.scene = payload_scene()}).value());
    EXPECT_EQ(load_recovery_snapshot(recovery, key("active-document")).value().scene, payload_scene());

    // Opened as a project file, a snapshot has no package.
    const OpenedProject opened = load_project_file(recovery / "active-document.lumenfold-recovery").value();
    EXPECT_EQ(opened.retained(), RetainedPackageFields{});

    ASSERT_TRUE(discard_recovery_snapshot(recovery, key("active-document")));
    EXPECT_TRUE(discard_recovery_snapshot(recovery, key("active-document")));
    EXPECT_FALSE(fs::exists(recovery / "active-document.lumenfold-recovery"));
    EXPECT_THAT(describe(load_recovery_snapshot(recovery, key("active-document")).error()),
                HasSubstr("failed to read project '"));
}

TEST(RecoverySnapshot, ThatWouldNotOpenAgainIsNotWrittenAndTheOldOneStays) {
    const corvane::test::ScratchFolder folder;
    ASSERT_TRUE(save_recovery_snapshot(folder.path(), key("k"), one_project_scene("Earlier")));
    document::Scene broken = one_project_scene("Later");
    broken.projects.begin()->second.frame.min.y = std::numeric_limits<float>::quiet_NaN();
    const auto saved = save_recovery_snapshot(folder.path(), key("k"), broken);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().kind, RecoveryError::Kind::Store);
    EXPECT_EQ(saved.error().store.kind, ProjectStoreError::Kind::Encode);
    EXPECT_EQ(load_recovery_snapshot(folder.path(), key("k")).value().scene, one_project_scene("Earlier"));

    // One the writer takes but the reader refuses.
    document::Scene mislabelled = one_project_scene("Later");
    document::FontAsset font = font_asset("Serif", {1, 2, 3});
    font.id ^= 1;
    mislabelled.projects.begin()->second.fonts.push_back(font);
    const auto refused = save_recovery_snapshot(folder.path(), key("k"), mislabelled);
    ASSERT_FALSE(refused);
    EXPECT_THAT(describe(refused.error()), HasSubstr("embedded font content ID does not match its bytes"));
    EXPECT_EQ(load_recovery_snapshot(folder.path(), key("k")).value().scene, one_project_scene("Earlier"));
}

TEST(RecoveryListing, HoldsRegularFilesNamedLikeSnapshotsOldestFirst) {
    const corvane::test::ScratchFolder folder;
    EXPECT_TRUE(list_recovery_snapshots(folder / "missing").value().empty());
    for (const char* name : {".lumenfold-recovery", "a.b.lumenfold-recovery", "a b.lumenfold-recovery",
                             "active-document.lumenfold-recovery.tmp", "notes.txt"}) {
        folder.write(name, "{}");
    }
    folder.write(std::string(129, 'k') + ".lumenfold-recovery", "{}");
    fs::create_directory(folder / "folder.lumenfold-recovery");
    const fs::path target = folder.write("target", "{}");
    fs::create_symlink(target, folder / "active-document.lumenfold-recovery");

    set_modified(folder.write("late.lumenfold-recovery", "{}"), 2000);
    set_modified(folder.write("early-b.lumenfold-recovery", "{}"), 1000, 5);
    set_modified(folder.write("early-a.lumenfold-recovery", "{}"), 1000, 5);
    set_modified(folder.write("early.lumenfold-recovery", "{}"), 1000, 5);
    set_modified(folder.write("first.lumenfold-recovery", "{}"), 1000, 4);

    std::vector<std::string> keys;
    const auto entries = list_recovery_snapshots(folder.path()).value();
    for (const RecoverySnapshotEntry& entry : entries) {
        keys.push_back(entry.key.text());
        EXPECT_EQ(entry.path, folder / (entry.key.text() + ".lumenfold-recovery"));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"first", "early", "early-a", "early-b", "late"}));
    const RecoverySnapshotEntry& first = entries.front();
    EXPECT_EQ(first.modified_seconds, 1000);
    EXPECT_EQ(first.modified_nanoseconds, 4u);
}

TEST(RecoveryListing, IsNotUpsetBySnapshotsThatOtherCopiesRemoveMeanwhile) {
    const corvane::test::ScratchFolder folder;
    folder.write("mine.lumenfold-recovery", "{}");
    std::atomic<bool> done = false;
    std::thread other_copy([&] {
        for (int round = 0; !done; ++round) {
            const fs::path path = folder / fmt::format("other-{}.lumenfold-recovery", round % 64);
            folder.write(path.filename(), "{}");
            fs::remove(path);
        }
    });
    bool always_listed = true;
    for (int attempt = 0; attempt < 2000 && always_listed; ++attempt) {
        const auto entries = list_recovery_snapshots(folder.path());
        always_listed =
            entries && std::ranges::any_of(*entries, [](const auto& entry) { return entry.key.text() == "mine"; });
    }
    done = true;
    other_copy.join();
    EXPECT_TRUE(always_listed);
}

TEST(RecoveryKeyLock, GivesEachRunningCopyAKeyOfItsOwn) {
    const corvane::test::ScratchFolder folder;
    const fs::path recovery = folder / "recovery";
    std::optional<RecoveryKeyLock> first(RecoveryKeyLock::acquire(recovery).value());
    const RecoveryKeyLock second = RecoveryKeyLock::acquire(recovery).value();
    const RecoveryKeyLock third = RecoveryKeyLock::acquire(recovery).value();
    EXPECT_EQ(first->key().text(), "active-document");
    EXPECT_EQ(second.key().text(), "active-document-2");
    EXPECT_EQ(third.key().text(), "active-document-3");
    EXPECT_TRUE(third.is_held());
    // The lock files are no snapshots.
    EXPECT_TRUE(list_recovery_snapshots(recovery).value().empty());

    first.reset();
    EXPECT_EQ(RecoveryKeyLock::acquire(recovery).value().key().text(), "active-document");
    // The work of an earlier run is never replaced by a later run's autosave.
    folder.write("recovery/active-document.lumenfold-recovery", "{}");
    EXPECT_EQ(RecoveryKeyLock::acquire(recovery).value().key().text(), "active-document-4");
    EXPECT_TRUE(RecoveryKeyLock::claim(recovery, key("active-document")));
    EXPECT_FALSE(RecoveryKeyLock::claim(recovery, key("active-document-2")));

    // A folder that cannot be made still gives the first key, without a lock.
    const RecoveryKeyLock unlocked = RecoveryKeyLock::acquire(folder.write("file", "") / "recovery").value();
    EXPECT_EQ(unlocked.key().text(), "active-document");
    EXPECT_FALSE(unlocked.is_held());
}

} // namespace
} // namespace corvane::project_store
