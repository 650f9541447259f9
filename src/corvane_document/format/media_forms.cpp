#include "corvane_document/format/record_forms.hpp"
#include "corvane_json/codec/record.hpp"

namespace corvane::document {

using namespace json;

// clang-format off
const Form<FontAsset>& json_form(Of<FontAsset>) {
    static constexpr auto form = record<FontAsset>("WireAsset",
        required<&FontAsset::id>("id"),
        required<&FontAsset::family>("family"),
        required<&FontAsset::weight>("weight"),
        required<&FontAsset::style>("style"),
        required<&FontAsset::bytes>("bytes"))
    .checked_by<validate_font_asset>();
    return form;
}

const Form<PixelDimensions>& json_form(Of<PixelDimensions>) {
    static constexpr auto form = record<PixelDimensions>("PixelDimensions",
        required<&PixelDimensions::width>("width"),
        required<&PixelDimensions::height>("height"));
    return form;
}

const Form<AudioStreamMetadata>& json_form(Of<AudioStreamMetadata>) {
    static constexpr auto form = record<AudioStreamMetadata>("AudioStreamMetadata",
        required<&AudioStreamMetadata::sample_rate_hz>("sample_rate_hz"),
        required<&AudioStreamMetadata::channels>("channels"));
    return form;
}

const Form<MediaProvenance>& json_form(Of<MediaProvenance>) {
    static constexpr auto form = record<MediaProvenance>("MediaProvenance",
        required<&MediaProvenance::source_name>("source_name"),
        omissible<&MediaProvenance::source_uri>("source_uri"),
        omissible<&MediaProvenance::importer>("importer"));
    return form;
}

const Form<MediaMetadata>& json_form(Of<MediaMetadata>) {
    static constexpr auto form = record<MediaMetadata>("MediaMetadata",
        required<&MediaMetadata::kind>("kind"),
        required<&MediaMetadata::name>("name"),
        required<&MediaMetadata::duration_seconds>("duration_seconds"),
        required<&MediaMetadata::container>("container"),
        required<&MediaMetadata::codec>("codec"),
        omissible<&MediaMetadata::dimensions>("dimensions"),
        omissible<&MediaMetadata::audio>("audio"),
        defaulted<&MediaMetadata::provenance>("provenance").nullable_on_clipboard());
    return form;
}

const Form<MediaAsset>& json_form(Of<MediaAsset>) {
    static constexpr auto form = record<MediaAsset>("WireAsset",
        required<&MediaAsset::id>("id"),
        required<&MediaAsset::metadata>("metadata"),
        required<&MediaAsset::bytes>("bytes"))
    .checked_by<check_media_asset>();
    return form;
}

const Form<MediaPlayback>& json_form(Of<MediaPlayback>) {
    static constexpr auto form = record<MediaPlayback>("MediaPlayback",
        required<&MediaPlayback::start_seconds>("start_seconds"),
        required<&MediaPlayback::trim_start_seconds>("trim_start_seconds"),
        required<&MediaPlayback::trim_end_seconds>("trim_end_seconds"),
        required<&MediaPlayback::playback_rate>("playback_rate"),
        required<&MediaPlayback::end_behavior>("end_behavior"),
        required<&MediaPlayback::muted>("muted"),
        required<&MediaPlayback::volume>("volume"));
    return form;
}

const Form<MediaTrack>& json_form(Of<MediaTrack>) {
    static constexpr auto form = record<MediaTrack>("MediaTrack",
        required<&MediaTrack::name>("name"),
        required<&MediaTrack::asset>("asset"),
        omissible<&MediaTrack::entity>("entity"),
        required<&MediaTrack::playback>("playback"),
        defaulted<&MediaTrack::solo>("solo"));
    return form;
}
// clang-format on

} // namespace corvane::document
