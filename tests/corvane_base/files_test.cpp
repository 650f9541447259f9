#include "corvane_base/atomic_write.hpp"
#include "corvane_base/file_creation_mask.hpp"
#include "support/scratch_folder.hpp"
#include "support/system_call_steps.hpp"

#include <gmock/gmock.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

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

/// A child that makes what `make` gives, says so through the pipe, and waits to be killed with it.
pid_t writer_that_stops(const std::function<std::shared_ptr<void>()>& make, int ready) {
    const pid_t child = fork();
    if (child != 0) return child;
    const std::shared_ptr<void> made = make();
    const char done = made ? 1 : 0;
    (void)!::write(ready, &done, 1);
    pause();
    _exit(0);
}

template <class T>
std::shared_ptr<void> kept(IoResult<T> made) {
    return made ? std::make_shared<T>(std::move(*made)) : nullptr;
}

TEST(TemporaryFiles, WhatAKilledWriterLeftIsRemovedByTheNextOfItsForm) {
    const test::ScratchFolder folder;
    folder.write(".lumenfold-export-ABCDEF.tmp.keep", "not of the form");
    folder.write(".lumenfold-export-ABC.tmp", "not of the form either");
    // A user's own file and folder named by chance as a temporary, and a link of the form to a folder, are no one's
    // abandoned temporaries.
    folder.write(".lumenfold-export-backup.tmp", "the user's");
    folder.write(".Poster-export-frames/frame.png", "the user's");
    std::filesystem::create_directory_symlink(folder / ".Poster-export-frames", folder / ".Poster-export-linked");
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    // A named file, as media staging uses, a staging folder with a frame in it, and an unnamed file named just
    // before its rename.
    const pid_t named = writer_that_stops(
        [&] { return kept(TemporaryFile::create(folder.path(), ".lumenfold-export-", ".tmp")); }, pipe_ends[1]);
    const pid_t staging = writer_that_stops(
        [&] {
            auto made = TemporaryFolder::create(folder.path(), ".Poster-export-");
            if (!made || !write_file_atomically(made->path() / "frame_000000.png", bytes_of("png"))) {
                return std::shared_ptr<void>();
            }
            return kept(std::move(made));
        },
        pipe_ends[1]);
    const pid_t unnamed = writer_that_stops(
        [&] {
            auto made = TemporaryFile::create_unnamed(folder.path(), ".lumenfold-export-", ".tmp");
            if (!made || !made->file().write_all(bytes_of("new")) ||
                !name_unnamed_file(made->file(), folder / ".lumenfold-export-Unname.tmp")) {
                return std::shared_ptr<void>();
            }
            return kept(std::move(made));
        },
        pipe_ends[1]);
    for (int child = 0; child < 3; ++child) {
        char done = 0;
        ASSERT_EQ(::read(pipe_ends[0], &done, 1), 1);
        EXPECT_EQ(done, 1);
    }
    const auto temporaries = [&] {
        std::vector<std::string> names = folder.names();
        std::erase_if(names, [](const std::string& name) { return name.find("-export-") == std::string::npos; });
        return names;
    };
    EXPECT_EQ(temporaries().size(), 8u);

    // While their writers live, the next ones leave them alone.
    ASSERT_TRUE(TemporaryFile::create_unnamed(folder.path(), ".lumenfold-export-", ".tmp"));
    ASSERT_TRUE(TemporaryFolder::create(folder.path(), ".Poster-export-"));
    EXPECT_EQ(temporaries().size(), 8u);

    for (const pid_t child : {named, staging, unnamed}) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    ASSERT_TRUE(write_file_atomically(folder / "out.png", bytes_of("png"), {.temporary_prefix = ".lumenfold-export-"}));
    ASSERT_TRUE(TemporaryFolder::create(folder.path(), ".Poster-export-"));
    EXPECT_THAT(temporaries(),
                ElementsAre(".Poster-export-frames", ".Poster-export-linked", ".lumenfold-export-ABC.tmp",
                            ".lumenfold-export-ABCDEF.tmp.keep", ".lumenfold-export-backup.tmp"));
    EXPECT_EQ(folder.read(".Poster-export-frames/frame.png"), "the user's");
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
}

