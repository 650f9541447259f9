#include "corvane_media/media_tools.hpp"

#include "corvane_base/environment.hpp"

#include <cstdlib>

namespace corvane::media {
namespace fs = std::filesystem;
namespace {

// The program folder, then the folders of a tools folder, a bundle's resources and a Unix install.
constexpr std::string_view candidate_folders[] = {
    ".",
    "tools",
    "resources",
    "resources/bin",
    "../Resources",
    "../Resources/bin",
    "../lib/lumenfold",
    "../libexec/lumenfold",
};

// The demuxers of the importable extensions: mp4, mov and m4a; webm; mp3; wav; aac; ogg; flac.
constexpr std::string_view importable_demuxers = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,mp3,wav,aac,ogg,flac";

std::optional<fs::path> program_folder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error || !program.has_parent_path()) return std::nullopt;
    return program.parent_path();
}

} // namespace

fs::path locate_media_tool_beside(std::string_view name, const fs::path& folder) {
    for (const std::string_view candidate : candidate_folders) {
        fs::path path = (folder / candidate / name).lexically_normal();
        std::error_code error;
        if (fs::is_regular_file(path, error)) return path;
    }
    return fs::path(name);
}

fs::path locate_media_tool(std::string_view name) {
    // A variable that is set but empty names the empty path.
    if (auto path = env_var_with_prefixes(name)) return fs::path(*path);
    if (const auto folder = program_folder()) return locate_media_tool_beside(name, *folder);
    return fs::path(name);
}

MediaToolsConfig media_tools_config() { return {locate_media_tool("ffmpeg"), locate_media_tool("ffprobe")}; }

std::vector<std::string> media_input_restrictions() {
    return {"-protocol_whitelist", "file", "-format_whitelist", std::string(importable_demuxers)};
}

} // namespace corvane::media
