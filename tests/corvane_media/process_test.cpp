#include "corvane_media/ffmpeg/probe.hpp"
#include "corvane_media/process/media_input.hpp"
#include "corvane_media/process/run_to_completion.hpp"
#include "corvane_media/process/streaming_process.hpp"
#include "support/scratch_folder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace corvane::media {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

/// The processes this test has started and not reaped.
std::vector<std::string> child_processes() {
    std::vector<std::string> children;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream list(task.path() / "children");
        for (std::string id; list >> id;) children.push_back(id);
    }
    return children;
}

ToolRequest shell(std::string script, std::chrono::nanoseconds timeout = 10s, std::uint64_t limit = 1 << 20) {
    return {"/bin/sh", {"-c", std::move(script)}, timeout, limit};
}

/// Points the system's temporary folder at an empty folder for one test.
struct TemporaryFolderWatch {
    test::ScratchFolder folder;
    TemporaryFolderWatch() { setenv("TMPDIR", folder.path().c_str(), 1); }
    ~TemporaryFolderWatch() { unsetenv("TMPDIR"); }
};

TEST(RunToCompletion, CollectsBothStreamsAndTheStatus) {
    const TemporaryFolderWatch temporary;
    const auto output = run_process_to_completion(shell("printf out; printf err >&2; exit 3"), CancelFlag()).value();
    EXPECT_EQ(text_of(output.stdout_bytes), "out");
    EXPECT_EQ(text_of(output.stderr_bytes), "err");
    EXPECT_EQ(output.status, 3);
    const auto failed = tool_output_or_error("tool", output);
    EXPECT_EQ(display_media_error(failed.error()), "media tool tool failed with status Some(3): err");
    EXPECT_TRUE(temporary.folder.names().empty());
}

TEST(RunToCompletion, EndsEveryBadToolWithItsErrorAndLeavesNothing) {
    const TemporaryFolderWatch temporary;
    CancelFlag raised;
    raised.cancel();
    struct Case {
        const char* name;
        ToolRequest request;
        CancelFlag cancel;
        std::string error;
    };
    const Case cases[] = {
        {"hanging", shell("exec sleep 30", 200ms), {}, "media tool timed out: /bin/sh"},
        {"flooding", shell("exec yes", 10s, 4096), {}, "media process output exceeds limit 4096"},
        {"flooding standard error", shell("exec yes >&2", 10s, 4096), {}, "media process output exceeds limit 4096"},
        {"missing", {"/no/such/ffmpeg", {}, 10s, 4096}, {}, "media tool is unavailable: /no/such/ffmpeg"},
        {"missing on the path",
         {"corvane-no-such-tool", {}, 10s, 4096},
         {},
         "media tool is unavailable: corvane-no-such-tool"},
        {"cancelled", shell("exec sleep 30"), raised, "media operation was cancelled"},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const auto result = run_process_to_completion(c.request, c.cancel);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(display_media_error(result.error()), c.error) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << c.name;
        EXPECT_THAT(child_processes(), testing::IsEmpty()) << c.name;
    }
    EXPECT_TRUE(temporary.folder.names().empty());
}

TEST(RunToCompletion, ReportsAToolThatASignalEndedWithoutAStatus) {
    const auto output = run_process_to_completion(shell("kill -SEGV $$"), CancelFlag()).value();
    EXPECT_EQ(output.status, std::nullopt);
    EXPECT_EQ(display_media_error(tool_output_or_error("crash", output).error()),
              "media tool crash failed with status None: ");
}

TEST(RunToCompletion, StopsWhenCancelledWhileRunning) {
    CancelFlag cancel;
    std::thread later([&] {
        std::this_thread::sleep_for(50ms);
        cancel.cancel();
    });
    const auto result = run_process_to_completion(shell("exec sleep 30"), cancel);
    later.join();
    EXPECT_EQ(result.error(), MediaError(media_errors::Cancelled{}));
    EXPECT_THAT(child_processes(), testing::IsEmpty());
}

