#pragma once

#include "corvane_media/media_error.hpp"

#include <string>
#include <string_view>

namespace corvane::media {

/// What a refusal of the tools says about the user's file.
enum class MediaFailureKind : std::uint8_t {
    Unreadable, ///< The file is damaged or is not media the tools can read; also every internal check of their answer.
    CodecMissing, ///< The file is readable but the installed tools have no decoder for its codec.
    TooLarge,     ///< The file is readable but its pictures, frames or bytes pass what can be held.
    ToolMissing,  ///< A tool could not be found.
    TimedOut,
    Cancelled,
    Io, ///< The system refused to stage the file for the tools.
};

MediaFailureKind classify_media_failure(const MediaError& error);

/// One sentence for the user about `file_name` (the user's own file, never the copy the tools read), with the
/// tool's own words at most as a detail in brackets.
std::string describe_media_failure(const MediaError& error, std::string_view file_name);

/// The sentence for a file that is damaged or not media at all, with an optional detail of what was found.
std::string describe_damaged_media(std::string_view file_name, std::string_view detail = {});

/// A short detail from a tool's error output: the first distinct lines without the tools' context tags, with the
/// staged copy's path replaced by `file_name`. Empty when the tool said nothing.
std::string tool_detail(std::string_view stderr_text, std::string_view file_name);

} // namespace corvane::media
