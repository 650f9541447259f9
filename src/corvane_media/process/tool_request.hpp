#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/cancel_flag.hpp"
#include "corvane_base/result.hpp"
#include "corvane_media/media_error.hpp"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvane::media {

/// One run of an outside program. The arguments go to it as they are, never through a shell.
struct ToolRequest {
    std::filesystem::path program;
    std::vector<std::string> args;
    std::chrono::nanoseconds timeout = std::chrono::seconds(30);
    /// Both streams together while a run to completion runs; standard error alone for a streaming process.
    std::uint64_t max_output_bytes = 0;
};

struct ProcessOutput {
    Bytes stdout_bytes;
    Bytes stderr_bytes;
    /// None when a signal ended the program.
    std::optional<std::int32_t> status;
};

/// The program's path as messages show it.
std::string program_text(const std::filesystem::path& program);

/// The output of a program that ended with status 0; otherwise `Failed` with its trimmed standard error.
Result<ProcessOutput, MediaError> tool_output_or_error(std::string_view tool, ProcessOutput output);

} // namespace corvane::media
