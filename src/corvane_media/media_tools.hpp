#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::media {

/// Where the two outside programs are and the limits that every run of them keeps.
struct MediaToolsConfig {
    std::filesystem::path ffmpeg;
    std::filesystem::path ffprobe;
    std::chrono::nanoseconds tool_timeout = std::chrono::seconds(30);
    std::uint64_t max_tool_output = std::uint64_t{256} << 20;
    std::uint64_t max_decoder_input = std::uint64_t{512} << 20;
};

MediaToolsConfig media_tools_config();

/// `LUMENFOLD_<NAME>` or `CORVANE_<NAME>` when set, else a file of that name beside the program or in the
/// folders an install puts it in, else the bare name for the search path. Never fails.
std::filesystem::path locate_media_tool(std::string_view name);
/// The same search from a given program folder, without the environment.
std::filesystem::path locate_media_tool_beside(std::string_view name, const std::filesystem::path& program_folder);

/// The arguments to put before every media input: only local files, and only the containers that import accepts.
/// Without them the tools would follow a playlist or a concatenation list inside the bytes to other files.
std::vector<std::string> media_input_restrictions();

} // namespace corvane::media
