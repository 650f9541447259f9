#include "corvane_image/decode.hpp"
#include "corvane_image/gif_decoder.hpp"
#include "corvane_image/gif_encoder.hpp"
#include "corvane_image/png_encoder.hpp"
#include "support/exif_photo.hpp"
#include "support/picture.hpp"
#include "support/resident_peak.hpp"
#include "support/shell_command.hpp"

#include <fmt/format.h>
#include <libdeflate.h>

#include <csignal>
#include <unistd.h>

namespace corvane::image {
namespace {

using test::is_about;
using testing::HasSubstr;

Bytes to_bytes(std::string_view text) { return {text.begin(), text.end()}; }

/// A 32 x 16 picture from ffmpeg: red, with its top right quarter blue.
Bytes sample_file(const std::string& codec_options) {
    const auto output = test::run_command("ffmpeg -v error -f lavfi -i "
                                          "'color=red:32x16,drawbox=16:0:16:8:blue:fill' -frames:v 1 " +
                                          codec_options + " -f image2pipe -");
    EXPECT_TRUE(output.succeeded) << codec_options;
    return to_bytes(output.text);
}

TEST(Decode, ReadsEveryFormatAndRefusesItTruncatedOrOversized) {
    const std::pair<Format, std::string> cases[] = {
        {Format::Png, "-c:v png -pix_fmt rgb24"},
        {Format::Png, "-c:v png -pix_fmt rgba64be -flags +ildct"},
        {Format::Png, "-c:v png -pix_fmt pal8"},
        {Format::Jpeg, "-c:v mjpeg -q:v 1 -pix_fmt yuvj444p"},
        {Format::Gif, "-c:v gif"},
        {Format::Bmp, "-c:v bmp -pix_fmt bgr24"},
        {Format::WebP, "-c:v libwebp -lossless 1"},
    };
    for (const auto& [format, options] : cases) {
        SCOPED_TRACE(options);
        const Bytes file = sample_file(options);
        EXPECT_EQ(detect_format(file), format);
        EXPECT_EQ(read_size(file, format), (ImageSize{32, 16}));

        const auto image = decode_rgba(file, format, {.max_bytes = 32 * 16 * 4, .max_dimension = 32});
        ASSERT_TRUE(image) << image.error();
        const test::Picture picture{image->pixels, 32, 16};
        EXPECT_THAT(picture.at(28, 13), is_about({255, 0, 0, 255}, 6));
        EXPECT_THAT(picture.at(28, 2), is_about({0, 0, 255, 255}, 6));

        EXPECT_THAT(decode_rgba(file, format, {.max_bytes = 2047}).error(), HasSubstr("memory limit of 2047"));
        EXPECT_THAT(decode_rgba(file, format, {.max_dimension = 31}).error(), HasSubstr("31 pixels per side"));
        // The last bytes of some formats close the file and hold no pixels.
        const std::size_t closing_bytes = 24;
        for (std::size_t length = 0; length + closing_bytes < file.size(); ++length) {
            ASSERT_FALSE(decode_rgba(ByteSpan(file).first(length), format)) << length << " bytes";
        }
    }
}

// The stored picture is 32 x 16, red with its top right quarter blue; each orientation shows that quarter elsewhere.
TEST(Decode, ShowsAPhotoAsItsCameraOrientationSays) {
    struct Case {
        std::uint16_t orientation;
        ImageSize size;
        std::pair<int, int> blue, red;
    };
    const Case cases[] = {
        {1, {32, 16}, {28, 2}, {3, 13}},  {2, {32, 16}, {3, 2}, {28, 2}},  {3, {32, 16}, {3, 13}, {28, 2}},
        {4, {32, 16}, {28, 13}, {28, 2}}, {5, {16, 32}, {2, 28}, {13, 3}}, {6, {16, 32}, {13, 28}, {2, 3}},
        {7, {16, 32}, {13, 3}, {2, 28}},  {8, {16, 32}, {2, 3}, {13, 28}}, {0, {32, 16}, {28, 2}, {3, 13}},
        {9, {32, 16}, {28, 2}, {3, 13}},
    };
    const Bytes stored = sample_file("-c:v mjpeg -q:v 1 -pix_fmt yuvj444p");
    for (const std::string_view order : {"II", "MM"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << order << " " << c.orientation);
            const Bytes file = test::with_exif_orientation(stored, c.orientation, order);
            EXPECT_EQ(read_size(file, Format::Jpeg), c.size);
            const auto image = decode_rgba(file, Format::Jpeg);
            ASSERT_TRUE(image) << image.error();
            ASSERT_EQ(image->size, c.size);
            const test::Picture picture{image->pixels, c.size.width, c.size.height};
            EXPECT_THAT(picture.at(c.blue.first, c.blue.second), is_about({0, 0, 255, 255}, 6));
            EXPECT_THAT(picture.at(c.red.first, c.red.second), is_about({255, 0, 0, 255}, 6));
        }
    }
    // A segment cut inside its directory says nothing of the orientation, and the file is read as stored.
    Bytes cut = test::with_exif_orientation(stored, 6);
    cut[5] = 26;
    EXPECT_EQ(read_size(cut, Format::Jpeg), (ImageSize{32, 16}));
}

// PNG and WebP files hold the same EXIF metadata in a chunk of their own, which says the same.
TEST(Decode, ShowsAPngOrWebPAsItsOrientationSays) {
    const Bytes png = sample_file("-c:v png -pix_fmt rgb24");
    const Bytes webp = sample_file("-c:v libwebp -lossless 1");
    struct Case {
        Format format;
        Bytes file;
        ImageSize size;
        std::pair<int, int> blue, red;
    };
    const Case cases[] = {
        {Format::Png, test::with_png_exif(png, 6), {16, 32}, {13, 28}, {2, 3}},
        {Format::Png, test::with_png_exif(png, 3), {32, 16}, {3, 13}, {28, 2}},
        {Format::WebP, test::with_webp_exif(webp, 32, 16, 8), {16, 32}, {2, 3}, {13, 28}},
        {Format::WebP, test::with_webp_exif(webp, 32, 16, 1), {32, 16}, {28, 2}, {3, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.format) << " " << c.size.width);
        EXPECT_EQ(read_size(c.file, c.format), c.size);
        const auto image = decode_rgba(c.file, c.format);
        ASSERT_TRUE(image) << image.error();
        ASSERT_EQ(image->size, c.size);
        const test::Picture picture{image->pixels, c.size.width, c.size.height};
        EXPECT_THAT(picture.at(c.blue.first, c.blue.second), is_about({0, 0, 255, 255}, 6));
        EXPECT_THAT(picture.at(c.red.first, c.red.second), is_about({255, 0, 0, 255}, 6));
    }
    EXPECT_TRUE(is_stored_turned(cases[0].file, Format::Png));
    EXPECT_FALSE(is_stored_turned(cases[3].file, Format::WebP));
}

void put_big_endian(Bytes& file, std::size_t at, std::uint32_t value, int bytes) {
    for (int index = 0; index < bytes; ++index)
        file[at + index] = static_cast<std::uint8_t>(value >> 8 * (bytes - 1 - index));
}

void put_little_endian(Bytes& file, std::size_t at, std::uint32_t value, int bytes) {
    for (int index = 0; index < bytes; ++index) file[at + index] = static_cast<std::uint8_t>(value >> 8 * index);
}

/// The CRC-32 that closes a PNG chunk.
std::uint32_t png_crc(ByteSpan bytes) {
    std::uint32_t crc = 0xffffffff;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xedb88320 : 0);
    }
    return ~crc;
}

