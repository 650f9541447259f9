#include "corvane_project_store/package/package_assembly.hpp"

#include "corvane_base/blake3.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_document/format/mesh_text.hpp"

#include <algorithm>
#include <map>
#include <utility>

namespace corvane::project_store {
namespace {

using namespace document;

struct Fingerprint {
    std::string content_id;
    std::uint64_t byte_length = 0;
};

// A payload that several places share is one allocation, and its bytes never change, so it is hashed once.
class Inventory {
public:
    explicit Inventory(std::vector<PackageAsset>& assets) : assets_(assets) {}

    void add(PackageAssetKind kind, const SharedBytes& payload, PackageAssetReference reference) {
        const auto key = std::pair(payload.data(), payload.size());
        auto known = hashed_.find(key);
        if (known == hashed_.end()) {
            known = hashed_.emplace(key, Fingerprint{blake3_hex(payload.span()), payload.size()}).first;
        }
        add(kind, known->second, std::move(reference));
    }

    void add(PackageAssetKind kind, const Fingerprint& fingerprint, PackageAssetReference reference) {
        const auto existing = std::ranges::find_if(assets_, [&](const PackageAsset& asset) {
            return asset.kind == kind && asset.content_id == fingerprint.content_id;
        });
        if (existing != assets_.end()) {
            existing->references.push_back(std::move(reference));
            return;
        }
        assets_.push_back({fingerprint.content_id, kind, fingerprint.byte_length, {std::move(reference)}});
    }

private:
    std::vector<PackageAsset>& assets_;
    std::map<std::pair<const std::uint8_t*, std::size_t>, Fingerprint> hashed_;
};

Fingerprint mesh_fingerprint(const WireMesh& mesh) {
    Blake3 hash;
    std::uint64_t length = 0;
    stream_mesh_text(mesh.name, *mesh.primitives, [&](std::string_view piece) {
        hash.update(bytes_of(piece));
        length += piece.size();
    });
    return {hash.hex(), length};
}

void collect_project(Inventory& inventory, ProjectID id, const Project& project) {
    for (const auto& [entity_id, entity] : project.entities) {
        if (const ImageEntity* image = entity.image()) {
            inventory.add(PackageAssetKind::Image, image->bytes, ImageReference{id, entity_id, image->format});
        }
    }
    for (const FontAsset& font : project.fonts) {
        inventory.add(PackageAssetKind::Font, font.bytes, FontReference{id, font.id, font.family});
    }
    for (const MediaAsset& media : project.media) {
        inventory.add(PackageAssetKind::Media, media.bytes,
                      MediaReference{id, media.id, media.metadata.kind, media.metadata.container});
    }
    for (const WireTexture& texture : project.textures_3d) {
        inventory.add(PackageAssetKind::Texture3d, texture.bytes, TextureReference{id, texture.id, texture.format});
    }
    for (const WireMesh& mesh : project.meshes_3d) {
        inventory.add(PackageAssetKind::Mesh3d, mesh_fingerprint(mesh), MeshReference{id, mesh.id, mesh.name});
    }
}

} // namespace

PackageManifest collect_package_assets(const Scene& scene, const RetainedPackageFields& retained) {
    PackageManifest manifest{.sources = retained.sources, .thumbnail = retained.thumbnail};
    Inventory inventory(manifest.assets);
    for (const auto& [id, project] : scene.projects) collect_project(inventory, id, project);
    return manifest;
}

void record_import_source(RetainedPackageFields& retained, std::string_view importer,
                          const std::filesystem::path& path) {
    const std::string name = path.filename().native();
    const bool ordinary = !name.empty() && name != "." && name != ".." && utf8::is_valid(name);
    PackageSource source{std::string(importer), ordinary ? name : "imported source"};
    if (std::ranges::find(retained.sources, source) == retained.sources.end()) {
        retained.sources.push_back(std::move(source));
    }
}

} // namespace corvane::project_store
