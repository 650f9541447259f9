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

std::string file_text(const std::filesystem::path& path) {
    const Bytes bytes = read_file(path, UINT32_MAX).value();
    return std::string(text_of(bytes));
}

TEST(MediaImport, RefusesWithOneSentenceThatNamesTheFile) {
    const test::ScratchFolder folder;
    const auto copy = [&](const std::string& made, const std::string& name) {
        std::filesystem::copy_file(test::media_file(made), folder / name);
        return folder / name;
    };
    const std::string playlist =
        "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\nfile:" + test::media_file("numbered.mp4").string() +
        "\n#EXT-X-ENDLIST\n";
    const std::string video = file_text(test::media_file(
        "header first.mp4", "-i '" + test::media_file("numbered.mp4").string() + "' -c copy -movflags faststart"));
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {folder.write("clip", "x"), "'clip' has no file extension that says what kind of media it is"},
        {folder.write(".mp4", "x"), "'.mp4' has no file extension that says what kind of media it is"},
        {folder.write("song.opus", "x"), "'song.opus' cannot be imported: '.opus' is not a supported media extension."},
        {folder.write("empty.mp4", ""), "'empty.mp4' is empty."},
        {copy("silent.mp4", "sound only.mp4"),
         "'sound only.mp4' holds sound but no pictures, and a .mp4 file is imported as video."},
        {copy("tone.wav", "tone.mp4"), "'tone.mp4' holds sound but no pictures"},
        {copy("numbered.mp4", "pictures.mp3"),
         "'pictures.mp3' holds pictures but no sound, and a .mp3 file is imported as sound."},
        // Cut inside the header, where the length is already stated and the streams are not yet described.
        {folder.write("cut early.mp4", video.substr(0, video.find("trak") + 8)),
         "'cut early.mp4' is damaged or is not a media file that can be read"},
        {folder.write("cut in track.mp4", video.substr(0, video.find("mdia") + 8)),
         "'cut in track.mp4' is damaged or is not a media file that can be read"},
        {folder.write("playlist.mp4", playlist), "'playlist.mp4' is damaged or is not a media file that can be read"},
        {folder.write("broken.gif", "GIF89a"), "'broken.gif' is damaged or is not a media file that can be read ("},
        {folder / "missing.mp4", "'missing.mp4' could not be read: No such file or directory."},
    };
    for (const auto& [path, error] : cases) {
        const auto imported = import_media_file(path);
        ASSERT_FALSE(imported) << path;
        EXPECT_THAT(imported.error(), testing::StartsWith(error)) << path;
    }
}

// A picture as large as the decoded limit allows is read; more than it holds, in any direction, is too large.
TEST(MediaImport, ReadsAGifUpToItsDecodedLimitAndRefusesMoreAsTooLarge) {
    const auto large =
        import_media_file(test::media_file("large.gif", "-f lavfi -i color=c=red:s=4000x4000 -frames:v 1"));
    ASSERT_TRUE(large) << large.error();
    EXPECT_EQ(large->asset.metadata.dimensions, (document::PixelDimensions{4000, 4000}));
    EXPECT_EQ(large->poster->width, 4000u);
    const test::ScratchFolder folder;
    // The encoder writes no side above 16384; the logical screen's width is the first field after the signature.
    std::string wide = file_text(test::media_file("wide.gif", "-f lavfi -i color=c=red:s=16384x2 -frames:v 1"));
    wide.replace(6, 2, "\x01\x40");
    const std::pair<std::filesystem::path, std::string> refused[] = {
        {test::media_file("many.gif", "-f lavfi -i color=c=red:s=4000x4000:r=10 -frames:v 5"),
         "'many.gif' is too large: its frames together would take more than 268435456 bytes of memory."},
        {folder.write("wider.gif", wide),
         "'wider.gif' is too large: its pictures may be at most 16384 pixels wide and tall."},
    };
    for (const auto& [path, error] : refused) {
        const auto imported = import_media_file(path);
        ASSERT_FALSE(imported) << path;
        EXPECT_EQ(imported.error(), error);
    }
}