TEST(Decode, RefusesAHeaderThatClaimsTooManyPixelsBeforeTakingTheirMemory) {
    const auto forged = [](Format format, const std::string& options) {
        Bytes file = sample_file(options);
        switch (format) {
        case Format::Png:
            put_big_endian(file, 16, 100'000, 4);
            put_big_endian(file, 20, 100'000, 4);
            put_big_endian(file, 29, png_crc(ByteSpan(file).subspan(12, 17)), 4);
            break;
        case Format::Jpeg: {
            const auto frame = std::ranges::search(file, std::array<std::uint8_t, 2>{0xff, 0xc0});
            const auto at = static_cast<std::size_t>(frame.begin() - file.begin());
            put_big_endian(file, at + 5, 65'000, 2);
            put_big_endian(file, at + 7, 65'000, 2);
            break;
        }
        case Format::Gif:
            put_little_endian(file, 6, 65'535, 2);
            put_little_endian(file, 8, 65'535, 2);
            break;
        case Format::Bmp:
            put_little_endian(file, 18, 100'000, 4);
            put_little_endian(file, 22, 100'000, 4);
            break;
        case Format::WebP: put_little_endian(file, 21, (file[24] & 0xf0u) << 24 | 0x0fffffff, 4); break;
        case Format::RadianceHdr: break;
        }
        return file;
    };
    const std::pair<Format, std::string> cases[] = {
        {Format::Png, "-c:v png"},
        {Format::Jpeg, "-c:v mjpeg"},
        {Format::Gif, "-c:v gif"},
        {Format::Bmp, "-c:v bmp"},
        {Format::WebP, "-c:v libwebp -lossless 1"},
    };
    for (const auto& [format, options] : cases) {
        SCOPED_TRACE(options);
        const Bytes file = forged(format, options);
        EXPECT_GE(read_size(file, format).value().pixel_count(), std::uint64_t{1} << 28);
        EXPECT_THAT(decode_rgba(file, format).error(), HasSubstr("exceeds the memory limit of 536870912 bytes"));
    }
}

/// A chunk of `type` around `data`, whose length field claims `claimed` bytes.
Bytes png_chunk(std::string_view type, ByteSpan data, std::uint32_t claimed) {
    Bytes chunk(8);
    put_big_endian(chunk, 0, claimed, 4);
    std::ranges::copy(type, chunk.begin() + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    const std::uint32_t crc = png_crc(ByteSpan(chunk).subspan(4));
    chunk.resize(chunk.size() + 4);
    put_big_endian(chunk, chunk.size() - 4, crc, 4);
    return chunk;
}

/// `file` with `chunks` after its header chunk.
Bytes with_chunks(Bytes file, const std::vector<Bytes>& chunks) {
    constexpr std::size_t after_header = 33;
    for (auto chunk = chunks.rbegin(); chunk != chunks.rend(); ++chunk)
        file.insert(file.begin() + after_header, chunk->begin(), chunk->end());
    return file;
}

/// Below this, a refusal took no memory for what a file only claims.
constexpr std::uint64_t claimed_memory_bound = 64 << 20;

void expect_little_taken_since(std::uint64_t peak_before) {
    if constexpr (test::peak_tells_what_is_held) {
        EXPECT_LT(test::resident_peak() - peak_before, claimed_memory_bound);
    }
}

TEST(Decode, RefusesAPngChunkLongerThanTheFileBeforeTakingItsMemory) {
    const Bytes small = encode_png(Bytes(16 * 16 * 4, 200), {16, 16}).value();
    const Bytes body(900, 'x');
    // A length that claims 2 GB in the chunks that libpng reads into memory, inflates, or skips, and in the pixels.
    for (const std::string_view type : {"tEXt", "zTXt", "iTXt", "iCCP", "eXIf", "sPLT", "prVt", "IDAT"}) {
        SCOPED_TRACE(type);
        const Bytes file = with_chunks(small, {png_chunk(type, body, 2'000'000'000)});
        const std::uint64_t before = test::forget_peak();
        const auto size = read_size(file, Format::Png);
        const auto image = decode_rgba(file, Format::Png);
        expect_little_taken_since(before);
        ASSERT_FALSE(size);
        EXPECT_THAT(size.error(), HasSubstr(fmt::format("chunk '{}' claims 2000000000 bytes", type)));
        ASSERT_FALSE(image);
        EXPECT_THAT(image.error(), HasSubstr("claims 2000000000 bytes"));
    }
}

/// `text` compressed as a zTXt chunk holds it.
Bytes compressed_text(std::string_view keyword, std::string_view text) {
    Bytes data(keyword.begin(), keyword.end());
    data.insert(data.end(), {0, 0});
    const std::size_t start = data.size();
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(12);
    data.resize(start + libdeflate_zlib_compress_bound(compressor, text.size()));
    const std::size_t length =
        libdeflate_zlib_compress(compressor, text.data(), text.size(), data.data() + start, data.size() - start);
    libdeflate_free_compressor(compressor);
    data.resize(start + length);
    return data;
}

TEST(Decode, LeavesThePngTextsThatNoPictureNeedsUnread) {
    // A megabyte of text compressed 300 times over into a file of a few hundred kilobytes: read, it takes 300 MB.
    const Bytes text = compressed_text("Comment", std::string(1 << 20, 'a'));
    const Bytes small = encode_png(Bytes(16 * 16 * 4, 200), {16, 16}).value();
    const Bytes file =
        with_chunks(small, std::vector(300, png_chunk("zTXt", text, static_cast<std::uint32_t>(text.size()))));
    ASSERT_LT(file.size(), std::size_t{1} << 20);
    const std::uint64_t before = test::forget_peak();
    const auto image = decode_rgba(file, Format::Png);
    expect_little_taken_since(before);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->pixels, decode_rgba(small, Format::Png).value().pixels);
}

TEST(Decode, ReadsFlatAndCompressedRadianceRows) {
    using namespace std::string_literals;
    std::string text = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 8\n";
    text += "\x02\x02\x00\x08"s + "\x88\x80" + "\x87\x40\x01\x20" + "\x88\x00"s + "\x88\x83";
    for (int x = 0; x < 8; ++x) text += "\x80\x80\x80\x80";
    const Bytes file = to_bytes(text);

    const auto image = decode_radiance_hdr(file);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->size, (ImageSize{8, 2}));
    EXPECT_THAT(std::vector(image->pixels.begin() + 18, image->pixels.begin() + 27),
                testing::ElementsAre(4, 2, 0, 4, 1, 0, 0.5, 0.5, 0.5));
    for (std::size_t length = 0; length < file.size(); ++length) {
        ASSERT_FALSE(decode_radiance_hdr(ByteSpan(file).first(length))) << length << " bytes";
    }
    EXPECT_THAT(decode_radiance_hdr(bytes_of("#?RGBE\n\n-Y 99999 +X 99999\n")).error(), HasSubstr("memory limit"));
}

/// One pixel of palette colour `index` at (x, 0), with colour 3 transparent.
Bytes gif_frame(std::uint8_t x, std::uint8_t index, std::uint8_t disposal, std::uint8_t delay) {
    const auto flags = static_cast<std::uint8_t>(disposal << 2 | 1);
    const auto codes = static_cast<std::uint8_t>(0x44 | index << 3);
    return {0x21, 0xf9, 4, flags, delay, 0, 3, 0, 0x2c, x, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, codes, 1, 0};
}

TEST(GifDecoder, ComposesFramesByDisposalAndTransparency) {
    constexpr std::uint8_t keep = 1, clear = 2, restore = 3;
    Bytes file{'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x81, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    EXPECT_EQ(GifDecoder::open(file, 8).error(), "file does not contain any image data");
    for (const Bytes& frame : {gif_frame(0, 0, keep, 7), gif_frame(0, 1, restore, 0), gif_frame(1, 2, clear, 0),
                               gif_frame(0, 3, keep, 0), gif_frame(9, 1, keep, 0)}) {
        file.insert(file.end(), frame.begin(), frame.end());
    }
    const Bytes expected[] = {{255, 0, 0, 255, 0, 0, 0, 0},
                              {0, 255, 0, 255, 0, 0, 0, 0},
                              {255, 0, 0, 255, 0, 0, 255, 255},
                              {255, 0, 0, 255, 0, 0, 0, 0},
                              {255, 0, 0, 255, 0, 0, 0, 0}};

    auto decoder = GifDecoder::open(file, 8).value();
    for (const Bytes& pixels : expected) {
        const GifFrame frame = decoder.next_frame().value().value();
        EXPECT_EQ(frame.image.pixels, pixels);
        EXPECT_EQ(frame.delay_milliseconds, &pixels == expected ? 70u : 0u);
    }
    EXPECT_FALSE(decoder.next_frame().value());
    EXPECT_THAT(GifDecoder::open(file, 7)->next_frame().error(), HasSubstr("memory limit"));
}

// Frames compressed apart read back as one animation, and a trailer that cannot be written is a failure.
TEST(GifEncoder, WritesFramesEncodedApartAndReportsALostTrailer) {
    const ImageSize size{3, 2};
    const auto frame_of = [&](std::array<std::uint8_t, 4> colour) {
        Bytes pixels;
        for (std::size_t i = 0; i < size.pixel_count(); ++i) pixels.insert(pixels.end(), colour.begin(), colour.end());
        return encode_gif_frame(quantize_frame(pixels, size, best_gif_quantizer), size, 5).value();
    };
    const std::array<std::uint8_t, 4> colours[] = {{255, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 255, 255}};
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const File reading(ends[0]);
    File writing(ends[1]);
    auto encoder = GifEncoder::create(writing, size).value();
    for (const auto& colour : colours) ASSERT_TRUE(encoder.write_encoded_frame(frame_of(colour)));
    ASSERT_TRUE(encoder.finish());
    writing.close();
    Bytes file(1 << 16);
    file.resize(reading.read_some(file).value());
    auto decoder = GifDecoder::open(file, 1 << 20).value();
    for (const auto& colour : colours) {
        const GifFrame frame = decoder.next_frame().value().value();
        EXPECT_EQ(std::vector(frame.image.pixels.begin(), frame.image.pixels.begin() + 4),
                  std::vector(colour.begin(), colour.end()));
        EXPECT_EQ(frame.delay_milliseconds, 50u);
    }
    EXPECT_FALSE(decoder.next_frame().value());

    // Nobody reads the second pipe by the time the trailer is due.
    ::signal(SIGPIPE, SIG_IGN);
    ASSERT_EQ(::pipe(ends), 0);
    File unread(ends[0]);
    const File lost(ends[1]);
    auto cut_short = GifEncoder::create(lost, size).value();
    ASSERT_TRUE(cut_short.write_encoded_frame(frame_of(colours[0])));
    unread.close();
    EXPECT_FALSE(cut_short.finish());
}

TEST(EncodePng, IsReadBackExactlyAndHoldsThreeChunks) {
    const ImageSize size{37, 23};
    Bytes pixels(size.pixel_count() * 4);
    for (std::size_t index = 200; index < pixels.size(); ++index) {
        pixels[index] = static_cast<std::uint8_t>(index < 1500 ? index / 3 : index * index / 97);
    }
    const Bytes file = encode_png(pixels, size).value();
    EXPECT_EQ(decode_rgba(file, Format::Png).value().pixels, pixels);

    const std::string_view text = text_of(file);
    EXPECT_EQ(text.substr(12, 4), "IHDR");
    EXPECT_EQ(text.substr(37, 4), "IDAT");
    EXPECT_EQ(file.size(), 57u + file[35] * 256 + file[36]);
    EXPECT_TRUE(text.ends_with("IEND\xae\x42\x60\x82"));

    EXPECT_FALSE(encode_png(pixels, {37, 22}));
    EXPECT_FALSE(encode_png({}, {0, 0}));
}

} // namespace
} // namespace corvane::image
