#include "corvane_document/format/document_file.hpp"

#include "corvane_document/format/record_forms.hpp"
#include "corvane_document/format/schema_version.hpp"
#include "corvane_json/codec/codec.hpp"
#include "corvane_json/codec/record.hpp"
#include "corvane_json/parser.hpp"

#include <fmt/format.h>

namespace corvane::document {
namespace {

using Kind = DocumentLoadError::Kind;

// clang-format off
constexpr auto file_record = json::record<DocumentFile>("DocumentFile",
    json::required<&DocumentFile::version>("version"),
    json::required<&DocumentFile::scene>("scene"));
// clang-format on

DocumentLoadError invalid_json(json::Error error) { return {.kind = Kind::InvalidJson, .json = std::move(error)}; }

} // namespace

static const json::Form<DocumentFile>& json_form(json::Of<DocumentFile>) { return file_record; }

std::string describe(const DocumentLoadError& error) {
    switch (error.kind) {
    case Kind::InvalidJson: return fmt::format("invalid document JSON: {}", describe(error.json));
    case Kind::MissingVersion: return "document is missing its schema version";
    case Kind::InvalidVersion: return "document schema version must be an unsigned 32-bit integer";
    case Kind::UnsupportedVersion:
        return fmt::format("document schema version {} is newer than supported version {}", error.version,
                           current_document_version);
    case Kind::MigrationUnavailable:
        return fmt::format("no document migration is available from version {} to {}", error.version,
                           current_document_version);
    }
    broken_invariant("every load error has a message");
}

Result<DocumentFile, DocumentLoadError> decode_document_file(std::string_view text) {
    const auto tree = json::parse(text, json::DeepValues::Refused, json::LargeArrays::Deferred);
    if (!tree) return fail(invalid_json(tree.error()));
    return decode_document_file(tree->root());
}

Result<DocumentFile, DocumentLoadError> decode_document_file(json::Value root) {
    const auto version = schema_version_of(root);
    if (!version) {
        return fail(
            DocumentLoadError{version.error() == VersionFault::Missing ? Kind::MissingVersion : Kind::InvalidVersion});
    }
    if (*version != current_document_version) {
        const Kind kind = *version > current_document_version ? Kind::UnsupportedVersion : Kind::MigrationUnavailable;
        return fail(DocumentLoadError{.kind = kind, .version = *version});
    }
    return map_error(json::decode<DocumentFile>(root), invalid_json);
}

Result<std::string, json::Error> write_document_file_json(const DocumentFile& file) { return json::encode(file); }

void write_document_members(json::Writer& writer, const Scene& scene) {
    const DocumentFile file{.scene = scene};
    file_record.table().write_members(writer, &file);
}

void write_scene_json(json::Writer& writer, const Scene& scene) { json::write(writer, scene); }

} // namespace corvane::document