TEST(StreamingProcess, FeedsTheProgramAndCollectsItsErrors) {
    test::ScratchFolder folder;
    const auto copy = folder / "copy";
    auto process = spawn_streaming_process(shell("cat > '" + copy.string() + "'; echo done >&2"), CancelFlag()).value();
    const Bytes chunk(100'000, 'x');
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(process.write_input(chunk, CancelFlag()));
    const auto output = std::move(process).finish(CancelFlag()).value();
    EXPECT_EQ(output.status, 0);
    EXPECT_EQ(text_of(output.stderr_bytes), "done\n");
    EXPECT_EQ(std::filesystem::file_size(copy), 2'000'000u);
    EXPECT_THAT(child_processes(), testing::IsEmpty());
}

TEST(StreamingProcess, RefusesInputOnceTheProgramHasEnded) {
    auto process = spawn_streaming_process(shell("exit 0"), CancelFlag()).value();
    std::this_thread::sleep_for(100ms);
    const auto written = process.write_input(bytes_of("frame"), CancelFlag());
    EXPECT_EQ(display_media_error(written.error()),
              "invalid media output: streaming process exited before stdin was closed");
    EXPECT_TRUE(std::move(process).terminate());
    EXPECT_THAT(child_processes(), testing::IsEmpty());
}

TEST(StreamingProcess, KeepsStandardErrorWithinItsLimit) {
    auto process =
        spawn_streaming_process(shell("cat >/dev/null; yes | head -c 100000 >&2", 10s, 1000), CancelFlag()).value();
    ASSERT_TRUE(process.write_input(bytes_of("x"), CancelFlag()));
    EXPECT_EQ(display_media_error(std::move(process).finish(CancelFlag()).error()),
              "media process output exceeds limit 1000");
}

TEST(StreamingProcess, KillsAProgramThatTakesNoInputInTime) {
    auto process = spawn_streaming_process(shell("exec sleep 30", 300ms), CancelFlag()).value();
    // A pipe holds some 64 KiB; the rest waits until the time-out gives up on it.
    const Bytes large(1 << 20, 'x');
    auto written = process.write_input(large, CancelFlag());
    while (written) written = process.write_input(large, CancelFlag());
    EXPECT_EQ(display_media_error(written.error()), "media tool timed out: /bin/sh");
    process = StreamingProcess(std::move(process));
    EXPECT_THAT(child_processes(), testing::IsEmpty());
}

TEST(StreamingProcess, KillsTheProgramWhenDropped) {
    {
        auto process = spawn_streaming_process(shell("exec sleep 30"), CancelFlag()).value();
        ASSERT_TRUE(process.write_input(bytes_of("x"), CancelFlag()));
    }
    EXPECT_THAT(child_processes(), testing::IsEmpty());
}

TEST(MediaInput, KeepsAShortTokenOfTheExtension) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"M4A!", "M4A"},
        {"", "media"},
        {"---", "media"},
        {"abcdefghijklmnopqrst", "abcdefghijkl"},
        {"../../etc/passwd", "etcpasswd"},
    };
    for (const auto& [extension, token] : cases) EXPECT_EQ(media_temp_token(extension), token) << extension;
}

TEST(MediaInput, StagesBytesPrivatelyAndRemovesThem) {
    const TemporaryFolderWatch temporary;
    std::filesystem::path path;
    {
        const auto staged = stage_media_input(bytes_of("media"), "/mp4").value();
        path = staged.path();
        EXPECT_EQ(path.parent_path(), temporary.folder.path());
        EXPECT_THAT(path.filename().string(), testing::MatchesRegex("corvane-media-[A-Za-z0-9]{6}\\.mp4"));
        struct stat status {};
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(MediaTools, ProbingWithABadToolLeavesNoProcessOrStagedFile) {
    const test::ScratchFolder tools;
    const TemporaryFolderWatch temporary;
    const auto tool = [&](const char* name, const char* script) {
        const auto path = tools.write(name, std::string("#!/bin/sh\n") + script + "\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    };
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {tool("hang", "exec sleep 30"), "media tool timed out: "},
        {tool("crash", "kill -SEGV $$"), "failed with status None"},
        {tool("flood", "exec yes"), "media process output exceeds limit 2097152"},
        {tools / "missing", "media tool is unavailable: "},
    };
    for (const auto& [program, error] : cases) {
        MediaToolsConfig config{"ffmpeg", program, 300ms};
        const auto probe = probe_media(1 << 20, {bytes_of("not media"), "mp4"}, config, CancelFlag());
        ASSERT_FALSE(probe);
        EXPECT_THAT(display_media_error(probe.error()), HasSubstr(error)) << program;
        EXPECT_THAT(child_processes(), testing::IsEmpty()) << program;
        EXPECT_TRUE(temporary.folder.names().empty()) << program;
    }
}

} // namespace
} // namespace corvane::media
