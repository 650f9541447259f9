#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace corvane::test {

/// The most memory the process has had resident since the last `forget_peak`, in bytes.
inline std::uint64_t resident_peak() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
    return 0;
}

/// Makes the peak the memory resident now, and gives it.
inline std::uint64_t forget_peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return resident_peak();
}

/// The address sanitizer keeps freed memory in quarantine and pads every block, so under it the resident peak says
/// nothing about what code holds.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool peak_tells_what_is_held = false;
#else
inline constexpr bool peak_tells_what_is_held = true;
#endif

} // namespace corvane::test
