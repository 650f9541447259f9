#include "corvane_project_store/package/package_checks.hpp"

#include "corvane_base/blake3.hpp"
#include "corvane_document/format/document_file.hpp"
#include "corvane_project_store/package/package_assembly.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

namespace corvane::project_store {
namespace {

constexpr std::array<std::uint8_t, 8> png_signature{137, 80, 78, 71, 13, 10, 26, 10};

std::optional<std::string> version_problem(const PackageManifest& manifest) {
    if (manifest.version > current_package_version) {
        return fmt::format("package version {} is newer than supported version {}", manifest.version,
                           current_package_version);
    }
    if (manifest.version < current_package_version) {
        return fmt::format("no package metadata migration is available from version {} to {}", manifest.version,
                           current_package_version);
    }
    if (manifest.document_version != document::current_document_version) {
        return fmt::format("manifest targets document version {}, decoded document is version {}",
                           manifest.document_version, document::current_document_version);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> validate_package_thumbnail(const PackageThumbnail& thumbnail) {
    if (thumbnail.width == 0 || thumbnail.height == 0) return "thumbnail dimensions must be positive";
    if (thumbnail.png_bytes.size() < png_signature.size() ||
        !std::ranges::equal(std::span(thumbnail.png_bytes).first(png_signature.size()), png_signature)) {
        return "thumbnail must contain encoded PNG bytes";
    }
    if (thumbnail.content_id != blake3_hex(thumbnail.png_bytes)) return "thumbnail content ID does not match its bytes";
    return std::nullopt;
}

Result<PackageManifest, std::string> validate_project_package(json::Value root, const document::Scene& scene) {
    const auto package = root.find("package");
    if (!package) return collect_package_assets(scene, {});
    PackageManifest manifest = CORVANE_TRY(read_package_manifest(*package));
    if (auto problem = version_problem(manifest)) return fail(std::move(*problem));
    if (manifest.thumbnail) {
        if (auto problem = validate_package_thumbnail(*manifest.thumbnail)) return fail(std::move(*problem));
    }
    const RetainedPackageFields retained{manifest.sources, manifest.thumbnail};
    if (collect_package_assets(scene, retained).assets != manifest.assets) {
        return fail(std::string("asset inventory does not match embedded document payloads"));
    }
    return manifest;
}

} // namespace corvane::project_store
