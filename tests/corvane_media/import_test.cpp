#include "corvane_image/decode.hpp"
#include "corvane_media/media_import.hpp"
#include "media_files.hpp"

#include <gmock/gmock.h>

namespace corvane::media {
namespace {

using document::MediaKind;
using testing::HasSubstr;

TEST(MediaImport, ImportsEachKindWithItsPosterAndWaveform) {
    struct Case {
        std::string file;
        MediaKind kind;
        std::string codec;
        bool poster;
        bool sound;
    };
    const Case cases[] = {
        {"numbered.mp4", MediaKind::Video, "h264", true, false},
        {"clip.mov", MediaKind::Video, "h264", true, true},
        {"clip.webm", MediaKind::Video, "vp8", true, false},
        {"clip.gif", MediaKind::AnimatedGif, "gif", true, false},
        {"tone.wav", MediaKind::Audio, "pcm_s16le", false, true},
        {"tone.mp3", MediaKind::Audio, "mp3", false, true},
    };
    for (const Case& c : cases) {
        const auto path = test::media_file(c.file);
        const auto imported = import_media_file(path);
        ASSERT_TRUE(imported) << c.file << ": " << imported.error();
        const document::MediaMetadata& metadata = imported->asset.metadata;
        EXPECT_EQ(metadata.kind, c.kind) << c.file;
        EXPECT_EQ(metadata.codec, c.codec) << c.file;
        EXPECT_EQ(metadata.container, path.extension().string().substr(1));
        EXPECT_EQ(metadata.name, path.stem().string());
        EXPECT_EQ(metadata.provenance.source_name, c.file);
        EXPECT_EQ(metadata.provenance.source_uri, path.string());
        EXPECT_EQ(metadata.provenance.importer, "desktop");
        EXPECT_GT(metadata.duration_seconds, 0.2) << c.file;
        EXPECT_EQ(imported->waveform.size(), c.sound ? 64u : 0u) << c.file;
        EXPECT_EQ(metadata.audio.has_value(), c.sound) << c.file;
        ASSERT_EQ(imported->poster.has_value(), c.poster) << c.file;
        if (c.poster) {
            EXPECT_EQ(metadata.dimensions, (document::PixelDimensions{32, 16})) << c.file;
            const auto png = image::decode_rgba(imported->poster->png.span(), image::Format::Png).value();
            EXPECT_EQ(png.size, (image::ImageSize{32, 16})) << c.file;
            EXPECT_EQ(imported->poster->width, 32u);
        }
    }
}

TEST(MediaImport, TurnsTheSizeOfAVideoThatIsShownTurned) {
    const auto path = test::media_file("turned.mp4", "-i '" + test::media_file("numbered.mp4").string() +
                                                         "' -c copy -metadata:s:v:0 rotate=90");
    const auto imported = import_media_file(path).value();
    EXPECT_EQ(imported.asset.metadata.dimensions, (document::PixelDimensions{16, 32}));
    EXPECT_EQ(imported.poster->width, 16u);
    EXPECT_EQ(imported.poster->height, 32u);
}

TEST(MediaImport, RefusesWithOneSentence) {
    const test::ScratchFolder folder;
    const auto copy = [&](const std::string& made, const std::string& name) {
        std::filesystem::copy_file(test::media_file(made), folder / name);
        return folder / name;
    };
    const std::string playlist =
        "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\nfile:" + test::media_file("numbered.mp4").string() +
        "\n#EXT-X-ENDLIST\n";
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {folder.write("clip", "x"), "Media file has no supported extension."},
        {folder.write(".mp4", "x"), "Media file has no supported extension."},
        {folder.write("song.opus", "x"), "Unsupported media extension '.opus'."},
        {folder.write("empty.mp4", ""), "media payload must not be empty"},
        {copy("silent.mp4", "sound only.mp4"), "Media contains no supported video stream."},
        {folder.write("playlist.mp4", playlist), "Codec support is unavailable: media tool "},
        {folder.write("broken.gif", "GIF89a"), "Could not decode GIF metadata: "},
        {folder / "missing.mp4", "No such file or directory"},
    };
    for (const auto& [path, error] : cases) {
        const auto imported = import_media_file(path);
        ASSERT_FALSE(imported) << path;
        EXPECT_THAT(imported.error(), HasSubstr(error)) << path;
    }
}

TEST(MediaImport, NamesMediaAndReadsExtensionsInAnyCase) {
    const test::ScratchFolder folder;
    std::filesystem::copy_file(test::media_file("clip.gif"), folder / "   .GIF");
    const auto imported = import_media_file(folder / "   .GIF").value();
    EXPECT_EQ(imported.asset.metadata.name, "Media");
    EXPECT_EQ(imported.asset.metadata.container, "gif");
}

TEST(MediaImport, RefusesAFileOverTheLimit) {
    const test::ScratchFolder folder;
    const auto path = folder / "large.mp4";
    for (const auto& [size, accepted] : {std::pair{std::uintmax_t{134217728}, true}, {134217729, false}}) {
        if (!std::filesystem::exists(path)) folder.write("large.mp4", "");
        std::filesystem::resize_file(path, size);
        const auto imported = import_media_file(path);
        ASSERT_FALSE(imported);
        if (accepted) {
            EXPECT_THAT(imported.error(), testing::Not(HasSubstr("too large")));
        } else {
            EXPECT_EQ(imported.error(), "Media is too large (134217729 bytes; maximum is 134217728 bytes).");
        }
    }
}

} // namespace
} // namespace corvane::media
