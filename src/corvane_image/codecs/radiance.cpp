#include "corvane_image/codecs/codecs.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace corvane::image {
namespace {

/// Red, green and blue mantissas that share one exponent.
using Rgbe = std::array<std::uint8_t, 4>;

constexpr int exponent_bias = 128 + 8;
constexpr std::uint8_t run_flag = 128;

struct Header {
    ImageSize size;
    ByteSpan rows;
};

std::optional<std::string_view> take_line(std::string_view& text) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return line;
}

bool take_extent(std::string_view& line, std::string_view axis, std::uint32_t& extent) {
    if (!line.starts_with(axis)) return false;
    const auto [end, error] = std::from_chars(line.begin() + axis.size(), line.end(), extent);
    line = {end, line.end()};
    return error == std::errc{};
}

Result<Header> read_header(ByteSpan bytes) {
    std::string_view text = text_of(bytes);
    if (!text.starts_with("#?")) return fail("not a Radiance HDR image");
    for (auto line = take_line(text); line && !line->empty(); line = take_line(text)) {
        if (line->starts_with("FORMAT=") && !line->starts_with("FORMAT=32-bit_rle_rgbe")) {
            return fail("unsupported Radiance HDR pixel format");
        }
    }
    auto resolution = take_line(text);
    if (!resolution) return fail(truncated_file_error);
    ImageSize size;
    if (!take_extent(*resolution, "-Y ", size.height) || !take_extent(*resolution, " +X ", size.width)) {
        return fail("unsupported Radiance HDR resolution line");
    }
    return Header{size, bytes.last(text.size())};
}

bool read_run_length_channel(ByteSpan& input, std::span<Rgbe> row, std::size_t channel) {
    while (!row.empty()) {
        if (input.empty()) return false;
        const bool repeats = input[0] > run_flag;
        const std::size_t count = repeats ? input[0] - run_flag : input[0];
        const std::size_t stored = repeats ? 1 : count;
        if (count == 0 || count > row.size() || stored >= input.size()) return false;
        for (std::size_t index = 0; index < count; ++index) row[index][channel] = input[repeats ? 1 : 1 + index];
        input = input.subspan(1 + stored);
        row = row.subspan(count);
    }
    return true;
}

bool read_flat_row(ByteSpan& input, std::span<Rgbe> row) {
    if (input.size() < row.size_bytes()) return false;
    for (Rgbe& pixel : row) {
        pixel = {input[0], input[1], input[2], input[3]};
        input = input.subspan(pixel.size());
    }
    return true;
}

bool read_row(ByteSpan& input, std::span<Rgbe> row) {
    // A compressed row opens with 2, 2 and its width, then holds each channel by itself.
    const bool compressed = input.size() >= sizeof(Rgbe) && input[0] == 2 && input[1] == 2 && input[2] < run_flag &&
                            input[2] * std::size_t{256} + input[3] == row.size();
    if (!compressed) return read_flat_row(input, row);
    input = input.subspan(sizeof(Rgbe));
    for (std::size_t channel = 0; channel < sizeof(Rgbe); ++channel) {
        if (!read_run_length_channel(input, row, channel)) return false;
    }
    return true;
}

} // namespace

Result<ImageSize> read_radiance_size(ByteSpan bytes) {
    const auto header = CORVANE_TRY(read_header(bytes));
    return header.size;
}

// Read here because stb_image never returns from a truncated compressed row.
Result<HdrImage> decode_radiance(ByteSpan bytes) {
    auto header = CORVANE_TRY(read_header(bytes));
    HdrImage image{{}, header.size};
    image.pixels.reserve(image.size.pixel_count() * 3);
    std::vector<Rgbe> row(image.size.width);
    for (std::uint32_t y = 0; y < image.size.height; ++y) {
        if (!read_row(header.rows, row)) return fail("invalid or truncated Radiance HDR data");
        for (const auto& [red, green, blue, exponent] : row) {
            const float scale = exponent == 0 ? 0.0f : std::ldexp(1.0f, exponent - exponent_bias);
            image.pixels.insert(image.pixels.end(), {red * scale, green * scale, blue * scale});
        }
    }
    return image;
}

} // namespace corvane::image