/// `made` with the four bytes after the first `box` after `after` set to `value`, `skip` bytes into it.
std::string patched(std::string bytes, std::string_view after, std::string_view box, std::size_t skip,
                    std::string_view value) {
    const auto found = bytes.find(box, bytes.find(after));
    EXPECT_NE(found, std::string::npos) << box;
    bytes.replace(found + skip, value.size(), value);
    return bytes;
}

TEST(MediaImport, NamesTheUsersFileAndWhetherItOrItsCodecOrTheToolIsWhatIsMissing) {
    const test::ScratchFolder folder;
    const std::string video = file_text(test::media_file("numbered.mp4"));
    const std::string animation = file_text(test::media_file("clip.gif"));
    std::string noise(20000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {folder.write("cut.mp4", video.substr(0, video.size() / 2)),
         "'cut.mp4' is damaged or is not a media file that can be read ("},
        {folder.write("noise.mp4", noise), "'noise.mp4' is damaged or is not a media file that can be read ("},
        {folder.write("cut.gif", animation.substr(0, animation.size() / 2)),
         "'cut.gif' is damaged or is not a media file that can be read ("},
        {folder.write("strange.mp4", patched(video, "stsd", "avc1", 0, "zzzz")),
         "Codec support is unavailable: 'strange.mp4' uses a codec that the installed media tools cannot decode ("},
    };
    for (const auto& [path, error] : cases) {
        const auto imported = import_media_file(path);
        ASSERT_FALSE(imported) << path;
        EXPECT_THAT(imported.error(), testing::StartsWith(error));
        EXPECT_THAT(imported.error(), testing::Not(HasSubstr("corvane-media-")));
        EXPECT_THAT(imported.error(), testing::Not(HasSubstr(" @ 0x")));
    }

    setenv("LUMENFOLD_FFPROBE", "/no/such/ffprobe", 1);
    const auto without_tool = import_media_file(test::media_file("numbered.mp4"));
    unsetenv("LUMENFOLD_FFPROBE");
    ASSERT_FALSE(without_tool);
    EXPECT_THAT(without_tool.error(),
                testing::StartsWith("Media tools are unavailable: /no/such/ffprobe could not be found, so "
                                    "'numbered.mp4' could not be read."));
}

TEST(MediaImport, TakesTheLengthThatTheStreamsHoldOverAnAbsurdClaim) {
    const test::ScratchFolder folder;
    // The movie header's length at its largest, 4294967 s at a time scale of 1000, over 3 s of pictures.
    const std::string video = file_text(test::media_file("numbered.mp4"));
    const auto claimed = folder.write("claimed.mp4", patched(video, "moov", "mvhd", 20, "\xff\xff\xff\xff"));
    // The first sixth of a minute of sound, whose header still counts the whole minute.
    const std::string sound = file_text(test::media_file(
        "minute.mp3", "-f lavfi -i sine=frequency=440:duration=60 -ac 1 -ar 8000 -c:a libmp3lame -b:a 8k"));
    const auto cut = folder.write("cut.mp3", sound.substr(0, sound.size() / 6));
    // A recording still being written states no length at all.
    const auto live = test::media_file("live.webm", "-f lavfi -i testsrc=s=32x16:r=10:d=3 -c:v libvpx -live 1");
    const std::tuple<std::filesystem::path, double, double> cases[] = {
        {claimed, 2.9, 3.1},
        {cut, 8, 12},
        {live, 2.8, 3.1},
        {test::media_file("numbered.mp4"), 2.9, 3.1},
        {test::media_file("minute.mp3"), 59.9, 60.2},
    };
    for (const auto& [path, shortest, longest] : cases) {
        const auto imported = import_media_file(path);
        ASSERT_TRUE(imported) << path << ": " << imported.error();
        EXPECT_GE(imported->asset.metadata.duration_seconds, shortest) << path;
        EXPECT_LE(imported->asset.metadata.duration_seconds, longest) << path;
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
            EXPECT_EQ(imported.error(), "'large.mp4' is too large (134217729 bytes; the maximum is 134217728 bytes).");
        }
    }
}

} // namespace
} // namespace corvane::media
