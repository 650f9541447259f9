#pragma once

#include "corvane_base/file.hpp"
#include "support/scratch_folder.hpp"
#include "support/shell_command.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

// Small media files that ffmpeg makes while the tests run, each made once.

namespace corvane::test {

/// 32 x 16 pictures at 10 a second for 3 s, frame n grey at luma 16 + 7n, so that a picture tells its number.
inline constexpr const char* numbered_source =
    "-f lavfi -i \"color=c=black:s=32x16:r=10:d=3,geq=lum='16+N*7':cb=128:cr=128\"";

inline const std::map<std::string, std::string>& media_recipes() {
    static const std::map<std::string, std::string> recipes = {
        {"numbered.mp4", std::string(numbered_source) + " -c:v libx264 -pix_fmt yuv420p"},
        {"clip.mov", "-f lavfi -i testsrc=s=32x16:r=10:d=1 -f lavfi -i sine=frequency=440:duration=1 -c:v libx264 "
                     "-pix_fmt yuv420p -c:a aac -shortest"},
        {"clip.webm", "-f lavfi -i testsrc=s=32x16:r=10:d=1 -c:v libvpx -b:v 100k"},
        {"clip.gif", "-f lavfi -i testsrc=s=32x16:r=10:d=0.3"},
        {"tone.wav", "-f lavfi -i sine=frequency=440:duration=1"},
        {"tone.mp3", "-f lavfi -i sine=frequency=440:duration=1 -c:a libmp3lame"},
        {"silent.mp4", "-f lavfi -i sine=frequency=440:duration=1 -c:a aac"},
    };
    return recipes;
}

/// The path of a made file, or of a file made from `recipe` when the name is new.
inline std::filesystem::path media_file(const std::string& name, std::string recipe = {}) {
    static ScratchFolder folder;
    const std::filesystem::path path = folder / name;
    if (std::filesystem::exists(path)) return path;
    if (recipe.empty()) recipe = media_recipes().at(name);
    const auto made = run_command("ffmpeg -v error -y " + recipe + " '" + path.string() + "' 2>&1");
    EXPECT_TRUE(made.succeeded) << name << ": " << made.text;
    return path;
}

inline SharedBytes media_bytes(const std::string& name) {
    return SharedBytes(read_file(media_file(name), UINT32_MAX).value());
}

/// The number of a picture of `numbered.mp4`, from its grey.
inline int frame_number(const Bytes& rgba) {
    const double grey = rgba.at(0);
    return static_cast<int>(std::lround(grey * 219.0 / 255.0 / 7.0));
}

} // namespace corvane::test
