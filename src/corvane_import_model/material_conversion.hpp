#pragma once

#include "corvane_import_model/model_import.hpp"

#include <tiny_gltf.h>

#include <initializer_list>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

// glTF materials as the document's physical materials, their images re-encoded as PNG textures.
namespace corvane::import_model {

class Warnings {
public:
    /// Each distinct warning once, in the order first met.
    void add(std::string code, std::string message);
    std::vector<ModelWarning> take() { return std::move(list_); }

private:
    std::vector<ModelWarning> list_;
};

struct ConvertedMaterial {
    document::Material3d material;
    document::Color base_color = document::opaque_white;
};

/// How a base-colour texture's alpha is settled before it is stored: kept as it is (blended materials), or made
/// fully opaque where the texel's alpha times `factor` reaches `cutoff` and fully clear below. An opaque material
/// is the cut with factor 1 and cutoff 0.
struct AlphaCut {
    double factor = 1;
    double cutoff = 0;
    auto operator<=>(const AlphaCut&) const = default;
};
using AlphaRule = std::optional<AlphaCut>;

class MaterialConverter {
public:
    /// `refused_images` tells, by image index, why a file an image names was not read.
    MaterialConverter(const tinygltf::Model& model, const std::map<int, std::string>& refused_images,
                      Warnings& warnings)
        : model_(model), refused_images_(refused_images), warnings_(warnings) {}
    /// `index` -1 is glTF's default material.
    ConvertedMaterial convert(int index);
    std::vector<ImportedTexture> take_textures() { return std::move(textures_); }

private:
    std::optional<document::ContentID> texture(const tinygltf::TextureInfo& info, std::string_view slot,
                                               AlphaRule alpha = std::nullopt);
    std::optional<document::ContentID> texture(int index, int tex_coord, const tinygltf::ExtensionMap& extensions,
                                               std::string_view slot, AlphaRule alpha = std::nullopt);
    std::optional<document::ContentID> image(int index, AlphaRule alpha);
    /// How the texture's sampler wraps it along u and v, naming what the renderers cannot follow of the sampler:
    /// a wrap that glTF does not define and a magnification by the nearest texel. Where the texture was not
    /// `converted`, glTF's repeat along both axes.
    document::TextureWrapping3d wrapping(const std::optional<document::ContentID>& converted, int texture,
                                         std::string_view slot);
    void convert_extensions(const tinygltf::Material& source, ConvertedMaterial& out);
    /// An extension's textures have no slot in the document's material; one warning says so.
    void skip_extension_textures(const tinygltf::Material& source, const tinygltf::Value& extension,
                                 std::string_view what, std::initializer_list<const char*> keys);

    const tinygltf::Model& model_;
    const std::map<int, std::string>& refused_images_;
    Warnings& warnings_;
    std::map<std::pair<int, AlphaRule>, std::optional<document::ContentID>> images_;
    std::vector<ImportedTexture> textures_;
};

} // namespace corvane::import_model
