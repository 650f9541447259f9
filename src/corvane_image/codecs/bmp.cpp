#include "corvane_image/codecs/codecs.hpp"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace corvane::image {
namespace {

/// stb_image reads zeros past the end of its input; feeding it through callbacks lets us notice.
struct Input {
    ByteSpan remaining;
    bool overrun = false;

    ByteSpan take(int count) {
        const ByteSpan taken =
            remaining.first(std::min(remaining.size(), static_cast<std::size_t>(std::max(count, 0))));
        remaining = remaining.subspan(taken.size());
        return taken;
    }
};

constexpr stbi_io_callbacks input_callbacks{
    .read =
        [](void* user, char* destination, int count) {
            auto& input = *static_cast<Input*>(user);
            const ByteSpan taken = input.take(count);
            input.overrun |= taken.empty();
            std::ranges::copy(taken, destination);
            return static_cast<int>(taken.size());
        },
    .skip = [](void* user, int count) { static_cast<Input*>(user)->take(count); },
    .eof = [](void* user) { return static_cast<int>(static_cast<Input*>(user)->remaining.empty()); },
};

std::string failure(const Input& input) {
    return input.overrun ? truncated_file_error : "invalid or unsupported BMP data";
}

} // namespace

Result<ImageSize> read_bmp_size(ByteSpan bytes) {
    Input input{bytes};
    int width = 0;
    int height = 0;
    if (!stbi_info_from_callbacks(&input_callbacks, &input, &width, &height, nullptr) || input.overrun || width < 0) {
        return fail(failure(input));
    }
    // A negative height marks rows stored from the top.
    return ImageSize{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(std::abs(std::int64_t{height}))};
}

Result<RgbaImage> decode_bmp(ByteSpan bytes, ImageSize size) {
    Input input{bytes};
    int width = 0;
    int height = 0;
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_callbacks(&input_callbacks, &input, &width, &height, nullptr, STBI_rgb_alpha), stbi_image_free);
    if (!pixels || input.overrun) return fail(failure(input));
    // The copy below takes the header's size on trust only once the decoder has agreed to it.
    if (ImageSize{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)} != size)
        return fail("invalid or unsupported BMP data");
    return RgbaImage{{pixels.get(), pixels.get() + size.pixel_count() * rgba_pixel_bytes}, size};
}

} // namespace corvane::image
