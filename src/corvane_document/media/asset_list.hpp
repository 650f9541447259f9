#pragma once

#include "corvane_document/types/find_by_id.hpp"
#include "corvane_document/types/ids.hpp"

#include <utility>
#include <vector>

namespace corvane::document {

/// The first font, media file, texture or mesh of a list with the given id, or null.
template <class Asset>
const Asset* find_asset(const std::vector<Asset>& assets, ContentID id) {
    return find_by_id(assets, id);
}

/// Appends `asset` unless its id is taken. False when it is taken by an asset that differs.
template <class Asset>
bool add_asset_once(std::vector<Asset>& assets, Asset asset) {
    if (const Asset* existing = find_asset(assets, asset.id)) return *existing == asset;
    assets.push_back(std::move(asset));
    return true;
}

} // namespace corvane::document
