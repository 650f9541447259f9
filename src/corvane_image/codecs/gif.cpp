#include "corvane_image/codecs/codecs.hpp"
#include "corvane_image/gif_decoder.hpp"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <limits>

namespace corvane::image {
namespace {

constexpr std::uint32_t milliseconds_per_delay_unit = 10;
constexpr GraphicsControlBlock default_control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};

struct RowPass {
    int first;
    int step;
};
constexpr std::array<RowPass, 1> sequential_passes{{{0, 1}}};
constexpr std::array<RowPass, 4> interlaced_passes{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};

int read_input(GifFileType* file, GifByteType* destination, int count) {
    ByteSpan& remaining = *static_cast<ByteSpan*>(file->UserData);
    const std::size_t taken = std::min(remaining.size(), static_cast<std::size_t>(count));
    std::copy_n(remaining.begin(), taken, destination);
    remaining = remaining.subspan(taken);
    return static_cast<int>(taken);
}

std::string describe(int code) {
    if (code == D_GIF_ERR_READ_FAILED) return truncated_file_error;
    const char* text = GifErrorString(code);
    return text ? text : "invalid GIF data";
}

/// The pixels of `canvas` under one row of a frame; frames may reach past the canvas.
std::span<std::uint8_t> row_under(RgbaImage& canvas, const GifImageDesc& frame, int row) {
    const auto width = static_cast<int>(canvas.size.width);
    const int y = frame.Top + row;
    if (y >= static_cast<int>(canvas.size.height) || frame.Left >= width) return {};
    const std::size_t first = static_cast<std::size_t>(y) * canvas.size.width + static_cast<std::size_t>(frame.Left);
    const auto count = static_cast<std::size_t>(std::min(frame.Width, width - frame.Left));
    return std::span(canvas.pixels).subspan(first * rgba_pixel_bytes, count * rgba_pixel_bytes);
}

void paint_row(std::span<std::uint8_t> pixels, std::span<const GifPixelType> indices, const ColorMapObject& palette,
               int transparent_index) {
    for (std::size_t x = 0; x < pixels.size() / rgba_pixel_bytes; ++x) {
        if (indices[x] == transparent_index || indices[x] >= palette.ColorCount) continue;
        const GifColorType color = palette.Colors[indices[x]];
        std::ranges::copy(std::array<std::uint8_t, 4>{color.Red, color.Green, color.Blue, 255},
                          &pixels[x * rgba_pixel_bytes]);
    }
}

} // namespace

struct GifDecoder::State {
    ByteSpan remaining;
    std::uint64_t max_bytes = 0;
    GifFileType* file = nullptr;
    GraphicsControlBlock control = default_control;
    bool at_image = false;
    bool at_end = false;
    RgbaImage canvas;

    ~State() {
        if (file) DGifCloseFile(file, nullptr);
    }

    bool read_extension() {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(file, &code, &block) == GIF_ERROR) return false;
        if (code == GRAPHICS_EXT_FUNC_CODE && block) DGifExtensionToGCB(block[0], block + 1, &control);
        while (block) {
            if (DGifGetExtensionNext(file, &block) == GIF_ERROR) return false;
        }
        return true;
    }

    /// Reads on to the next image or the end. Many writers leave out the trailer, so running out here is the end too.
    bool seek_image() {
        while (!at_image && !at_end) {
            GifRecordType record = TERMINATE_RECORD_TYPE;
            if (!remaining.empty() && DGifGetRecordType(file, &record) == GIF_ERROR) return false;
            if (record == EXTENSION_RECORD_TYPE && !read_extension()) return false;
            at_image = record == IMAGE_DESC_RECORD_TYPE;
            at_end = record == TERMINATE_RECORD_TYPE;
        }
        return true;
    }

    bool paint_image(RgbaImage& target, const ColorMapObject& palette) {
        const GifImageDesc& frame = file->Image;
        std::vector<GifPixelType> indices(static_cast<std::size_t>(frame.Width));
        using Passes = std::span<const RowPass>;
        for (const RowPass pass : frame.Interlace ? Passes(interlaced_passes) : Passes(sequential_passes)) {
            for (int row = pass.first; row < frame.Height; row += pass.step) {
                if (DGifGetLine(file, indices.data(), frame.Width) == GIF_ERROR) return false;
                paint_row(row_under(target, frame, row), indices, palette, control.TransparentColor);
            }
        }
        return true;
    }

    /// Leaves in `canvas` what the next frame is drawn over.
    void dispose(const RgbaImage& shown) {
        if (control.DisposalMode == DISPOSE_PREVIOUS) return;
        canvas = shown;
        if (control.DisposalMode != DISPOSE_BACKGROUND) return;
        for (int row = 0; row < file->Image.Height; ++row) std::ranges::fill(row_under(canvas, file->Image, row), 0);
    }
};

