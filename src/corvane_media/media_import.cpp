#include "corvane_media/media_import.hpp"

#include "corvane_base/file.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_image/gif_decoder.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_media/ffmpeg/media_decoder.hpp"
#include "corvane_media/ffmpeg/media_length.hpp"
#include "corvane_media/ffmpeg/probe.hpp"
#include "corvane_media/gif/animated_gif.hpp"
#include "corvane_media/media_failure.hpp"

#include <fmt/format.h>

namespace corvane::media {
namespace {

using document::MediaKind;
using document::MediaMetadata;

constexpr std::uint64_t max_import_bytes = std::uint64_t{128} << 20;
constexpr std::uint64_t waveform_buckets = 64;
constexpr std::uint32_t waveform_sample_rate_hz = 8000;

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

Result<GifMetadata> read_gif_metadata(ByteSpan bytes, const MediaDecodeLimits& limits, const std::string& shown_name) {
    const auto refused = [&](const MediaError& error) { return fail(describe_media_failure(error, shown_name)); };
    // One picture may take as much as all of them together; the decoder holds the canvas and the frame it draws.
    auto decoder = image::GifDecoder::open(bytes, limits.max_decoded_bytes);
    if (!decoder) return refused(media_errors::DecodeFailed{decoder.error()});
    if (auto canvas = check_gif_canvas(decoder->size().width, decoder->size().height, limits); !canvas)
        return refused(canvas.error());
    GifMetadata metadata;
    std::uint64_t frames = 0;
    std::uint64_t decoded = 0;
    while (true) {
        auto frame = decoder->next_frame();
        if (!frame) return refused(media_errors::DecodeFailed{frame.error()});
        if (!*frame) break;
        const auto [width, height] = (*frame)->image.size;
        const std::uint64_t size = (*frame)->image.pixels.size();
        decoded = size > UINT64_MAX - decoded ? UINT64_MAX : decoded + size;
        if (decoded > limits.max_decoded_bytes)
            return refused(media_errors::LimitExceeded{"decoded GIF", limits.max_decoded_bytes});
        if (++frames > limits.max_gif_frames)
            return refused(media_errors::LimitExceeded{"GIF frame count", limits.max_gif_frames});
        metadata.duration_seconds += gif_delay_seconds((*frame)->delay_milliseconds);
        metadata.dimensions = {width, height};
    }
    if (frames == 0) return refused(media_errors::InvalidOutput{"animated GIF has no frames"});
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
        return fail(describe_damaged_media(shown_name, media_validation_message(checked.error())));

    const CancelFlag never;
    auto probe = probe_media(config.max_decoder_input, {bytes.span(), extension}, config, never);
    if (!probe) return fail(describe_media_failure(probe.error(), shown_name));
    const MediaStream* video = first_video_stream(probe->streams);
    const MediaStream* audio = first_audio_stream(probe->streams);
    // A file cut inside its header still states a length, but the streams it describes are gone, of no known kind,
    // or without a size.
    if (video) {
        const std::uint32_t width = video->width.value_or(0), height = video->height.value_or(0);
        if (width < 1 || height < 1) return fail(describe_damaged_media(shown_name, "its pictures have no size"));
        constexpr std::uint32_t largest = MediaDecodeLimits{}.max_frame_dimension;
        if (width > largest || height > largest)
            return fail(describe_media_failure(media_errors::LimitExceeded{"frame dimensions", largest}, shown_name));
        metadata.dimensions = document::PixelDimensions{width, height};
    }
    const bool has_sound = audio && audio->sample_rate_hz.value_or(0) != 0 && audio->channels.value_or(0) != 0;
    if (metadata.kind == MediaKind::Video && !video)
        return fail(audio ? fmt::format("'{}' holds sound but no pictures, and a .{} file is imported as video.",
                                        shown_name, extension)
                          : describe_damaged_media(shown_name, "it holds no pictures"));
    if (metadata.kind == MediaKind::Audio && !has_sound)
        return fail(video && !audio ? fmt::format("'{}' holds pictures but no sound, and a .{} file is imported as "
                                                  "sound.",
                                                  shown_name, extension)
                                    : describe_damaged_media(shown_name, "it holds no sound"));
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
    if (!png)
        return fail(fmt::format("'{}' could not be imported: its first picture could not be stored ({}).", shown_name,
                                png.error()));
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
    const std::string file_name = path.filename().native();
    const std::string shown_name = utf8::repaired(file_name);
    const auto too_large = [&](std::uint64_t size) {
        return fail(
            fmt::format("'{}' is too large ({} bytes; the maximum is {} bytes).", shown_name, size, max_import_bytes));
    };
    const auto unreadable = [&](const std::error_code& error) {
        return fail(fmt::format("'{}' could not be read: {}.", shown_name, error.message()));
    };
    const auto size = regular_file_size(path);
    if (!size) return unreadable(size.error());
    if (*size > max_import_bytes) return too_large(*size);
    auto read = read_file(path, max_import_bytes);
    if (!read) return read.error().is_too_large() ? too_large(read.error().size) : unreadable(read.error().cause);
    const SharedBytes bytes(std::move(*read));

    const auto extension = extension_of(file_name);
    if (!extension)
        return fail(fmt::format("'{}' has no file extension that says what kind of media it is, such as .mp4, .gif "
                                "or .wav.",
                                shown_name));
    MediaMetadata metadata;
    metadata.name = media_name(file_name);
    const auto known = std::ranges::find(importable_extensions, *extension, &KindOfExtension::extension);
    if (known == std::end(importable_extensions))
        return fail(
            fmt::format("'{}' cannot be imported: '.{}' is not a supported media extension.", shown_name, *extension));
    if (bytes.empty()) return fail(fmt::format("'{}' is empty.", shown_name));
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
    if (!asset) return fail(describe_damaged_media(shown_name, media_validation_message(asset.error())));

    ImportedMedia imported{std::move(*asset), {}, {}};
    if (imported.asset.metadata.kind != MediaKind::Audio)
        imported.poster = CORVANE_TRY(make_poster(imported.asset, shown_name));
    imported.waveform = waveform_of(imported.asset);
    return imported;
}

} // namespace corvane::media
