#include "document_input.hpp"

#include "corvane_base/file.hpp"

#include <fmt/format.h>

namespace corvane::bench {

Result<document::DocumentFile> read_document(const std::string& path) {
    const auto bytes = read_file(path, max_file_bytes);
    if (!bytes) return fail(fmt::format("cannot read '{}': {}", path, bytes.error().cause.message()));
    auto file = document::decode_document_file(text_of(*bytes));
    if (!file) return fail(describe(file.error()));
    return std::move(*file);
}

Result<document::Project> read_first_project(const std::string& path) {
    const document::DocumentFile file = CORVANE_TRY(read_document(path));
    if (file.scene.projects.empty()) return fail(std::string("the document has no project"));
    return file.scene.projects.entry_at(0).second;
}

} // namespace corvane::bench
