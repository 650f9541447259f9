#include "corvane_base/file_creation_mask.hpp"

#include "corvane_base/file.hpp"

#include <charconv>
#include <optional>
#include <string_view>
#include <sys/stat.h>

namespace corvane {
namespace {

constexpr mode_t permission_bits = 0777;
constexpr std::uint64_t max_status_bytes = 64 << 10;

/// The "Umask:" line of the process's status, in octal, which Linux shows from 4.7 on.
std::optional<mode_t> shown_mask() {
    const auto status = read_file("/proc/self/status", max_status_bytes);
    if (!status) return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(status->data()), status->size());
    constexpr std::string_view key = "\nUmask:";
    const std::size_t line = text.find(key);
    if (line == std::string_view::npos) return std::nullopt;
    const std::size_t digits = text.find_first_not_of(" \t", line + key.size());
    if (digits == std::string_view::npos) return std::nullopt;
    unsigned mask = 0;
    const auto [stop, error] = std::from_chars(text.data() + digits, text.data() + text.size(), mask, 8);
    if (error != std::errc{} || mask > permission_bits) return std::nullopt;
    return static_cast<mode_t>(mask);
}

/// Where the status does not show it, the mask can only be read by setting it and back. That is done here alone,
/// while the program's statics are made, before main and so before any thread of its own runs.
mode_t mask_at_start() {
    if (const auto shown = shown_mask()) return *shown;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

const mode_t starting_mask = mask_at_start();

} // namespace

mode_t file_creation_mask() { return shown_mask().value_or(starting_mask); }

} // namespace corvane
