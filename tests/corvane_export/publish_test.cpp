#include "corvane_export/publish.hpp"
#include "support/scratch_folder.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace corvane::test {
namespace {

using namespace exporting;
using namespace exporting::export_errors;

unsigned permissions_of(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(Publish, ReplacesTheDestinationWholeAndPrivately) {
    const ScratchFolder folder;
    const auto destination = folder.write("out.png", "old");
    ::chmod(destination.c_str(), 0644);
    ASSERT_TRUE(publish_export_file(destination, bytes_of("new")));
    EXPECT_EQ(folder.read("out.png"), "new");
    EXPECT_EQ(permissions_of(destination), 0600u);
    ASSERT_TRUE(publish_export_file(folder / "empty.json", {}));
    EXPECT_EQ(folder.read("empty.json"), "");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"empty.json", "out.png"}));
}

TEST(Publish, FailsWithoutLeavingAnything) {
    const ScratchFolder folder;
    EXPECT_EQ(publish_export_file("/", bytes_of("x")).error(), ExportError(InvalidDestination{"/"}));
    EXPECT_EQ(publish_export_file(folder / "..", bytes_of("x")).error(),
              ExportError(InvalidDestination{folder / ".."}));
    const auto missing = publish_export_file(folder / "gone" / "a.png", bytes_of("x"));
    EXPECT_EQ(missing.error(),
              ExportError(TemporaryFileCreation{
                  folder / "gone", IoFailure::of(std::make_error_code(std::errc::no_such_file_or_directory))}));
    // A folder in place of the file: the rename fails, and the temporary file goes.
    std::filesystem::create_directories(folder / "taken" / "inside");
    EXPECT_TRUE(std::holds_alternative<Publish>(publish_export_file(folder / "taken", bytes_of("x")).error()));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"taken"});
}

TEST(Publish, WritesABareNameIntoTheWorkingFolder) {
    const ScratchFolder folder;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const auto published = publish_export_file("bare.svg", bytes_of("<svg/>"));
    std::filesystem::current_path(previous);
    ASSERT_TRUE(published);
    EXPECT_EQ(folder.read("bare.svg"), "<svg/>");
}

TEST(Publish, NewFilesAreNeverOpenedTwice) {
    const ScratchFolder folder;
    ASSERT_TRUE(write_new_file_synced(folder / "frame.png", bytes_of("one")));
    EXPECT_TRUE(std::holds_alternative<Write>(write_new_file_synced(folder / "frame.png", bytes_of("two")).error()));
    EXPECT_EQ(folder.read("frame.png"), "one");
}

} // namespace
} // namespace corvane::test
