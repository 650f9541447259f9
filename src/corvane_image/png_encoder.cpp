#include "corvane_image/png_encoder.hpp"

#include "corvane_image/codecs/codecs.hpp"

#include <fmt/format.h>
#include <libdeflate.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>

namespace corvane::image {
namespace {

constexpr int compression_level = 6;
constexpr std::size_t max_chunk_bytes = 0x7fff'ffff;
constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
/// Bit depth 8, RGBA, and the standard compression, filtering and row order.
constexpr std::array<std::uint8_t, 5> pixel_layout{8, 6, 0, 0, 0};

int predict_sub(int left, int, int) { return left; }
int predict_up(int, int above, int) { return above; }
int predict_average(int left, int above, int) { return (left + above) / 2; }
int predict_paeth(int left, int above, int diagonal) {
    const int from_left = std::abs(above - diagonal);
    const int from_above = std::abs(left - diagonal);
    const int from_diagonal = std::abs(left + above - 2 * diagonal);
    if (from_left <= from_above && from_left <= from_diagonal) return left;
    return from_above <= from_diagonal ? above : diagonal;
}

/// Writes the row's differences from `predict` and returns the sum of their magnitudes.
template <auto predict>
std::uint64_t apply_filter(ByteSpan row, ByteSpan previous, std::span<std::uint8_t> filtered) {
    for (std::size_t index = 0; index < rgba_pixel_bytes; ++index) {
        filtered[index] = static_cast<std::uint8_t>(row[index] - predict(0, previous[index], 0));
    }
    for (std::size_t index = rgba_pixel_bytes; index < row.size(); ++index) {
        const std::size_t left = index - rgba_pixel_bytes;
        filtered[index] = static_cast<std::uint8_t>(row[index] - predict(row[left], previous[index], previous[left]));
    }
    std::uint64_t sum = 0;
    for (const std::uint8_t byte : filtered) sum += static_cast<unsigned>(std::abs(static_cast<std::int8_t>(byte)));
    return sum;
}

struct Filter {
    std::uint8_t type;
    std::uint64_t (*apply)(ByteSpan, ByteSpan, std::span<std::uint8_t>);
};

/// In the order tried; a tie goes to the later one.
constexpr std::array<Filter, 4> filters{{
    {2, apply_filter<predict_up>},
    {1, apply_filter<predict_sub>},
    {3, apply_filter<predict_average>},
    {4, apply_filter<predict_paeth>},
}};

/// `output` takes the filter's type, then the filtered row.
void filter_row(ByteSpan row, ByteSpan previous, std::span<std::uint8_t> output) {
    const Filter* best = nullptr;
    std::uint64_t best_sum = std::numeric_limits<std::uint64_t>::max();
    for (const Filter& filter : filters) {
        const std::uint64_t sum = filter.apply(row, previous, output.subspan(1));
        if (sum > best_sum) continue;
        best = &filter;
        best_sum = sum;
        if (sum == 0) break;
    }
    output[0] = best->type;
    if (best_sum != 0 && best != &filters.back()) best->apply(row, previous, output.subspan(1));
}

Bytes filter_rows(ByteSpan pixels, ImageSize size) {
    const std::size_t stride = size.width * rgba_pixel_bytes;
    const Bytes zero_row(stride);
    Bytes filtered((stride + 1) * size.height);
    tbb::parallel_for(std::size_t{0}, std::size_t{size.height}, [&](std::size_t y) {
        filter_row(pixels.subspan(y * stride, stride),
                   y == 0 ? ByteSpan(zero_row) : pixels.subspan((y - 1) * stride, stride),
                   std::span(filtered).subspan(y * (stride + 1), stride + 1));
    });
    return filtered;
}

Result<Bytes> compress(const Bytes& input) {
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(compression_level), libdeflate_free_compressor);
    if (!compressor) return fail("the compressor could not be created");
    Bytes output(libdeflate_zlib_compress_bound(compressor.get(), input.size()));
    output.resize(libdeflate_zlib_compress(compressor.get(), input.data(), input.size(), output.data(), output.size()));
    return output;
}

void append_big_endian(Bytes& buffer, std::uint32_t value) {
    for (const int shift : {24, 16, 8, 0}) buffer.push_back(static_cast<std::uint8_t>(value >> shift));
}

void append_chunk(Bytes& file, std::string_view type, ByteSpan data) {
    append_big_endian(file, static_cast<std::uint32_t>(data.size()));
    const std::size_t checked_from = file.size();
    file.insert(file.end(), type.begin(), type.end());
    file.insert(file.end(), data.begin(), data.end());
    append_big_endian(file, libdeflate_crc32(0, file.data() + checked_from, file.size() - checked_from));
}

} // namespace

Result<Bytes> encode_png(ByteSpan pixels, ImageSize size) {
    if (size.pixel_count() == 0) return fail("image width and height must not be zero");
    if (pixels.size() % rgba_pixel_bytes != 0 || pixels.size() / rgba_pixel_bytes != size.pixel_count()) {
        return fail(
            fmt::format("{} bytes are not the pixels of a {}x{} image", pixels.size(), size.width, size.height));
    }
    const auto compressed = CORVANE_TRY(compress(filter_rows(pixels, size)));

    Bytes header;
    append_big_endian(header, size.width);
    append_big_endian(header, size.height);
    for (const std::uint8_t field : pixel_layout) header.push_back(field);

    Bytes file(signature.begin(), signature.end());
    append_chunk(file, "IHDR", header);
    for (std::size_t start = 0; start < compressed.size(); start += max_chunk_bytes) {
        append_chunk(file, "IDAT",
                     ByteSpan(compressed).subspan(start, std::min(max_chunk_bytes, compressed.size() - start)));
    }
    append_chunk(file, "IEND", {});
    return file;
}

} // namespace corvane::image
