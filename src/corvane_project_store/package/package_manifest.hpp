#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/result.hpp"
#include "corvane_base/word_table.hpp"
#include "corvane_document/media/media_asset.hpp"
#include "corvane_document/media/texture_asset.hpp"
#include "corvane_document/types/entity.hpp"
#include "corvane_document/types/ids.hpp"
#include "corvane_json/value.hpp"
#include "corvane_json/writer.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The `package` member of a project file: every embedded payload by its BLAKE3 id with the places that use it, the
// outside sources of the content, and a thumbnail.
namespace corvane::project_store {

inline constexpr std::uint32_t current_package_version = 1;

enum class PackageAssetKind : std::uint8_t { Image, Font, Media, Texture3d, Mesh3d };
inline constexpr auto package_asset_kind_words = word_table<PackageAssetKind>({
    {PackageAssetKind::Image, "image"},
    {PackageAssetKind::Font, "font"},
    {PackageAssetKind::Media, "media"},
    {PackageAssetKind::Texture3d, "texture3d"},
    {PackageAssetKind::Mesh3d, "mesh3d"},
});

struct ImageReference {
    document::ProjectID project;
    document::EntityID entity;
    document::ImageFormat format = document::ImageFormat::Png;
    bool operator==(const ImageReference&) const = default;
};
struct FontReference {
    document::ProjectID project;
    document::ContentID font = 0;
    std::string family;
    bool operator==(const FontReference&) const = default;
};
struct MediaReference {
    document::ProjectID project;
    document::ContentID media = 0;
    document::MediaKind media_kind = document::MediaKind::Video;
    std::string container;
    bool operator==(const MediaReference&) const = default;
};
struct TextureReference {
    document::ProjectID project;
    document::ContentID texture = 0;
    document::TextureImageFormat format = document::TextureImageFormat::Png;
    bool operator==(const TextureReference&) const = default;
};
struct MeshReference {
    document::ProjectID project;
    document::ContentID mesh = 0;
    std::string name;
    bool operator==(const MeshReference&) const = default;
};
/// One place in the document that uses a payload; the alternatives follow `PackageAssetKind`.
using PackageAssetReference =
    std::variant<ImageReference, FontReference, MediaReference, TextureReference, MeshReference>;

struct PackageAsset {
    std::string content_id; ///< BLAKE3 of the payload, in lower-case hexadecimal.
    PackageAssetKind kind = PackageAssetKind::Image;
    std::uint64_t byte_length = 0;
    std::vector<PackageAssetReference> references;
    bool operator==(const PackageAsset&) const = default;
};

struct PackageSource {
    std::string importer;
    std::string source_id;
    bool operator==(const PackageSource&) const = default;
};

struct PackageThumbnail {
    std::string content_id; ///< BLAKE3 of `png_bytes`.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Bytes png_bytes;
    bool operator==(const PackageThumbnail&) const = default;
};

struct PackageManifest {
    std::uint32_t version = current_package_version;
    std::uint32_t document_version = 1;
    std::vector<PackageAsset> assets;
    std::vector<PackageSource> sources;
    std::optional<PackageThumbnail> thumbnail;
    bool operator==(const PackageManifest&) const = default;
};

/// Writes the manifest as one object. Empty sources and an absent thumbnail are left out.
void write_package_manifest(json::Writer& writer, const PackageManifest& manifest);
/// Reads the value found under `package`; the error is the reader's text for the first problem.
Result<PackageManifest, std::string> read_package_manifest(json::Value value);

} // namespace corvane::project_store
