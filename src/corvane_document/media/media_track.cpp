#include "corvane_document/media/media_track.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_document/media/asset_list.hpp"
#include "corvane_document/types/number_rules.hpp"

namespace corvane::document {
namespace {

using enum MediaAssetError;

Result<void, MediaAssetError> validate_playback(const MediaPlayback& playback, double asset_seconds) {
    if (!is_finite_and_not_negative(playback.start_seconds)) return fail(InvalidStart);
    const double start = playback.trim_start_seconds;
    const double end = playback.trim_end_seconds;
    if (!all_finite(start, end) || start < 0 || end <= start || end > asset_seconds) return fail(InvalidTrim);
    if (!in_range(playback.playback_rate, min_playback_rate, max_playback_rate)) return fail(InvalidPlaybackRate);
    if (!in_unit_range(playback.volume)) return fail(InvalidVolume);
    return {};
}

Result<void, MediaAssetError> validate_target(std::optional<EntityID> target, MediaKind kind,
                                              const EntityMap& entities) {
    if (kind == MediaKind::Audio) {
        if (target) return fail(AudioTargetsEntity);
        return {};
    }
    if (!target) return fail(MissingPosterEntity);
    const Entity* poster = entities.find(*target);
    if (!poster || !poster->image()) return fail(InvalidVisualTarget);
    return {};
}

} // namespace

Result<void, MediaAssetError> validate_media_track(const MediaTrack& track, const MediaAsset& asset,
                                                   const EntityMap& entities) {
    if (utf8::is_blank(track.name)) return fail(EmptyTrackName);
    if (asset.id != track.asset) return fail(MissingAsset);
    CORVANE_TRY(validate_playback(track.playback, asset.metadata.duration_seconds));
    return validate_target(track.entity, asset.metadata.kind, entities);
}

Result<void, MediaAssetError> validate_media_track(const MediaTrack& track, const std::vector<MediaAsset>& media,
                                                   const EntityMap& entities) {
    const MediaAsset* asset = find_asset(media, track.asset);
    if (!asset) return fail(MissingAsset);
    return validate_media_track(track, *asset, entities);
}

} // namespace corvane::document
