#pragma once

#include "corvane_base/temporary_file.hpp"
#include "corvane_media/media_error.hpp"

#include <string>
#include <string_view>

namespace corvane::media {

/// The file-name token of an extension: at most 12 of its ASCII letters and digits, or "media" when none.
std::string media_temp_token(std::string_view text);

/// Media bytes written to a file of the system's temporary folder for a tool to read, removed with the owner.
/// The name is "corvane-media-", six random characters, "." and the token of `extension`, so that neither the
/// document nor the file chooses where it goes.
Result<TemporaryFile, MediaError> stage_media_input(ByteSpan bytes, std::string_view extension);

} // namespace corvane::media
