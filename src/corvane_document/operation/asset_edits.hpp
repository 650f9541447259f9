#pragma once

#include "corvane_document/media/font_asset.hpp"
#include "corvane_document/media/media_track.hpp"

#include <cstddef>
#include <variant>

namespace corvane::document {

/// Changes nothing when an identical font is already there.
struct AddFont {
    FontAsset font;
};

struct RemoveFont {
    ContentID id = 0;
};

struct InsertFont {
    FontAsset font;
    std::size_t index = 0;
};

/// Changes nothing when an identical asset is already there.
struct AddMediaAsset {
    MediaAsset asset;
};

/// Fails while a track plays the asset.
struct RemoveMediaAsset {
    ContentID id = 0;
};

struct InsertMediaAsset {
    MediaAsset asset;
    std::size_t index = 0;
};

struct AddMediaTrack {
    MediaTrackID id;
    MediaTrack track;
};

struct RemoveMediaTrack {
    MediaTrackID id;
};

/// A track that already has the id is taken out first.
struct InsertMediaTrack {
    MediaTrackID id;
    MediaTrack track;
    std::size_t index = 0;
};

struct UpdateMediaTrack {
    MediaTrackID id;
    MediaTrack track;
};

using AssetEdit = std::variant<AddFont, RemoveFont, InsertFont, AddMediaAsset, RemoveMediaAsset, InsertMediaAsset,
                               AddMediaTrack, RemoveMediaTrack, InsertMediaTrack, UpdateMediaTrack>;

} // namespace corvane::document
