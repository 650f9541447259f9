#include "corvane_image/png_encoder.hpp"
#include "corvane_import_svg/raster_image.hpp"
#include "support/exif_photo.hpp"
#include "support/scratch_folder.hpp"
#include "support/shell_command.hpp"

#include <gmock/gmock.h>

namespace corvane::import_svg {
namespace {

using testing::HasSubstr;

Bytes png_of(std::uint32_t width, std::uint32_t height) {
    return image::encode_png(Bytes(std::size_t{width} * height * 4, 128), {width, height}).value();
}

TEST(RasterImage, TakesAWholeImageWithinTheLimits) {
    // 6000 × 6000 is more pixel memory than the file may take, but no more than a layer draws.
    for (const auto& [width, height] :
         {std::pair{1u, 1u}, std::pair{16384u, 1u}, std::pair{3u, 16384u}, std::pair{6000u, 6000u}}) {
        const auto image = check_raster_image(png_of(width, height), "photo");
        ASSERT_TRUE(image) << image.error();
        EXPECT_EQ(image->width, width);
        EXPECT_EQ(image->height, height);
        EXPECT_EQ(image->format, document::ImageFormat::Png);
        EXPECT_EQ(image->name, "photo");
    }
}

TEST(RasterImage, RefusesWhatItCannotTake) {
    EXPECT_THAT(check_raster_image(png_of(16385, 1), "x").error(), HasSubstr("each side must be 1 to 16384"));
    Bytes cut = png_of(64, 64);
    cut.resize(cut.size() - 20);
    EXPECT_THAT(check_raster_image(std::move(cut), "x").error(), HasSubstr("image data is invalid"));
    Bytes header_only = png_of(64, 64);
    header_only.resize(20);
    EXPECT_THAT(check_raster_image(std::move(header_only), "x").error(), HasSubstr("image data is invalid"));
    EXPECT_THAT(check_raster_image(Bytes{'<', 's', 'v', 'g', '>'}, "x").error(), HasSubstr("not a PNG, JPEG"));
    EXPECT_THAT(check_raster_image({}, "x").error(), HasSubstr("empty"));
    // A header that claims more pixels than a layer can draw is refused before any are decoded.
    Bytes huge = png_of(1, 1);
    for (const std::size_t side : {16, 20}) {
        huge[side + 2] = 0x40; // 16384, big-endian
        huge[side + 3] = 0x00;
    }
    std::uint32_t crc = 0xffffffff; // over the header chunk's type and data, as the format checks it
    for (std::size_t at = 12; at < 29; ++at) {
        crc ^= huge[at];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    crc ^= 0xffffffff;
    for (int byte = 0; byte < 4; ++byte) huge[29 + byte] = static_cast<std::uint8_t>(crc >> (24 - 8 * byte));
    EXPECT_THAT(check_raster_image(std::move(huge), "x").error(), HasSubstr("a layer can draw at most"));
}

// A phone held upright stores its photo lying on its side and says so in the file; the layer stands upright.
TEST(RasterImage, TakesAPhotoAsTheCameraThatTookItWasHeld) {
    const auto stored = test::run_command("ffmpeg -v error -f lavfi -i color=red:320x240 -frames:v 1 -c:v mjpeg -f "
                                          "image2pipe -");
    ASSERT_TRUE(stored.succeeded);
    const auto image =
        check_raster_image(test::with_exif_orientation(Bytes(stored.text.begin(), stored.text.end()), 6), "portrait");
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->width, 240u);
    EXPECT_EQ(image->height, 320u);
    EXPECT_EQ(image->format, document::ImageFormat::Jpeg);
}

TEST(RasterImage, ReadsAFileNamedByItsStem) {
    const test::ScratchFolder folder;
    const auto path = folder.write("Holiday Photo.PNG", text_of(png_of(2, 3)));
    const auto image = read_raster_image_file(path);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->name, "Holiday Photo");
    EXPECT_THAT(read_raster_image_file(folder / "missing.png").error(), HasSubstr("could not read image file"));
}

} // namespace
} // namespace corvane::import_svg
