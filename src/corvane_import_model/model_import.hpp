#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/result.hpp"
#include "corvane_document/media/mesh_asset.hpp"
#include "corvane_document/media/texture_asset.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// glTF 2.0 models, text or binary, become one mesh asset: every node of the scene is baked into it in the
// canvas's axes (x right, y down, z towards the viewer), one primitive per material.
namespace corvane::import_model {

inline constexpr std::uint64_t max_model_file_bytes = std::uint64_t{256} << 20;
/// Each buffer or image file that the model names, and all of them together.
inline constexpr std::uint64_t max_resource_file_bytes = std::uint64_t{256} << 20;
inline constexpr std::uint64_t max_total_resource_bytes = std::uint64_t{512} << 20;
inline constexpr std::uint32_t max_texture_side = 16384;

/// What the model holds that the document cannot express; `code` is stable.
struct ModelWarning {
    std::string code;
    std::string message;
    bool operator==(const ModelWarning&) const = default;
};

using ImportedTexture = document::WireTexture;

struct ImportedModel3d {
    std::string name;
    document::WireMesh mesh;
    /// PNG files, each named by content id from a primitive's material.
    std::vector<ImportedTexture> textures;
    std::vector<ModelWarning> warnings;
};

/// A parsed model with the bytes of every buffer and image it names. Nothing else is read after this.
class GltfDocument {
public:
    GltfDocument();
    GltfDocument(GltfDocument&&) noexcept;
    GltfDocument& operator=(GltfDocument&&) noexcept;
    ~GltfDocument();

    struct Parsed;
    std::unique_ptr<Parsed> parsed;
};

/// Reads a .gltf or .glb file. Buffers and images come only from regular files inside the file's folder (or from
/// the file itself), within the size limits above.
Result<GltfDocument> read_gltf_file(const std::filesystem::path& path);
/// The same for bytes already in memory; `folder` is where relative resources live, or empty to allow none.
Result<GltfDocument> read_gltf_bytes(ByteSpan bytes, const std::filesystem::path& folder);

/// Checks every index and range the model uses and bakes its scene. The error is a sentence for the user.
Result<ImportedModel3d> import_gltf_model(const GltfDocument& document, std::string_view mesh_name);

} // namespace corvane::import_model
