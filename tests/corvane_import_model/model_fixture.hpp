#pragma once

#include "corvane_base/base64.hpp"
#include "corvane_import_model/model_import.hpp"

#include <fmt/format.h>

#include <cstring>
#include <string>
#include <vector>

namespace corvane::import_model::test {

/// A little-endian buffer to which floats and integers are appended.
struct BufferBytes {
    Bytes bytes;

    template <class T>
    std::size_t add(const std::vector<T>& values) {
        const std::size_t at = bytes.size();
        bytes.resize(at + values.size() * sizeof(T));
        std::memcpy(bytes.data() + at, values.data(), values.size() * sizeof(T));
        while (bytes.size() % 4) bytes.push_back(0);
        return at;
    }

    std::string data_uri() const { return "data:application/octet-stream;base64," + base64_encode(bytes); }
};

/// The usual model around `meshes`, `accessors` and `views` (JSON arrays without brackets), one buffer.
inline std::string gltf_text(std::string_view meshes, std::string_view accessors, std::string_view views,
                             const std::string& buffer_uri, std::size_t buffer_length,
                             std::string_view nodes = R"({"mesh":0})", std::string_view extra = "") {
    return fmt::format(R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],"nodes":[{}],)"
                       R"("meshes":[{}],"accessors":[{}],"bufferViews":[{}],)"
                       R"("buffers":[{{"uri":"{}","byteLength":{}}}]{}}})",
                       nodes, meshes, accessors, views, buffer_uri, buffer_length, extra);
}

inline Result<ImportedModel3d> import_text(const std::string& text, const std::filesystem::path& folder = {}) {
    auto document = read_gltf_bytes(bytes_of(text), folder);
    if (!document) return fail(document.error());
    return import_gltf_model(*document, "Model");
}

} // namespace corvane::import_model::test
