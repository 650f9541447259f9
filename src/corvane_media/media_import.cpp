#include "corvane_media/media_import.hpp"

#include "corvane_base/file.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_image/gif_decoder.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_media/ffmpeg/media_decoder.hpp"
#include "corvane_media/ffmpeg/media_length.hpp"
#include "corvane_media/ffmpeg/probe.hpp"
#include "corvane_media/media_failure.hpp"

#include <fmt/format.h>

namespace corvane::media {
namespace {

using document::MediaKind;
using document::MediaMetadata;

constexpr std::uint64_t max_import_bytes = std::uint64_t{128} << 20;
constexpr std::uint64_t waveform_buckets = 64;
constexpr std::uint32_t waveform_sample_rate_hz = 8000;
constexpr std::uint64_t gif_decoder_memory_limit = 50'000'000;

struct KindOfExtension {
    std::string_view extension;
    MediaKind kind;
};

constexpr KindOfExtension importable_extensions[] = {
    {"mp4", MediaKind::Video}, {"mov", MediaKind::Video},  {"webm", MediaKind::Video}, {"gif", MediaKind::AnimatedGif},
    {"mp3", MediaKind::Audio}, {"wav", MediaKind::Audio},  {"m4a", MediaKind::Audio},  {"aac", MediaKind::Audio},
    {"ogg", MediaKind::Audio}, {"flac", MediaKind::Audio},
};

/// The text after the last dot of the name, unless the name's only dot begins it.
std::optional<std::string> extension_of(const std::string& file_name) {
    const auto dot = file_name.rfind('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    std::string extension = file_name.substr(dot + 1);
    if (!utf8::is_valid(extension)) return std::nullopt;
    return utf8::to_ascii_lower(extension);
}

std::string media_name(const std::string& file_name) {
    const auto dot = file_name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? file_name : file_name.substr(0, dot);
    if (!utf8::is_valid(stem) || utf8::is_blank(stem)) return "Media";
    return stem;
}

struct GifMetadata {
    double duration_seconds = 0;
    document::PixelDimensions dimensions;
};

/// A GIF the decoder refuses is a damaged file, which the user knows as `shown_name`; the decoder's words are the
/// detail.
std::string damaged_gif(std::string decoder_message, const std::string& shown_name) {
    return describe_media_failure(media_errors::DecodeFailed{std::move(decoder_message)}, shown_name);
}

Result<GifMetadata> read_gif_metadata(ByteSpan bytes, const MediaDecodeLimits& limits, const std::string& shown_name) {
    auto decoder = image::GifDecoder::open(bytes, gif_decoder_memory_limit);
    if (!decoder) return fail(damaged_gif(decoder.error(), shown_name));
    GifMetadata metadata;
    std::uint64_t frames = 0;
    std::uint64_t decoded = 0;
    while (true) {
        auto frame = decoder->next_frame();
        if (!frame) return fail(damaged_gif(frame.error(), shown_name));
        if (!*frame) break;
        const auto [width, height] = (*frame)->image.size;
        if (width < 1 || height < 1 || width > limits.max_frame_dimension || height > limits.max_frame_dimension)
            return fail(fmt::format("GIF dimensions {}x{} are not supported.", width, height));
        const std::uint64_t size = (*frame)->image.pixels.size();
        if (decoded > UINT64_MAX - size) return fail("Animated GIF decoded size overflowed.");
        decoded += size;
        if (decoded > limits.max_decoded_bytes)
            return fail(
                fmt::format("Animated GIF exceeds the supported decoded size of {} bytes.", limits.max_decoded_bytes));
        if (++frames > limits.max_gif_frames)
            return fail(fmt::format("Animated GIF exceeds the supported maximum of {} frames.", limits.max_gif_frames));
        metadata.duration_seconds += gif_delay_seconds((*frame)->delay_milliseconds);
        metadata.dimensions = {width, height};
    }
    if (frames == 0) return fail("Animated GIF has no frames.");
    return metadata;
}

/// How far the packets reach, when the tools can tell; a file they cannot copy is refused by the later steps.
std::optional<double> measured_seconds(const SharedBytes& bytes, const std::string& extension,
                                       const MediaToolsConfig& config) {
    auto measured = measure_media_seconds({bytes.span(), extension}, config, CancelFlag());
    return measured ? *measured : std::nullopt;
}

/// Fills the kind's part of `metadata` from the tool's view of the file, which the user knows as `shown_name`.
Result<void> read_stream_metadata(const SharedBytes& bytes, const std::string& extension, const std::string& shown_name,
                                  MediaMetadata& metadata) {
    const MediaToolsConfig config = media_tools_config();
    MediaMetadata provisional = metadata;
    provisional.duration_seconds = 1;
    provisional.codec = "probe";
    if (metadata.kind == MediaKind::Video) {
        provisional.dimensions = document::PixelDimensions{1, 1};
    } else {
        provisional.audio = document::AudioStreamMetadata{1, 1};
    }
    if (auto checked = document::validate_media_asset(bytes, provisional); !checked)
        return fail(media_validation_message(checked.error()));

    const CancelFlag never;
    auto probe = probe_media(config.max_decoder_input, {bytes.span(), extension}, config, never);
    if (!probe) return fail(describe_media_failure(probe.error(), shown_name));
    const MediaStream* video = first_video_stream(probe->streams);
    const MediaStream* audio = first_audio_stream(probe->streams);
    if (video) {
        const std::uint32_t width = video->width.value_or(0), height = video->height.value_or(0);
        constexpr std::uint32_t largest = MediaDecodeLimits{}.max_frame_dimension;
        if (width < 1 || height < 1 || width > largest || height > largest)
            return fail(fmt::format("Video dimensions {}x{} are not supported.", width, height));
        metadata.dimensions = document::PixelDimensions{width, height};
    }
    const bool has_sound = audio && audio->sample_rate_hz.value_or(0) != 0 && audio->channels.value_or(0) != 0;
    if (metadata.kind == MediaKind::Video && !video) return fail("Media contains no supported video stream.");
    if (metadata.kind == MediaKind::Audio && !has_sound) return fail("Media contains no supported audio stream.");
    if (has_sound) metadata.audio = document::AudioStreamMetadata{*audio->sample_rate_hz, *audio->channels};
    // A header may claim any length; what the streams hold bounds what is believed.
    const auto length =
        believable_media_seconds(probe->duration_seconds, probe->streams, measured_seconds(bytes, extension, config));
    if (!length)
        return fail(describe_media_failure(media_errors::InvalidOutput{"probe duration is not numeric"}, shown_name));
    metadata.duration_seconds = *length;
    const MediaStream* named = video && !video->codec_name.empty() ? video : audio;
    metadata.codec = named && !named->codec_name.empty() ? named->codec_name : "unknown";
    return {};
}

Result<ImportedPoster> make_poster(const document::MediaAsset& asset, const std::string& shown_name) {
    MediaDecoder decoder;
    auto frame = extract_media_frame(decoder, asset, CancelFlag());
    if (!frame) return fail(describe_media_failure(frame.error(), shown_name));
    auto png = image::encode_png(*frame->pixels, {frame->width, frame->height});
    if (!png) return fail("Could not encode media poster: " + png.error());
    return ImportedPoster{asset.metadata.name, SharedBytes(std::move(*png)), frame->width, frame->height};
}

} // namespace

std::vector<std::pair<float, float>> waveform_of(const document::MediaAsset& asset) {
    if (!asset.metadata.audio) return {};
    MediaDecoder decoder;
    const WaveformRequest request{0, asset.metadata.duration_seconds, waveform_buckets, waveform_sample_rate_hz};
    auto waveform = media_waveform(decoder, asset, request, CancelFlag());
    if (!waveform) return {};
    return std::move(waveform->peaks);
}

std::string media_validation_message(document::MediaAssetError error) { return std::string(document::describe(error)); }

Result<ImportedMedia> import_media_file(const std::filesystem::path& path) {
    const auto size = regular_file_size(path);
    if (!size) return fail(size.error().message());
    if (*size > max_import_bytes)
        return fail(fmt::format("Media is too large ({} bytes; maximum is {} bytes).", *size, max_import_bytes));
    auto read = read_file(path, max_import_bytes);
    if (!read) {
        if (read.error().is_too_large())
            return fail(fmt::format("Media is too large ({} bytes; maximum is {} bytes).", read.error().size,
                                    max_import_bytes));
        return fail(read.error().cause.message());
    }
    const SharedBytes bytes(std::move(*read));

    const std::string file_name = path.filename().native();
    const std::string shown_name = utf8::repaired(file_name);
    const auto extension = extension_of(file_name);
    if (!extension) return fail("Media file has no supported extension.");
    MediaMetadata metadata;
    metadata.name = media_name(file_name);
    const auto known = std::ranges::find(importable_extensions, *extension, &KindOfExtension::extension);
    if (known == std::end(importable_extensions)) return fail("Unsupported media extension '." + *extension + "'.");
    metadata.kind = known->kind;
    metadata.container = *extension;
    metadata.provenance = {utf8::is_valid(file_name) ? file_name : "media", utf8::repaired(path.native()), "desktop"};

    if (metadata.kind == MediaKind::AnimatedGif) {
        const GifMetadata gif = CORVANE_TRY(read_gif_metadata(bytes.span(), MediaDecodeLimits{}, shown_name));
        metadata.duration_seconds = gif.duration_seconds;
        metadata.dimensions = gif.dimensions;
        metadata.codec = "gif";
    } else {
        CORVANE_TRY(read_stream_metadata(bytes, *extension, shown_name, metadata));
    }
    auto asset = document::validate_media_asset(bytes, std::move(metadata));
    if (!asset) return fail(media_validation_message(asset.error()));

    ImportedMedia imported{std::move(*asset), {}, {}};
    if (imported.asset.metadata.kind != MediaKind::Audio)
        imported.poster = CORVANE_TRY(make_poster(imported.asset, shown_name));
    imported.waveform = waveform_of(imported.asset);
    return imported;
}

} // namespace corvane::media
