#include "corvane_project_store/project_file.hpp"
#include "corvane_project_store/recent/project_previews.hpp"
#include "corvane_project_store/store_fixtures.hpp"
#include "support/scratch_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

#include <gtest/gtest.h>

namespace corvane::project_store {
namespace {

namespace fs = std::filesystem;
using namespace test;

fs::path write_project(const corvane::test::ScratchFolder& folder, const fs::path& name, const document::Scene& scene) {
    return folder.write(name, encode_project_file(scene, {}, name).value());
}

std::vector<RecentDocumentRecord> records_of(std::vector<fs::path> paths) {
    std::vector<RecentDocumentRecord> records;
    for (fs::path& path : paths) records.push_back({std::move(path), 0});
    return records;
}

TEST(ProjectPreviews, ShowTheFirstProjectOfEachFileThatOpens) {
    const corvane::test::ScratchFolder folder;
    const fs::path first = write_project(folder, "First.lumenfold", payload_scene());
    const fs::path deleted = folder / "Deleted.lumenfold";
    const fs::path odd = write_project(folder, "Odd\xff.lumenfold", one_project_scene("Odd"));
    const fs::path empty = write_project(folder, "Empty.lumenfold", {});
    std::string mismatched = encode_project_file(payload_scene(), {}, "x").value();
    mismatched.replace(mismatched.find("\"byte_length\":12"), 16, "\"byte_length\":13");
    const fs::path bad_package = folder.write("BadPackage.lumenfold", mismatched);

    PreviewCache cache;
    const auto previews = read_project_previews(records_of({first, deleted, odd, empty, bad_package}), cache);
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[0].id, "recent_0");
    EXPECT_EQ(previews[0].file_name, "First.lumenfold");
    EXPECT_EQ(previews[0].project.name, "First");
    EXPECT_EQ(previews[0].path, first);
    EXPECT_EQ(previews[1].id, "recent_2");
    EXPECT_EQ(previews[1].file_name, "Lumenfold project");
    EXPECT_NE(previews[0].preview_project_id, previews[1].preview_project_id);
    EXPECT_EQ(load_project_file(bad_package).error().kind, ProjectStoreError::Kind::InvalidPackage);
}

TEST(ProjectPreviews, ReadAFileAgainOnlyOnceItChanged) {
    const corvane::test::ScratchFolder folder;
    const fs::path path = write_project(folder, "Poster.lumenfold", one_project_scene("Aaaa"));
    struct stat before {};
    ::stat(path.c_str(), &before);
    PreviewCache cache;
    EXPECT_EQ(cache.first_project(path)->name, "Aaaa");

    // Same size and time: taken from the cache, although the bytes differ.
    write_project(folder, "Poster.lumenfold", one_project_scene("Bbbb"));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    EXPECT_EQ(cache.first_project(path)->name, "Aaaa");

    write_project(folder, "Poster.lumenfold", one_project_scene("Cc"));
    EXPECT_EQ(cache.first_project(path)->name, "Cc");
}

/// Every file opened or saved joins the recent list, which keeps twelve; the cache keeps no more than the list.
TEST(ProjectPreviews, ForgetTheFilesThatLeftTheRecentList) {
    const corvane::test::ScratchFolder folder;
    PreviewCache cache;
    std::vector<fs::path> recent;
    for (int file = 0; file < 20; ++file) {
        recent.insert(recent.begin(), write_project(folder, fmt::format("{}.lumenfold", file), payload_scene()));
        if (recent.size() > 12) recent.pop_back();
        read_project_previews(records_of(recent), cache);
    }
    EXPECT_EQ(cache.size(), 12u);
    EXPECT_EQ(read_project_previews(records_of({recent.front()}), cache).size(), 1u);
    EXPECT_EQ(cache.size(), 1u);
}

TEST(ProjectPreviews, AreBuiltAwayFromTheCaller) {
    const corvane::test::ScratchFolder folder;
    const fs::path path = write_project(folder, "Poster.lumenfold", one_project_scene("Poster"));
    PreviewLoader loader;
    loader.request(records_of({path}));
    std::optional<std::vector<ProjectPreview>> ready;
    for (int attempt = 0; attempt < 500 && !ready; ++attempt) {
        ready = loader.take_ready();
        if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(ready);
    ASSERT_EQ(ready->size(), 1u);
    EXPECT_EQ(ready->front().project.name, "Poster");
    EXPECT_FALSE(loader.take_ready());
}

} // namespace
} // namespace corvane::project_store