GifDecoder::GifDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
GifDecoder::GifDecoder(GifDecoder&&) noexcept = default;
GifDecoder& GifDecoder::operator=(GifDecoder&&) noexcept = default;
GifDecoder::~GifDecoder() = default;

Result<GifDecoder> GifDecoder::open(ByteSpan bytes, std::uint64_t max_bytes) {
    auto state = std::make_unique<State>();
    state->remaining = bytes;
    state->max_bytes = max_bytes;
    int error = 0;
    state->file = DGifOpen(&state->remaining, read_input, &error);
    if (!state->file) return fail(describe(error));
    if (!state->seek_image()) return fail(describe(state->file->Error));
    if (!state->at_image) return fail("file does not contain any image data");
    return GifDecoder(std::move(state));
}

ImageSize GifDecoder::size() const {
    return {static_cast<std::uint32_t>(state_->file->SWidth), static_cast<std::uint32_t>(state_->file->SHeight)};
}

Result<std::optional<GifFrame>> GifDecoder::next_frame() {
    State& state = *state_;
    if (!state.seek_image()) return fail(describe(state.file->Error));
    if (state.at_end) return std::optional<GifFrame>();
    if (DGifGetImageHeader(state.file) == GIF_ERROR) return fail(describe(state.file->Error));

    const GifImageDesc& header = state.file->Image;
    const ImageSize frame_size{static_cast<std::uint32_t>(header.Width), static_cast<std::uint32_t>(header.Height)};
    for (const ImageSize checked : {size(), frame_size}) {
        if (checked.pixel_count() > state.max_bytes / rgba_pixel_bytes) {
            return fail(memory_limit_error(checked, state.max_bytes));
        }
    }
    if (frame_size.pixel_count() == 0) return fail("GIF frame has no pixels");
    const ColorMapObject* palette = header.ColorMap ? header.ColorMap : state.file->SColorMap;
    if (!palette) return fail(describe(D_GIF_ERR_NO_COLOR_MAP));

    GifFrame frame{state.canvas.pixels.empty() ? transparent_image(size()) : state.canvas,
                   static_cast<std::uint32_t>(state.control.DelayTime) * milliseconds_per_delay_unit};
    if (!state.paint_image(frame.image, *palette)) return fail(describe(state.file->Error));
    state.dispose(frame.image);
    state.control = default_control;
    state.at_image = false;
    return frame;
}

Result<ImageSize> read_gif_size(ByteSpan bytes) {
    const auto decoder = CORVANE_TRY(GifDecoder::open(bytes, 0));
    return decoder.size();
}

Result<RgbaImage> decode_gif(ByteSpan bytes, ImageSize) {
    // The canvas is all that takes memory, and the caller has checked its size.
    auto decoder = CORVANE_TRY(GifDecoder::open(bytes, std::numeric_limits<std::uint64_t>::max()));
    auto frame = CORVANE_TRY(decoder.next_frame());
    return std::move(frame->image);
}

} // namespace corvane::image
