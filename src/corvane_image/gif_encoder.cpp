#include "corvane_image/gif_encoder.hpp"

#include <fmt/format.h>
#include <gif_lib.h>

#include <array>

namespace corvane::image {
namespace {

constexpr GifByteType gif_trailer = ';';

/// Writes to the encoder's file; once that is gone, writes nothing.
int write_output(GifFileType* file, const GifByteType* bytes, int count) {
    const auto* target = static_cast<const File*>(file->UserData);
    if (!target) return count;
    return target->write_all(ByteSpan(bytes, static_cast<std::size_t>(count))) ? count : 0;
}

std::string gif_error(int code) {
    const char* text = GifErrorString(code);
    return text ? text : fmt::format("GIF error {}", code);
}

int append_output(GifFileType* file, const GifByteType* bytes, int count) {
    auto* target = static_cast<Bytes*>(file->UserData);
    target->insert(target->end(), bytes, bytes + count);
    return count;
}

/// The frame's control extension, descriptor, colour table and compressed rows, through `file`.
Result<void> put_frame(GifFileType* file, const QuantizedFrame& frame, ImageSize size, std::uint16_t delay) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_BACKGROUND;
    control.DelayTime = delay;
    control.TransparentColor = frame.transparent ? *frame.transparent : NO_TRANSPARENT_COLOR;
    std::array<GifByteType, 4> extension{};
    EGifGCBToExtension(&control, extension.data());
    if (EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, extension.size(), extension.data()) == GIF_ERROR) {
        return fail(gif_error(file->Error));
    }
    int table_size = 2;
    while (static_cast<std::size_t>(table_size) < frame.palette.size()) table_size *= 2;
    std::vector<GifColorType> colours(static_cast<std::size_t>(table_size));
    for (std::size_t i = 0; i < frame.palette.size(); ++i) {
        colours[i] = {frame.palette[i][0], frame.palette[i][1], frame.palette[i][2]};
    }
    const std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(GifMakeMapObject(table_size, colours.data()),
                                                                           GifFreeMapObject);
    if (!map) return fail("the colour table could not be made");
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    if (EGifPutImageDesc(file, 0, 0, width, height, false, map.get()) == GIF_ERROR) {
        return fail(gif_error(file->Error));
    }
    auto* row = const_cast<GifPixelType*>(frame.indices.data());
    for (int y = 0; y < height; ++y, row += width) {
        if (EGifPutLine(file, row, width) == GIF_ERROR) return fail(gif_error(file->Error));
    }
    return {};
}

Result<void> check_canvas(ImageSize size) {
    if (size.width > 65535 || size.height > 65535) return fail("out of range integral type conversion attempted");
    return {};
}

} // namespace

struct GifEncoder::State {
    GifFileType* file = nullptr;
    ImageSize size;
    ~State() {
        if (file) EGifCloseFile(file, nullptr);
    }
};

GifEncoder::GifEncoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
GifEncoder::GifEncoder(GifEncoder&&) noexcept = default;
GifEncoder& GifEncoder::operator=(GifEncoder&&) noexcept = default;
GifEncoder::~GifEncoder() = default;

Result<GifEncoder> GifEncoder::create(const File& file, ImageSize size) {
    CORVANE_TRY(check_canvas(size));
    auto state = std::make_unique<State>();
    state->size = size;
    int error = 0;
    state->file = EGifOpen(const_cast<File*>(&file), write_output, &error);
    if (!state->file) return fail(gif_error(error));
    EGifSetGifVersion(state->file, true);
    if (EGifPutScreenDesc(state->file, static_cast<int>(size.width), static_cast<int>(size.height), 8, 0, nullptr) ==
        GIF_ERROR) {
        return fail(gif_error(state->file->Error));
    }
    return GifEncoder(std::move(state));
}

Result<void> GifEncoder::write_loop_forever() {
    static constexpr std::array<GifByteType, 11> application{'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static constexpr std::array<GifByteType, 3> forever{1, 0, 0};
    GifFileType* file = state_->file;
    if (EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(file, application.size(), application.data()) == GIF_ERROR ||
        EGifPutExtensionBlock(file, forever.size(), forever.data()) == GIF_ERROR ||
        EGifPutExtensionTrailer(file) == GIF_ERROR) {
        return fail(gif_error(file->Error));
    }
    return {};
}

Result<Bytes> encode_gif_frame(const QuantizedFrame& frame, ImageSize size, std::uint16_t delay) {
    CORVANE_TRY(check_canvas(size));
    Bytes bytes;
    int error = 0;
    // The library writes whole files only: the frame is what it writes after the header of a file of its own.
    const std::unique_ptr<GifFileType, void (*)(GifFileType*)> file(EGifOpen(&bytes, append_output, &error),
                                                                    [](GifFileType* f) { EGifCloseFile(f, nullptr); });
    if (!file) return fail(gif_error(error));
    EGifSetGifVersion(file.get(), true);
    if (EGifPutScreenDesc(file.get(), static_cast<int>(size.width), static_cast<int>(size.height), 8, 0, nullptr) ==
        GIF_ERROR) {
        return fail(gif_error(file->Error));
    }
    const std::size_t header = bytes.size();
    CORVANE_TRY(put_frame(file.get(), frame, size, delay));
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(header), bytes.end());
}

Result<void> GifEncoder::write_encoded_frame(ByteSpan frame) {
    const auto* target = static_cast<const File*>(state_->file->UserData);
    if (auto written = target->write_all(frame); !written) return fail(written.error().message());
    return {};
}

Result<void> GifEncoder::finish() {
    GifFileType* file = std::exchange(state_->file, nullptr);
    // The library writes the trailer when it closes but does not look at whether the write succeeded, so the
    // trailer is written here and the library's own goes nowhere.
    const auto* target = static_cast<const File*>(file->UserData);
    const auto written = target->write_all(ByteSpan(&gif_trailer, 1));
    file->UserData = nullptr;
    int error = 0;
    if (EGifCloseFile(file, &error) == GIF_ERROR) return fail(gif_error(error));
    if (!written) return fail(written.error().message());
    return {};
}

} // namespace corvane::image
