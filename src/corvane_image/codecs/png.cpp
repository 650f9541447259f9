#include "corvane_image/codecs/codecs.hpp"

#include <png.h>

#include <algorithm>

namespace corvane::image {
namespace {

/// libpng reports errors by `longjmp`, so the functions that call it hold no local with a destructor.
class PngReader {
public:
    explicit PngReader(ByteSpan bytes)
        : remaining_(bytes), png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, this, on_error, on_warning)),
          info_(png_create_info_struct(png_)) {
        png_set_read_fn(png_, this, on_read);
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
    PngReader reader(bytes);
    if (!reader.read_header()) return fail(reader.error());
    return reader.size();
}

Result<RgbaImage> decode_png(ByteSpan bytes, ImageSize size) {
    PngReader reader(bytes);
    RgbaImage image = transparent_image(size);
    if (!reader.read_header() || !reader.read_pixels(image)) return fail(reader.error());
    return image;
}

} // namespace corvane::image
