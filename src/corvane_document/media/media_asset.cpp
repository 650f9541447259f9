#include "corvane_document/media/media_asset.hpp"

#include "corvane_base/fnv.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_document/media/asset_list.hpp"
#include "corvane_document/types/number_rules.hpp"

#include <utility>

namespace corvane::document {
namespace {

Result<void, MediaAssetError> validate_metadata(const MediaMetadata& metadata) {
    using enum MediaAssetError;
    if (utf8::is_blank(metadata.name)) return fail(EmptyName);
    if (utf8::is_blank(metadata.container) || utf8::is_blank(metadata.codec)) return fail(EmptyCodecOrContainer);
    if (!is_finite_and_positive(metadata.duration_seconds)) return fail(InvalidDuration);
    if (metadata.kind == MediaKind::Audio) {
        if (!metadata.audio) return fail(MissingAudioStream);
    } else {
        if (!metadata.dimensions) return fail(MissingDimensions);
        if (metadata.dimensions->width == 0 || metadata.dimensions->height == 0) return fail(InvalidDimensions);
    }
    if (metadata.audio && (metadata.audio->sample_rate_hz == 0 || metadata.audio->channels == 0))
        return fail(InvalidAudioStream);
    return {};
}

} // namespace

std::string_view describe(MediaAssetError error) {
    switch (error) {
        using enum MediaAssetError;
    case EmptyPayload: return "media payload must not be empty";
    case ContentIdMismatch: return "media content ID does not match its bytes";
    case ContentIdCollision: return "media content ID collides with different metadata";
    case ContentIdExists: return "media content ID already exists";
    case EmptyName: return "media name must not be empty";
    case EmptyCodecOrContainer: return "media codec and container must not be empty";
    case InvalidDuration: return "media duration must be finite and positive";
    case MissingDimensions: return "visual media requires pixel dimensions";
    case InvalidDimensions: return "media dimensions must be positive";
    case MissingAudioStream: return "audio media requires stream metadata";
    case InvalidAudioStream: return "audio sample rate and channels must be positive";
    case EmptyTrackName: return "media track name must not be empty";
    case MissingAsset: return "media track references a missing asset";
    case MissingPosterEntity: return "visual media requires an image poster entity";
    case AudioTargetsEntity: return "audio media cannot target a visual entity";
    case InvalidVisualTarget: return "visual media target must be an existing image entity";
    case InvalidStart: return "media start must be finite and non-negative";
    case InvalidTrim: return "media trim must be finite, ordered, and within the asset";
    case InvalidPlaybackRate: return "media playback rate must be between 0.01 and 32";
    case InvalidVolume: return "media volume must be between zero and one";
    }
    std::unreachable();
}

Result<void, MediaAssetError> check_media_asset(const MediaAsset& asset) {
    if (asset.bytes.empty()) return fail(MediaAssetError::EmptyPayload);
    if (asset.id != fnv1a(asset.bytes.span())) return fail(MediaAssetError::ContentIdMismatch);
    return validate_metadata(asset.metadata);
}

Result<MediaAsset, MediaAssetError> validate_media_asset(SharedBytes bytes, MediaMetadata metadata) {
    if (bytes.empty()) return fail(MediaAssetError::EmptyPayload);
    CORVANE_TRY(validate_metadata(metadata));
    return MediaAsset{fnv1a(bytes.span()), std::move(metadata), std::move(bytes)};
}

Result<void, MediaAssetError> insert_media_asset(std::vector<MediaAsset>& media, MediaAsset asset) {
    CORVANE_TRY(check_media_asset(asset));
    if (!add_asset_once(media, std::move(asset))) return fail(MediaAssetError::ContentIdCollision);
    return {};
}

Result<void, MediaAssetError> share_media_asset(std::vector<MediaAsset>& media, MediaAsset asset) {
    CORVANE_TRY(check_media_asset(asset));
    if (const MediaAsset* held = find_asset(media, asset.id)) {
        if (held->metadata.kind == asset.metadata.kind && held->bytes == asset.bytes) return {};
        return fail(MediaAssetError::ContentIdCollision);
    }
    media.push_back(std::move(asset));
    return {};
}

std::optional<MediaAsset> take_media_asset(std::vector<MediaAsset>& media, ContentID id) {
    const auto found = std::ranges::find(media, id, &MediaAsset::id);
    if (found == media.end()) return std::nullopt;
    MediaAsset asset = std::move(*found);
    media.erase(found);
    return asset;
}

} // namespace corvane::document