TEST(TemporaryFiles, NothingCarriesTheTemporaryMarkUnderItsFinalName) {
    const test::ScratchFolder folder;
    const auto file = folder.write("a", "old");
    const auto frames = folder / "frames";
    int marked_stops = 0;
    const auto look = [&] {
        for (const auto& path : {file, frames}) {
            struct stat status {};
            if (::lstat(path.c_str(), &status) == 0 && (status.st_mode & S_ISVTX) != 0) ++marked_stops;
        }
    };
    // A writer killed at any of these stops leaves the file and the folder as they are at it.
    const auto written =
        test::at_every_system_call([&] { return bool(write_file_atomically(file, bytes_of("new"))); }, look);
    if (!written) GTEST_SKIP() << "this system lets no process trace another";
    EXPECT_TRUE(*written);
    EXPECT_EQ(test::at_every_system_call(
                  [&] {
                      auto staging = TemporaryFolder::create(folder.path(), ".frames-");
                      return staging && staging->persist(frames);
                  },
                  look),
              true);
    EXPECT_EQ(marked_stops, 0);
    EXPECT_EQ(folder.read("a"), "new");
    EXPECT_TRUE(std::filesystem::is_directory(frames));
}

// The mask belongs to every thread of the process: a reader that set it to read it would leave a file that another
// thread creates at that moment without it. The child's mask is looked at before and after each of its calls.
TEST(FileCreationMask, IsReadAsItStandsWithoutBeingSetMeanwhile) {
    const struct Mask {
        mode_t previous = ::umask(027);
        ~Mask() { ::umask(previous); }
    } mask;
    std::set<std::string> seen;
    const auto look = [&](pid_t child) {
        std::ifstream status("/proc/" + std::to_string(child) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("Umask:")) seen.insert(line);
    };
    const auto read = test::at_every_system_call([] { return file_creation_mask() == 027; }, look);
    if (!read) GTEST_SKIP() << "this system lets no process trace another";
    EXPECT_TRUE(*read) << "the mask as it stands now, not as the process started";
    EXPECT_THAT(seen, ElementsAre("Umask:\t0027"));
}

TEST(ReadFile, HoldsToItsLimitEvenWhereTheSizeIsUnknown) {
    const test::ScratchFolder folder;
    const auto path = folder.write("a", "12345");
    EXPECT_EQ(text_of(read_file(path, 5).value()), "12345");
    EXPECT_TRUE(read_file(path, 4).error().is_too_large());
    EXPECT_EQ(read_file("/proc/self/maps", 5).error().size, 6u);
    EXPECT_EQ(read_file(folder / "missing", 5).error().cause, std::errc::no_such_file_or_directory);
    EXPECT_EQ(read_file(folder.path(), 5).error().cause, std::errc::is_a_directory);
}

TEST(ReadFile, RefusesWhatIsNoRegularFileAtOnceWithoutWaitingForItOrReadingIt) {
    const test::ScratchFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe.lumenfold").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder / "pipe.lumenfold", folder / "link.svg");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    (folder / "socket.glb").native().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    const std::pair<std::filesystem::path, std::string_view> cases[] = {
        {folder / "pipe.lumenfold", "Is a named pipe, not a regular file"},
        {folder / "link.svg", "Is a named pipe, not a regular file"},
        {folder / "socket.glb", "Is a socket, not a regular file"},
        {"/dev/zero", "Is a device, not a regular file"},
        {folder.path(), "Is a directory"},
    };
    for (const auto& [path, text] : cases) {
        auto reading = std::async(std::launch::async, [&path] { return read_file(path, 1 << 20); });
        if (reading.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
            ADD_FAILURE() << path << " is waited on";
            (void)File::open(path, O_WRONLY | O_NONBLOCK); // a writer that comes and goes ends the wait
        }
        const auto read = reading.get();
        ASSERT_FALSE(read.has_value()) << path;
        EXPECT_EQ(read.error().cause.message(), text) << path;
        EXPECT_EQ(regular_file_size(path).error().message(), text) << path;
    }
    ::close(listening);
}

} // namespace
} // namespace corvane
