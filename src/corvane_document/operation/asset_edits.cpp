#include "corvane_document/operation/asset_edits.hpp"

#include "corvane_document/media/asset_list.hpp"
#include "corvane_document/operation/edit_plan.hpp"

#include <algorithm>

namespace corvane::document {
namespace {

using Plan = EditPlan<AssetEdit>;
using enum SceneOperationError::Kind;

/// The way back from adding an asset, which does nothing when an identical one is already there.
template <class Remove, class Asset>
Plan plan_addition(const std::vector<Asset>& assets, const Asset& asset, SceneOperationError::Kind collision) {
    const Asset* existing = find_asset(assets, asset.id);
    if (!existing) return Remove{asset.id};
    if (*existing != asset) return refuse(collision);
    return NoChange{};
}

template <class Insert, class Asset>
Plan plan_removal(const std::vector<Asset>& assets, ContentID id) {
    const Asset* asset = find_asset(assets, id);
    if (!asset) return NoChange{};
    // A file may list an id twice, and inserting refuses an id that is still there.
    if (std::ranges::count(assets, id, &Asset::id) > 1) return RestoreProject{};
    return Insert{*asset, static_cast<std::size_t>(asset - assets.data())};
}

template <class Asset>
void insert_asset(std::vector<Asset>& assets, Asset& asset, std::size_t index) {
    assets.insert(assets.begin() + std::min(index, assets.size()), std::move(asset));
}

Plan plan(const Project& project, const AddFont& edit) {
    if (!validate_font_asset(edit.font)) return refuse(InvalidFont);
    return plan_addition<RemoveFont>(project.fonts, edit.font, InvalidFont);
}

void commit(Project& project, AddFont& edit) { project.fonts.push_back(std::move(edit.font)); }

Plan plan(const Project& project, const RemoveFont& edit) { return plan_removal<InsertFont>(project.fonts, edit.id); }

void commit(Project& project, RemoveFont& edit) {
    project.fonts.erase(std::ranges::find(project.fonts, edit.id, &FontAsset::id));
}

Plan plan(const Project& project, const InsertFont& edit) {
    if (!validate_font_asset(edit.font) || find_asset(project.fonts, edit.font.id)) return refuse(InvalidFont);
    return RemoveFont{edit.font.id};
}

void commit(Project& project, InsertFont& edit) { insert_asset(project.fonts, edit.font, edit.index); }

Plan plan(const Project& project, const AddMediaAsset& edit) {
    if (!check_media_asset(edit.asset)) return refuse(InvalidMedia);
    return plan_addition<RemoveMediaAsset>(project.media, edit.asset, InvalidMedia);
}

void commit(Project& project, AddMediaAsset& edit) { project.media.push_back(std::move(edit.asset)); }

Plan plan(const Project& project, const RemoveMediaAsset& edit) {
    if (std::ranges::count(project.media_tracks.values(), edit.id, &MediaTrack::asset) > 0) return refuse(MediaInUse);
    return plan_removal<InsertMediaAsset>(project.media, edit.id);
}

void commit(Project& project, RemoveMediaAsset& edit) { take_media_asset(project.media, edit.id); }

Plan plan(const Project& project, const InsertMediaAsset& edit) {
    if (!check_media_asset(edit.asset) || find_asset(project.media, edit.asset.id)) return refuse(InvalidMedia);
    return RemoveMediaAsset{edit.asset.id};
}

void commit(Project& project, InsertMediaAsset& edit) { insert_asset(project.media, edit.asset, edit.index); }

SceneResult<void> require_valid_track(const Project& project, const MediaTrack& track) {
    return refuse_unless(validate_media_track(track, project.media, project.entities).has_value(), InvalidMedia);
}

/// The edit that puts an existing track back where it is now.
InsertMediaTrack reinsertion(const MediaTrackMap& tracks, MediaTrackID id) {
    return {id, tracks.at(id), *tracks.index_of(id)};
}

Plan plan(const Project& project, const AddMediaTrack& edit) {
    CORVANE_TRY(require_valid_track(project, edit.track));
    if (project.media_tracks.contains(edit.id)) return NoChange{};
    return RemoveMediaTrack{edit.id};
}

void commit(Project& project, AddMediaTrack& edit) { project.media_tracks.insert(edit.id, std::move(edit.track)); }

Plan plan(const Project& project, const RemoveMediaTrack& edit) {
    if (!project.media_tracks.contains(edit.id)) return NoChange{};
    return reinsertion(project.media_tracks, edit.id);
}

void commit(Project& project, RemoveMediaTrack& edit) { project.media_tracks.erase(edit.id); }

Plan plan(const Project& project, const InsertMediaTrack& edit) {
    CORVANE_TRY(require_valid_track(project, edit.track));
    if (!project.media_tracks.contains(edit.id)) return RemoveMediaTrack{edit.id};
    return reinsertion(project.media_tracks, edit.id);
}

void commit(Project& project, InsertMediaTrack& edit) {
    project.media_tracks.insert_at(edit.index, edit.id, std::move(edit.track));
}

Plan plan(const Project& project, const UpdateMediaTrack& edit) {
    CORVANE_TRY(require_valid_track(project, edit.track));
    const MediaTrack* current = project.media_tracks.find(edit.id);
    if (!current) return NoChange{};
    return UpdateMediaTrack{edit.id, *current};
}

void commit(Project& project, UpdateMediaTrack& edit) { project.media_tracks.at(edit.id) = std::move(edit.track); }

} // namespace

EditPlan<AssetEdit> plan_edit(const Project& project, const AssetEdit& edit) {
    return std::visit([&](const auto& kind) { return plan(project, kind); }, edit);
}

void commit_edit(Project& project, AssetEdit& edit) {
    std::visit([&](auto& kind) { commit(project, kind); }, edit);
}

} // namespace corvane::document
