#pragma once

#include <cstdio>
#include <string>

namespace corvane::test {

struct CommandOutput {
    bool succeeded = false;
    std::string text;
};

/// Runs an outside tool through the shell and collects its standard output.
inline CommandOutput run_command(const std::string& command) {
    CommandOutput output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[65536];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) output.text.append(buffer, count);
    output.succeeded = pclose(pipe) == 0;
    return output;
}

} // namespace corvane::test
