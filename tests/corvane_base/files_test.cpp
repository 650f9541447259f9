#include "corvane_base/atomic_write.hpp"
#include "support/scratch_folder.hpp"

#include <gmock/gmock.h>

#include <csignal>
#include <sys/resource.h>

namespace corvane {
namespace {

using testing::ElementsAre;
using Step = AtomicWriteError::Step;

TEST(AtomicWrite, ReplacesTheFileForItsOwnerOnly) {
    const test::ScratchFolder folder;
    const auto path = folder.write("a", "old");
    ASSERT_TRUE(write_file_atomically(path, bytes_of("new"), {.sync_folder = true}));
    EXPECT_EQ(folder.read("a"), "new");
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600));
    EXPECT_THAT(folder.names(), ElementsAre("a"));
}

TEST(AtomicWrite, AFailureKeepsTheOldFileAndLeavesNothingBehind) {
    const test::ScratchFolder folder;
    const auto path = folder.write("a", "old");
    folder.write("folder/inner", "");

    rlimit original;
    getrlimit(RLIMIT_FSIZE, &original);
    const rlimit tiny{10, original.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    const auto cut_short = write_file_atomically(path, Bytes(100));
    setrlimit(RLIMIT_FSIZE, &original);

    EXPECT_EQ(cut_short.error().step, Step::WriteTemporary);
    EXPECT_EQ(write_file_atomically(folder / "folder", {}).error().step, Step::Replace);
    EXPECT_EQ(write_file_atomically(folder / "missing/a", {}).error().step, Step::CreateTemporary);
    EXPECT_EQ(folder.read("a"), "old");
    EXPECT_THAT(folder.names(), ElementsAre("a", "folder"));
}

TEST(ReadFile, HoldsToItsLimitEvenWhereTheSizeIsUnknown) {
    const test::ScratchFolder folder;
    const auto path = folder.write("a", "12345");
    EXPECT_EQ(text_of(read_file(path, 5).value()), "12345");
    EXPECT_TRUE(read_file(path, 4).error().is_too_large());
    EXPECT_EQ(read_file("/dev/zero", 100'000).error().size, 100'001u);
    EXPECT_EQ(read_file(folder / "missing", 5).error().cause, std::errc::no_such_file_or_directory);
    EXPECT_EQ(read_file(folder.path(), 5).error().cause, std::errc::is_a_directory);
}

} // namespace
} // namespace corvane
