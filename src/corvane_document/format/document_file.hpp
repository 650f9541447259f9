#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/scene/scene.hpp"
#include "corvane_json/value.hpp"
#include "corvane_json/writer.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::document {

inline constexpr std::uint32_t current_document_version = 1;

struct DocumentFile {
    std::uint32_t version = current_document_version;
    Scene scene;
    bool operator==(const DocumentFile&) const = default;
};

struct DocumentLoadError {
    enum class Kind : std::uint8_t {
        InvalidJson,
        MissingVersion,
        InvalidVersion,
        UnsupportedVersion,
        MigrationUnavailable
    };

    Kind kind = Kind::InvalidJson;
    json::Error json;          ///< For `InvalidJson`. Only a syntax error has a position.
    std::uint32_t version = 0; ///< The version found, for the last two kinds.
    bool operator==(const DocumentLoadError&) const = default;
};
std::string describe(const DocumentLoadError& error);

/// The document, once it has passed every check of the model. The caller bounds the size of the text.
Result<DocumentFile, DocumentLoadError> decode_document_file(std::string_view text);
/// The same from a parsed text, for a caller that reads further members of it.
Result<DocumentFile, DocumentLoadError> decode_document_file(json::Value root);

/// Compact JSON. Fails only for a number that is not finite, with which the file could not be opened again.
Result<std::string, json::Error> write_document_file_json(const DocumentFile& file);
/// Writes `version` and `scene` into an open object, for a file that has further members.
void write_document_members(json::Writer& writer, const Scene& scene);
/// Writes the scene as one value, in the writer's layout.
void write_scene_json(json::Writer& writer, const Scene& scene);

} // namespace corvane::document
