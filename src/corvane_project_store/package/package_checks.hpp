#pragma once

#include "corvane_document/scene/scene.hpp"
#include "corvane_json/value.hpp"
#include "corvane_project_store/package/package_manifest.hpp"

#include <optional>
#include <string>

namespace corvane::project_store {

/// The manifest of a file whose document decoded as `scene`, once it agrees with that document; else the detail of
/// the first disagreement. `root` is the whole file. A file without a package passes with the inventory of its scene.
Result<PackageManifest, std::string> validate_project_package(json::Value root, const document::Scene& scene);

/// None when the thumbnail is acceptable. The PNG is not decoded; only its signature is looked at.
std::optional<std::string> validate_package_thumbnail(const PackageThumbnail& thumbnail);

} // namespace corvane::project_store
