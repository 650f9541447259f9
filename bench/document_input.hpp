#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/format/document_file.hpp"

#include <cstdint>
#include <string>

namespace corvane::bench {

/// The largest file a command reads.
inline constexpr std::uint64_t max_file_bytes = 512 * 1024 * 1024;

/// The document file at `path`, read and decoded, or the sentence that says why not.
Result<document::DocumentFile> read_document(const std::string& path);
/// The first project of the document file at `path`; a document without one fails.
Result<document::Project> read_first_project(const std::string& path);

} // namespace corvane::bench
