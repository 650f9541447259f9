#include "corvane_base/temporary_file.hpp"
#include "corvane_media/media_failure.hpp"

#include <gmock/gmock.h>

namespace corvane::media {
namespace {

using namespace media_errors;

TEST(MediaFailure, SaysWhatIsWrongWithTheUsersFileAndNotWithOurChecks) {
    const std::string staged = (system_temporary_folder() / "corvane-media-a1B2c3.mp4").string();
    const std::pair<MediaError, std::string> cases[] = {
        // Our own checks of what the tools gave: the file is what is wrong, whatever the check was.
        {InvalidOutput{"decoded frame has an unexpected byte length"},
         "'clip.mp4' is damaged or is not a media file that can be read."},
        {LimitExceeded{"process output", 372736}, "'clip.mp4' is damaged or is not a media file that can be read."},
        {InvalidMetadata{"missing field `duration` at line 10 column 5"},
         "'clip.mp4' is damaged or is not a media file that can be read."},
        // The tool's words stay as a detail, about the user's file and not the copy the tool read.
        {Failed{"ffprobe",
                "[mov,mp4,m4a,3gp,3g2,mj2 @ 0x557e75057c80] moov atom not found\n" + staged +
                    ": Invalid data found when processing input.",
                1},
         "'clip.mp4' is damaged or is not a media file that can be read (moov atom not found; clip.mp4: Invalid data "
         "found when processing input)."},
        {Failed{"ffmpeg", "Decoder (codec none) not found for input stream #0:0\n    Last message repeated 14 times",
                1},
         "Codec support is unavailable: 'clip.mp4' uses a codec that the installed media tools cannot decode "
         "(Decoder (codec none) not found for input stream #0:0)."},
        {ToolUnavailable{"/opt/ff/ffprobe"}, "Media tools are unavailable: /opt/ff/ffprobe could not be found, so "
                                             "'clip.mp4' could not be read. Install FFmpeg, or set LUMENFOLD_FFPROBE "
                                             "to the program's path."},
        {LimitExceeded{"decoded GIF", 268435456},
         "'clip.mp4' is too large: its frames together would take more than 268435456 bytes of memory."},
        {TimedOut{"ffmpeg"}, "'clip.mp4' could not be read: ffmpeg took too long, so the file may be damaged."},
        {Io{std::make_error_code(std::errc::no_space_on_device)},
         "'clip.mp4' could not be handed to the media tools: No space left on device."},
    };
    for (const auto& [error, text] : cases) EXPECT_EQ(describe_media_failure(error, "clip.mp4"), text);
}

// The setting to mend is that of the tool that was run, whatever path it gave.
TEST(MediaFailure, AdvisesTheSettingOfTheToolThatIsMissing) {
    const std::pair<std::string, std::string> cases[] = {
        {"/nonexistent/ffprobe-6", "/nonexistent/ffprobe-6 could not be found, so 'clip.mp4' could not be read. "
                                   "Install FFmpeg, or set LUMENFOLD_FFPROBE to the program's path."},
        {"/opt/probe", "/opt/probe could not be found, so 'clip.mp4' could not be read. Install FFmpeg, or set "
                       "LUMENFOLD_FFPROBE to the program's path."},
        {"", "ffprobe was given an empty path, so 'clip.mp4' could not be read. Install FFmpeg, or set "
             "LUMENFOLD_FFPROBE to the program's path."},
    };
    for (const auto& [setting, text] : cases) {
        setenv("LUMENFOLD_FFPROBE", setting.c_str(), 1);
        const std::string described = describe_media_failure(ToolUnavailable{setting}, "clip.mp4");
        unsetenv("LUMENFOLD_FFPROBE");
        EXPECT_EQ(described, "Media tools are unavailable: " + text) << setting;
    }
    EXPECT_THAT(describe_media_failure(ToolUnavailable{"/elsewhere/tool"}, "clip.mp4"),
                testing::HasSubstr("set LUMENFOLD_FFMPEG and LUMENFOLD_FFPROBE to the programs' paths."))
        << "a path that is neither tool's names both";
}

TEST(MediaFailure, KeepsTheDetailShort) {
    std::string flood;
    for (int line = 0; line < 500; ++line) flood += "[h264 @ 0x5628a61bcd00] Invalid NAL unit size (0 > 711).\n";
    EXPECT_EQ(tool_detail(flood, "clip.mp4"), "Invalid NAL unit size (0 > 711)");
    EXPECT_LE(tool_detail(std::string(5000, 'x'), "clip.mp4").size(), 210u);
    EXPECT_EQ(tool_detail(" \n\n", "clip.mp4"), "");
}

} // namespace
} // namespace corvane::media
