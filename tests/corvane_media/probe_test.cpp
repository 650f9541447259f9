#include "corvane_media/ffmpeg/probe.hpp"
#include "media_files.hpp"

#include <gmock/gmock.h>

namespace corvane::media {
namespace {

using testing::HasSubstr;

std::string probe_text(std::string_view streams, std::string_view duration = "\"3.000000\"") {
    return "{\"streams\": [" + std::string(streams) + "], \"format\": {\"duration\": " + std::string(duration) + "}}";
}

TEST(Probe, ReadsTheToolsAnswerAndRefusesWhatItCannotUse) {
    const std::pair<std::string, std::string> refused[] = {
        {probe_text("", "\"3 s\""), "invalid media output: probe duration is not numeric"},
        {probe_text("", "\"0.000000\""), "invalid media output: probe duration must be finite and positive"},
        {probe_text("", "\"inf\""), "invalid media output: probe duration must be finite and positive"},
        {probe_text(R"({"index": 0, "codec_type": "audio", "codec_name": "aac", "sample_rate": "44.1"})"),
         "invalid media output: sample rate is not numeric"},
        {probe_text(R"({"index": 0, "codec_type": "audio", "codec_name": "aac", "sample_rate": "44100Hz"})"),
         "invalid media output: sample rate is not numeric"},
        {"{\"streams\": []}", "invalid media metadata: missing field `format`"},
        {probe_text(R"({"index": 0, "index": 1, "codec_type": "video"})"), "invalid media metadata: duplicate field"},
        {probe_text(R"({"index": "0", "codec_type": "video"})"), "invalid media metadata: invalid type"},
        {probe_text("") + " x", "invalid media metadata: "},
    };
    for (const auto& [text, error] : refused) {
        const auto probe = read_probe_output(text);
        ASSERT_FALSE(probe) << text;
        EXPECT_THAT(display_media_error(probe.error()), HasSubstr(error)) << text;
    }
}

TEST(Probe, KeepsStreamsInOrderWithATurnedPictureAndANamelessDataStream) {
    const auto probe = read_probe_output(probe_text(R"(
        {"index": 0, "codec_type": "data"},
        {"index": 1, "codec_type": "Video", "codec_name": "h264", "width": 8, "height": 4},
        {"index": 2, "codec_type": "video", "codec_name": "h264", "width": 1920, "height": 1080,
         "side_data_list": [{"side_data_type": "Display Matrix", "rotation": -90}]},
        {"index": 3, "codec_type": "audio", "codec_name": "aac", "sample_rate": "+44100", "channels": 2})"));
    ASSERT_TRUE(probe) << display_media_error(probe.error());
    EXPECT_EQ(probe->duration_seconds, 3.0);
    ASSERT_EQ(probe->streams.size(), 4u);
    EXPECT_EQ(probe->streams[0].codec_name, "");
    const MediaStream* video = first_video_stream(probe->streams);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->index, 2u);
    EXPECT_EQ(video->width, 1080u);
    EXPECT_EQ(video->height, 1920u);
    const MediaStream* audio = first_audio_stream(probe->streams);
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->sample_rate_hz, 44100u);
    EXPECT_EQ(audio->channels, 2);
    EXPECT_TRUE(read_probe_output(probe_text("")).value().streams.empty());
    // A file that does not state its length, as a recording still being written leaves it, makes no claim.
    EXPECT_EQ(read_probe_output(probe_text("", "\"N/A\"")).value().duration_seconds, std::nullopt);
    EXPECT_EQ(read_probe_output("{\"format\": {}}").value().duration_seconds, std::nullopt);
}

TEST(Probe, ProbesRealMediaAndRefusesAPlaylistDisguisedAsVideo) {
    const MediaToolsConfig config = media_tools_config();
    const SharedBytes clip = test::media_bytes("clip.mov");
    const auto probe = probe_media(1 << 30, {clip.span(), "mov"}, config, CancelFlag()).value();
    EXPECT_NEAR(probe.duration_seconds.value_or(0), 1.0, 0.1);
    EXPECT_EQ(first_video_stream(probe.streams)->width, 32u);
    EXPECT_EQ(first_audio_stream(probe.streams)->codec_name, "aac");

    // A playlist that names a file beside it would make the tool read that file.
    const auto target = test::media_file("numbered.mp4");
    const std::string playlist =
        "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\nfile:" + target.string() + "\n#EXT-X-ENDLIST\n";
    const auto refused = probe_media(1 << 30, {bytes_of(playlist), "mp4"}, config, CancelFlag());
    ASSERT_FALSE(refused);
    EXPECT_THAT(display_media_error(refused.error()), HasSubstr("not on whitelist"));

    const auto too_large = probe_media(4, {clip.span(), "mov"}, config, CancelFlag());
    EXPECT_EQ(display_media_error(too_large.error()), "media external decoder input exceeds limit 4");
}

TEST(MediaTools, TakesTheEnvironmentFirstThenTheProgramsFolders) {
    setenv("LUMENFOLD_FFMPEG", "/no/such/lumenfold", 1);
    setenv("CORVANE_FFMPEG", "/no/such/corvane", 1);
    EXPECT_EQ(locate_media_tool("ffmpeg"), "/no/such/lumenfold");
    setenv("LUMENFOLD_FFMPEG", "", 1);
    EXPECT_EQ(locate_media_tool("ffmpeg"), "");
    unsetenv("LUMENFOLD_FFMPEG");
    EXPECT_EQ(locate_media_tool("ffmpeg"), "/no/such/corvane");
    unsetenv("CORVANE_FFMPEG");

    const test::ScratchFolder install;
    const auto program = install / "bin";
    std::filesystem::create_directories(program / "ffmpeg"); // a folder is no program
    EXPECT_EQ(locate_media_tool_beside("ffmpeg", program), "ffmpeg");
    install.write("lib/lumenfold/ffmpeg", "");
    EXPECT_EQ(locate_media_tool_beside("ffmpeg", program), install / "lib/lumenfold/ffmpeg");
    install.write("bin/tools/ffmpeg", "");
    EXPECT_EQ(locate_media_tool_beside("ffmpeg", program), program / "tools/ffmpeg");
    EXPECT_EQ(locate_media_tool_beside("ffprobe", program), "ffprobe");
}

TEST(MediaError, WritesEachKindAsUsersReadIt) {
    using namespace media_errors;
    const std::pair<MediaError, std::string_view> cases[] = {
        {Cancelled{}, "media operation was cancelled"},
        {ToolUnavailable{"ff\xef\xbf\xbd"}, "media tool is unavailable: ff\xef\xbf\xbd"},
        {Failed{"ffprobe", "bad", 1}, "media tool ffprobe failed with status Some(1): bad"},
        {LimitExceeded{"process output", 2097152}, "media process output exceeds limit 2097152"},
        {InvalidRequest{"visual dimensions are missing"}, "invalid media request: visual dimensions are missing"},
        {Unsupported{"audio assets have no visual frame"}, "unsupported media: audio assets have no visual frame"},
        {DecodeFailed{"oops"}, "media decode failed: oops"},
        {InvalidMetadata{"missing field `format`"}, "invalid media metadata: missing field `format`"},
        {Io{std::make_error_code(std::errc::no_space_on_device)}, "media I/O failed: No space left on device"},
    };
    for (const auto& [error, text] : cases) EXPECT_EQ(display_media_error(error), text);
    EXPECT_EQ(program_text("ff\xff"), "ff\xef\xbf\xbd");
}

} // namespace
} // namespace corvane::media
