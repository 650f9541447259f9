#pragma once

#include "corvane_base/embedded_files.hpp"

namespace corvane::showcase {

/// The document table that the build wrote, as its one file. Defined by the `corvane_showcase_documents` library.
EmbeddedFiles embedded_documents();

inline ByteSpan embedded_document_table() { return embedded_documents().front().bytes; }

} // namespace corvane::showcase
