#include "corvane_media/media_error.hpp"

#include "corvane_base/overloaded.hpp"

#include <fmt/format.h>

namespace corvane::media {

std::string display_media_error(const MediaError& error) {
    using namespace media_errors;
    return match(
        error, [](const Cancelled&) { return std::string("media operation was cancelled"); },
        [](const ToolUnavailable& e) { return "media tool is unavailable: " + e.program; },
        [](const TimedOut& e) { return "media tool timed out: " + e.program; },
        [](const Failed& e) {
            const std::string status = e.status ? fmt::format("Some({})", *e.status) : "None";
            return fmt::format("media tool {} failed with status {}: {}", e.tool, status, e.stderr_text);
        },
        [](const LimitExceeded& e) { return fmt::format("media {} exceeds limit {}", e.what, e.limit); },
        [](const InvalidRequest& e) { return fmt::format("invalid media request: {}", e.text); },
        [](const InvalidOutput& e) { return fmt::format("invalid media output: {}", e.text); },
        [](const Unsupported& e) { return fmt::format("unsupported media: {}", e.text); },
        [](const DecodeFailed& e) { return "media decode failed: " + e.message; },
        [](const InvalidMetadata& e) { return "invalid media metadata: " + e.message; },
        [](const Io& e) { return "media I/O failed: " + e.error.message(); });
}

} // namespace corvane::media
