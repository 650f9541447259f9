#pragma once

#include "corvane_base/file.hpp"
#include "corvane_media/media_error.hpp"

namespace corvane::media {

/// A file without a name in the system's temporary folder, which a program writes its output to. Nothing is left
/// on disk whatever happens to either process.
IoResult<File> anonymous_output_file();

IoResult<std::uint64_t> size_of(const File& file);

/// All that the file holds, if no more than `limit` ("process output").
Result<Bytes, MediaError> read_output_file(const File& file, std::uint64_t limit);

} // namespace corvane::media
