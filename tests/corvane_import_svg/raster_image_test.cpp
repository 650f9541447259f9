#include "corvane_image/png_encoder.hpp"
#include "corvane_import_svg/raster_image.hpp"
#include "support/scratch_folder.hpp"

#include <gmock/gmock.h>

namespace corvane::import_svg {
namespace {

using testing::HasSubstr;

Bytes png_of(std::uint32_t width, std::uint32_t height) {
    return image::encode_png(Bytes(std::size_t{width} * height * 4, 128), {width, height}).value();
}

TEST(RasterImage, TakesAWholeImageWithinTheLimits) {
    for (const auto& [width, height] : {std::pair{1u, 1u}, std::pair{16384u, 1u}, std::pair{3u, 16384u}}) {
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
    EXPECT_THAT(check_raster_image(Bytes{'<', 's', 'v', 'g', '>'}, "x").error(), HasSubstr("not a PNG, JPEG"));
    EXPECT_THAT(check_raster_image({}, "x").error(), HasSubstr("empty"));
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
