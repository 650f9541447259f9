#include "corvane_image/codecs/codecs.hpp"
#include "corvane_image/codecs/orientation.hpp"

#include <png.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>

namespace corvane::image {
namespace {

constexpr std::size_t signature_bytes = 8;
/// Length, type and CRC around each chunk's data.
constexpr std::size_t chunk_frame_bytes = 12;

/// Ancillary chunks whose contents no picture needs, which libpng would otherwise keep in memory, and inflate first
/// where they are compressed: a file of a few megabytes could make them gigabytes. They are skipped unread.
constexpr std::array<png_byte, 5 * 5> unread_chunks{'t', 'E', 'X', 't', 0,   'z', 'T', 'X', 't', 0,   'i', 'T', 'X',
                                                    't', 0,   'i', 'C', 'C', 'P', 0,   's', 'P', 'L', 'T', 0};

std::uint32_t big_endian_at(ByteSpan bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

bool named(std::string_view type) {
    return std::ranges::all_of(type, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

/// libpng takes the memory a chunk's length claims before it reads the chunk, so every length up to the image's
/// end is held against what the file holds first. A file that ends before its claims is damaged.
std::optional<std::string> overlong_chunk(ByteSpan bytes) {
    for (std::size_t at = signature_bytes; at + chunk_frame_bytes <= bytes.size();) {
        const std::uint32_t length = big_endian_at(bytes, at);
        const std::string_view type = text_of(bytes.subspan(at + 4, 4));
        const std::size_t left = bytes.size() - at - chunk_frame_bytes;
        if (length > left) {
            return fmt::format("the PNG chunk '{}' claims {} bytes where the file holds {} more",
                               named(type) ? type : "?", length, left);
        }
        if (type == "IEND") break;
        at += chunk_frame_bytes + length;
    }
    return std::nullopt;
}

/// libpng reports errors by `longjmp`, so the functions that call it hold no local with a destructor.
class PngReader {
public:
    explicit PngReader(ByteSpan bytes)
        : remaining_(bytes), png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, this, on_error, on_warning)),
          info_(png_create_info_struct(png_)) {
        png_set_read_fn(png_, this, on_read);
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, unread_chunks.data(),
                                    static_cast<int>(unread_chunks.size() / 5));
    }
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool read_header() {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_info(png_, info_);
        return true;
    }

    bool read_pixels(RgbaImage& image) {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_set_expand(png_);
        png_set_scale_16(png_);
        png_set_gray_to_rgb(png_);
        png_set_add_alpha(png_, 0xff, PNG_FILLER_AFTER);
        const int passes = png_set_interlace_handling(png_);
        png_read_update_info(png_, info_);
        for (int pass = 0; pass < passes; ++pass) {
            for (std::size_t row = 0; row < image.size.height; ++row) {
                png_read_row(png_, image.pixels.data() + row * image.size.width * rgba_pixel_bytes, nullptr);
            }
        }
        return true;
    }

    ImageSize size() const { return {png_get_image_width(png_, info_), png_get_image_height(png_, info_)}; }
    const std::string& error() const { return error_; }

private:
    [[noreturn]] static void on_error(png_structp png, png_const_charp message) {
        static_cast<PngReader*>(png_get_error_ptr(png))->error_ = message;
        png_longjmp(png, 1);
    }
    static void on_warning(png_structp, png_const_charp) {}
    static void on_read(png_structp png, png_bytep destination, std::size_t count) {
        ByteSpan& remaining = static_cast<PngReader*>(png_get_io_ptr(png))->remaining_;
        if (count > remaining.size()) png_error(png, truncated_file_error);
        std::copy_n(remaining.begin(), count, destination);
        remaining = remaining.subspan(count);
    }

    ByteSpan remaining_;
    std::string error_;
    png_structp png_;
    png_infop info_;
};

} // namespace

Result<ImageSize> read_png_size(ByteSpan bytes) {
    if (auto overlong = overlong_chunk(bytes)) return fail(std::move(*overlong));
    PngReader reader(bytes);
    if (!reader.read_header()) return fail(reader.error());
    return oriented_size(reader.size(), png_orientation(bytes));
}

Result<RgbaImage> decode_png(ByteSpan bytes, ImageSize) {
    if (auto overlong = overlong_chunk(bytes)) return fail(std::move(*overlong));
    PngReader reader(bytes);
    if (!reader.read_header()) return fail(reader.error());
    RgbaImage image = transparent_image(reader.size());
    if (!reader.read_pixels(image)) return fail(reader.error());
    return oriented(std::move(image), png_orientation(bytes));
}

} // namespace corvane::image
