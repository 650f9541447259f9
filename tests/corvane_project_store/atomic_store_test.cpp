#include "corvane_project_store/atomic_store.hpp"
#include "support/scratch_folder.hpp"
#include "support/system_call_steps.hpp"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::project_store {
namespace {

namespace fs = std::filesystem;
using Kind = ProjectStoreError::Kind;
using testing::HasSubstr;

bool leaves_temporary(const corvane::test::ScratchFolder& folder) {
    return std::ranges::any_of(folder.names(),
                               [](const std::string& name) { return name.starts_with(".lumenfold-save-"); });
}

bool is_marked(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & S_ISVTX) != 0;
}

/// A temporary still carrying the mark, which the next writer in the folder removes once its own writer is gone.
bool leaves_marked_temporary(const corvane::test::ScratchFolder& folder) {
    return std::ranges::any_of(folder.names(), [&](const std::string& name) {
        return name.starts_with(".lumenfold-save-") && is_marked(folder / name);
    });
}

Result<void, ProjectStoreError> save(const fs::path& destination, std::string_view text) {
    return write_project_atomically(destination, resolve_project_directory(destination).value(), bytes_of(text));
}

TEST(ProjectDirectory, IsWhatComesBeforeAnOrdinaryFileName) {
    EXPECT_EQ(resolve_project_directory("/Users/a/Poster.lumenfold").value(), "/Users/a");
    EXPECT_EQ(resolve_project_directory("Poster.lumenfold").value(), ".");
    EXPECT_EQ(resolve_project_directory("/Poster.lumenfold").value(), "/");
    for (const char* invalid : {"/", "a/..", "..", "a/.", "a/b/", ""}) {
        const auto folder = resolve_project_directory(invalid);
        ASSERT_FALSE(folder) << invalid;
        EXPECT_EQ(describe(folder.error()), fmt::format("invalid project destination '{}'", invalid));
    }
}

TEST(AtomicWrite, ReplacesTheFileForItsOwnerOnlyAndLeavesNoTemporaryFile) {
    const corvane::test::ScratchFolder folder;
    const fs::path destination = folder.write("Poster.lumenfold", "old");
    ::chmod(destination.c_str(), 0644);
    ASSERT_TRUE(save(destination, "new"));
    EXPECT_EQ(folder.read("Poster.lumenfold"), "new");
    struct stat status {};
    ::stat(destination.c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_FALSE(leaves_temporary(folder));

    ASSERT_TRUE(save(destination, ""));
    EXPECT_EQ(folder.read("Poster.lumenfold"), "");
}

TEST(AtomicWrite, WritesABareNameIntoTheWorkingFolder) {
    const corvane::test::ScratchFolder folder;
    const fs::path before = fs::current_path();
    fs::current_path(folder.path());
    const auto written = save("Poster.lumenfold", "here");
    fs::current_path(before);
    ASSERT_TRUE(written);
    EXPECT_EQ(folder.read("Poster.lumenfold"), "here");
}

TEST(AtomicWrite, NamesTheStepThatFailed) {
    const corvane::test::ScratchFolder folder;
    const auto missing = save(folder / "missing/Poster.lumenfold", "x");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, Kind::CreateTemporary);
    // The temporary has no name yet: the cause names the file that was to be written.
    EXPECT_EQ(describe(missing.error()),
              fmt::format("failed to create a temporary project in '{0}/missing': No such file or directory (os error "
                          "2) at path \"{0}/missing/Poster.lumenfold\"",
                          folder.path().string()));
    EXPECT_FALSE(fs::exists(folder / "missing"));

    fs::create_directory(folder / "folder");
    const auto onto_folder = save(folder / "folder", "x");
    ASSERT_FALSE(onto_folder);
    EXPECT_EQ(onto_folder.error().kind, Kind::Replace);
    EXPECT_THAT(describe(onto_folder.error()),
                HasSubstr(fmt::format("failed to atomically replace project '{}/folder': ", folder.path().string())));
    EXPECT_FALSE(leaves_temporary(folder));
}

