#include "corvane_image/codecs/codecs.hpp"
#include "corvane_image/codecs/orientation.hpp"

#include <array>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
// jerror.h needs the declarations of jpeglib.h.
#include <jerror.h>

namespace corvane::image {
namespace {

constexpr int exif_marker = JPEG_APP0 + 1;
constexpr unsigned largest_marker_length = 0xFFFF;

/// Four-channel JPEG files store their inks inverted, so 255 is bare paper.
void convert_inks_to_rgba(std::span<std::uint8_t> pixels) {
    for (std::size_t start = 0; start < pixels.size(); start += rgba_pixel_bytes) {
        const int key = pixels[start + 3];
        for (std::size_t channel = start; channel < start + 3; ++channel) {
            pixels[channel] = static_cast<std::uint8_t>((pixels[channel] * key + 127) / 255);
        }
        pixels[start + 3] = 255;
    }
}

/// libjpeg reports errors by `longjmp`, so the functions that call it hold no local with a destructor.
class JpegReader {
public:
    explicit JpegReader(ByteSpan bytes) : bytes_(bytes) {
        jpeg_.err = jpeg_std_error(&errors_);
        jpeg_.client_data = this;
        errors_.error_exit = on_error;
        errors_.emit_message = on_message;
    }
    ~JpegReader() { jpeg_destroy_decompress(&jpeg_); }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    bool read_header() {
        if (setjmp(on_failure_)) return false;
        jpeg_create_decompress(&jpeg_);
        jpeg_mem_src(&jpeg_, bytes_.data(), bytes_.size());
        jpeg_save_markers(&jpeg_, exif_marker, largest_marker_length);
        jpeg_read_header(&jpeg_, TRUE);
        return true;
    }

    bool read_pixels(RgbaImage& image) {
        if (setjmp(on_failure_)) return false;
        jpeg_.out_color_space = has_inks() ? JCS_CMYK : JCS_EXT_RGBA;
        jpeg_start_decompress(&jpeg_);
        while (jpeg_.output_scanline < image.size.height) {
            JSAMPROW row = image.pixels.data() + rgba_pixel_bytes * jpeg_.output_scanline * image.size.width;
            jpeg_read_scanlines(&jpeg_, &row, 1);
        }
        if (has_inks()) convert_inks_to_rgba(image.pixels);
        return true;
    }

    /// As stored, before the orientation turns it.
    ImageSize size() const { return {jpeg_.image_width, jpeg_.image_height}; }

    /// The first EXIF segment's; other APP1 segments hold other metadata.
    Orientation orientation() const {
        for (const jpeg_marker_struct* marker = jpeg_.marker_list; marker; marker = marker->next) {
            const ByteSpan payload(marker->data, marker->data_length);
            if (marker->marker == exif_marker && is_exif_segment(payload)) return exif_orientation(payload);
        }
        return Orientation::Upright;
    }
    std::string error() const { return message_.data(); }

private:
    bool has_inks() const { return jpeg_.jpeg_color_space == JCS_CMYK || jpeg_.jpeg_color_space == JCS_YCCK; }

    [[noreturn]] static void on_error(j_common_ptr jpeg) {
        auto& reader = *static_cast<JpegReader*>(jpeg->client_data);
        jpeg->err->format_message(jpeg, reader.message_.data());
        std::longjmp(reader.on_failure_, 1);
    }

    /// Left alone, libjpeg only warns of a truncated file and paints the rest grey.
    static void on_message(j_common_ptr jpeg, int level) {
        if (level < 0 && jpeg->err->msg_code == JWRN_JPEG_EOF) on_error(jpeg);
    }

    ByteSpan bytes_;
    jpeg_decompress_struct jpeg_{};
    jpeg_error_mgr errors_{};
    std::jmp_buf on_failure_{};
    std::array<char, JMSG_LENGTH_MAX> message_{};
};

} // namespace

// A picture is its size and pixels as shown, the way a camera's orientation tag says to show it.
Result<ImageSize> read_jpeg_size(ByteSpan bytes) {
    JpegReader reader(bytes);
    if (!reader.read_header()) return fail(reader.error());
    return oriented_size(reader.size(), reader.orientation());
}

Orientation jpeg_orientation(ByteSpan bytes) {
    JpegReader reader(bytes);
    return reader.read_header() ? reader.orientation() : Orientation::Upright;
}

Result<RgbaImage> decode_jpeg(ByteSpan bytes, ImageSize) {
    JpegReader reader(bytes);
    if (!reader.read_header()) return fail(reader.error());
    RgbaImage image = transparent_image(reader.size());
    if (!reader.read_pixels(image)) return fail(reader.error());
    return oriented(std::move(image), reader.orientation());
}

} // namespace corvane::image
