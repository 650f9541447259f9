#pragma once

#include "corvane_document/scene/scene.hpp"
#include "corvane_project_store/package/package_manifest.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace corvane::project_store {

/// What a project file's package carries that does not follow from the document: kept beside the open document
/// and written back unchanged at every save.
struct RetainedPackageFields {
    std::vector<PackageSource> sources;
    std::optional<PackageThumbnail> thumbnail;
    bool operator==(const RetainedPackageFields&) const = default;
};

/// The inventory of every payload of the scene, in the order of first use, with the retained fields.
PackageManifest collect_package_assets(const document::Scene& scene, const RetainedPackageFields& retained);

/// Records that content came from the file at `path`, unless the same source is already recorded.
void record_import_source(RetainedPackageFields& retained, std::string_view importer,
                          const std::filesystem::path& path);

} // namespace corvane::project_store