TEST(AtomicWrite, AWriteThatFailsPartWayKeepsTheOldFile) {
    const corvane::test::ScratchFolder folder;
    const fs::path destination = folder.write("Poster.lumenfold", "old content");
    // A child process whose files may not grow past 1000 bytes: the write stops part-way.
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        const auto written = save(destination, std::string(5000, 'x'));
        const bool expected =
            !written && written.error().kind == Kind::WriteTemporary &&
            describe(written.error()) == fmt::format("failed to write the temporary project for '{}': File too large "
                                                     "(os error 27)",
                                                     destination.string());
        _exit(expected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(folder.read("Poster.lumenfold"), "old content");
    EXPECT_FALSE(leaves_temporary(folder));
}

TEST(AtomicWrite, AProcessKilledWhileSavingLeavesOneWholeVersion) {
    const corvane::test::ScratchFolder folder;
    const std::string versions[] = {std::string(3'000'000, 'a'), std::string(2'000'000, 'b')};
    const fs::path destination = folder / "Poster.lumenfold";
    ASSERT_TRUE(save(destination, versions[0]));
    std::mt19937 random(7);
    bool seen[2] = {false, false};
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        if (child == 0) {
            for (int save_count = 0;; ++save_count) (void)save(destination, versions[(save_count + round) % 2]);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(500, 40'000)(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::string content = folder.read("Poster.lumenfold");
        EXPECT_TRUE(content == versions[0] || content == versions[1]) << "round " << round << ": " << content.size();
        EXPECT_FALSE(is_marked(destination)) << "round " << round;
        seen[content == versions[1] ? 1 : 0] = true;
    }
    // The saves did replace the file meanwhile, so the kills fell among them.
    EXPECT_TRUE(seen[0] && seen[1]);
    // A kill in the middle of a write leaves nothing that the next save does not clear, but for a temporary killed
    // in the one step between taking its mark off and its rename: that is an ordinary hidden file.
    ASSERT_TRUE(save(destination, versions[0]));
    EXPECT_FALSE(leaves_marked_temporary(folder));
}

TEST(AtomicWrite, ASavedFileNeverCarriesTheTemporaryMark) {
    const corvane::test::ScratchFolder folder;
    const fs::path destination = folder.write("Poster.lumenfold", "old");
    int marked_stops = 0;
    // A save killed at any stop leaves the file as it is at that stop.
    const auto saved = corvane::test::at_every_system_call([&] { return bool(save(destination, "new")); },
                                                           [&] {
                                                               struct stat status {};
                                                               ::lstat(destination.c_str(), &status);
                                                               if ((status.st_mode & S_ISVTX) != 0) ++marked_stops;
                                                           });
    if (!saved) GTEST_SKIP() << "this system lets no process trace another";
    EXPECT_TRUE(*saved);
    EXPECT_EQ(marked_stops, 0);
    EXPECT_EQ(folder.read("Poster.lumenfold"), "new");
}

TEST(BoundedRead, StopsOneBytePastTheLimit) {
    const corvane::test::ScratchFolder folder;
    for (const std::uint64_t size : {max_project_bytes + 1, std::uint64_t{2} << 30}) {
        const fs::path path = folder / "large.lumenfold";
        const int descriptor = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        ASSERT_EQ(::ftruncate(descriptor, static_cast<off_t>(size)), 0);
        ::close(descriptor);
        const auto read = read_project_bytes(path);
        ASSERT_FALSE(read);
        EXPECT_EQ(describe(read.error()),
                  fmt::format("project '{}' is 536870913 bytes; maximum is 536870912", path.string()));
    }
    const auto directory = read_project_bytes(folder.path());
    ASSERT_FALSE(directory);
    EXPECT_EQ(directory.error().kind, Kind::Read);
    EXPECT_THAT(describe(directory.error()), HasSubstr("(os error 21)"));
    const fs::path pipe = folder / "pipe.lumenfold";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto piped = read_project_bytes(pipe);
    ASSERT_FALSE(piped);
    EXPECT_EQ(describe(piped.error()),
              fmt::format("failed to read project '{}': Is a named pipe, not a regular file", pipe.string()));
    EXPECT_EQ(text_of(read_project_bytes(folder.write("small", "abc")).value()), "abc");
}

} // namespace
} // namespace corvane::project_store
