#include "corvane/files/texture_file.hpp"
#include "support/scratch_folder.hpp"

#include <gmock/gmock.h>

#include <fstream>

namespace corvane::shell {
namespace {

class TextureFile : public ::testing::Test {
protected:
    std::filesystem::path sized(std::string_view name, std::uint64_t size) const {
        const std::filesystem::path path = folder / std::filesystem::path(name);
        std::ofstream(path, std::ios::binary).close();
        std::filesystem::resize_file(path, size);
        return path;
    }

    corvane::test::ScratchFolder folder;
};

TEST_F(TextureFile, TakesItsFormatFromTheExtensionOrAsAnEnvironment) {
    EXPECT_EQ(load_texture_file(folder.write("PHOTO.JPG", "abc"), false)->format, document::TextureImageFormat::Jpeg);
    EXPECT_EQ(load_texture_file(folder.write("a.webp", "abc"), false)->format, document::TextureImageFormat::WebP);
    EXPECT_EQ(load_texture_file(folder.write("sky.exr", "abc"), true)->format,
              document::TextureImageFormat::RadianceHdr);
    const auto texture = load_texture_file(folder.write("b.png", "abc"), false);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->id, 16654208175385433931u);
    for (std::string_view name : {".png", "scan.tiff", "plain"})
        EXPECT_EQ(load_texture_file(folder.write(name, "abc"), false).error(), "unsupported texture format") << name;
}

TEST_F(TextureFile, RefusesEmptyAndOversizedFilesWithoutHoldingMoreThanTheLimit) {
    EXPECT_EQ(load_texture_file(folder.write("a.png", ""), false).error(), "3D texture bytes must not be empty");
    EXPECT_TRUE(load_texture_file(sized("limit.png", document::max_texture_bytes), false));
    EXPECT_EQ(load_texture_file(sized("over.png", document::max_texture_bytes + 1), false).error(),
              "3D texture exceeds the 64 MiB document limit");
    // A file far beyond what could be held is refused as quickly as one just over.
    EXPECT_EQ(load_texture_file(sized("huge.png", std::uint64_t{1} << 40), false).error(),
              "3D texture exceeds the 64 MiB document limit");
    EXPECT_THAT(load_texture_file(folder / "missing.tiff", false).error(), testing::HasSubstr("No such file"));
}

} // namespace
} // namespace corvane::shell
