#pragma once

#include "corvane_base/result.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

namespace corvane::media {

namespace media_errors {

struct Cancelled {
    bool operator==(const Cancelled&) const = default;
};
/// The program file does not exist.
struct ToolUnavailable {
    std::string program;
    bool operator==(const ToolUnavailable&) const = default;
};
struct TimedOut {
    std::string program;
    bool operator==(const TimedOut&) const = default;
};
/// A tool that ended other than with status 0; no status when a signal ended it.
struct Failed {
    std::string tool;
    std::string stderr_text;
    std::optional<std::int32_t> status;
    bool operator==(const Failed&) const = default;
};
struct LimitExceeded {
    std::string_view what;
    std::uint64_t limit = 0;
    bool operator==(const LimitExceeded&) const = default;
};
struct InvalidRequest {
    std::string_view text;
    bool operator==(const InvalidRequest&) const = default;
};
struct InvalidOutput {
    std::string_view text;
    bool operator==(const InvalidOutput&) const = default;
};
struct Unsupported {
    std::string_view text;
    bool operator==(const Unsupported&) const = default;
};
/// The decoder's own message.
struct DecodeFailed {
    std::string message;
    bool operator==(const DecodeFailed&) const = default;
};
/// The JSON reader's message, with line and column.
struct InvalidMetadata {
    std::string message;
    bool operator==(const InvalidMetadata&) const = default;
};
struct Io {
    std::error_code error;
    bool operator==(const Io&) const = default;
};

} // namespace media_errors

/// Why a media tool or decoder gave nothing. The order of the alternatives is their code.
using MediaError = std::variant<media_errors::Cancelled, media_errors::ToolUnavailable, media_errors::TimedOut,
                                media_errors::Failed, media_errors::LimitExceeded, media_errors::InvalidRequest,
                                media_errors::InvalidOutput, media_errors::Unsupported, media_errors::DecodeFailed,
                                media_errors::InvalidMetadata, media_errors::Io>;

/// The sentence that import alerts and export failures show.
std::string display_media_error(const MediaError& error);

} // namespace corvane::media
