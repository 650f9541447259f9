#include "corvane_image/gif_encoder.hpp"

#include <fmt/format.h>
#include <gif_lib.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <numeric>

namespace corvane::image {
namespace {

constexpr int bin_bits = 5;
constexpr int bin_count = 1 << (3 * bin_bits);
constexpr std::size_t max_colours = 256;

int bin_of(const std::uint8_t* pixel) {
    constexpr int shift = 8 - bin_bits;
    return (pixel[0] >> shift) << (2 * bin_bits) | (pixel[1] >> shift) << bin_bits | (pixel[2] >> shift);
}

struct Bin {
    int key = 0;
    std::uint64_t count = 0;
    std::array<std::uint64_t, 3> sums{};
    std::array<std::uint8_t, 3> mean() const {
        std::array<std::uint8_t, 3> colour{};
        for (int c = 0; c < 3; ++c) colour[c] = static_cast<std::uint8_t>((sums[c] + count / 2) / count);
        return colour;
    }
};

struct Box {
    std::size_t first = 0, end = 0;
    std::uint64_t count = 0;
};

int channel_range(std::span<const Bin> bins, int channel, std::array<std::uint8_t, 3>& low) {
    int lo = 255, hi = 0;
    for (const Bin& bin : bins) {
        const int value = bin.mean()[channel];
        lo = std::min(lo, value);
        hi = std::max(hi, value);
    }
    low[channel] = static_cast<std::uint8_t>(lo);
    return hi - lo;
}

/// Median cut: the most populous box is split at the median of its widest channel until the palette is full.
std::vector<std::array<std::uint8_t, 3>> median_cut(std::vector<Bin>& bins, std::size_t colours) {
    std::vector<Box> boxes;
    if (bins.empty()) return {};
    boxes.push_back({0, bins.size(),
                     std::accumulate(bins.begin(), bins.end(), std::uint64_t{0},
                                     [](std::uint64_t sum, const Bin& bin) { return sum + bin.count; })});
    while (boxes.size() < colours) {
        Box* widest = nullptr;
        for (Box& box : boxes) {
            if (box.end - box.first > 1 && (!widest || box.count > widest->count)) widest = &box;
        }
        if (!widest) break;
        const std::span<Bin> slice(bins.data() + widest->first, widest->end - widest->first);
        std::array<std::uint8_t, 3> low{};
        std::array<int, 3> ranges{};
        for (int c = 0; c < 3; ++c) ranges[c] = channel_range(slice, c, low);
        const int channel = static_cast<int>(std::ranges::max_element(ranges) - ranges.begin());
        std::ranges::sort(slice, {}, [channel](const Bin& bin) { return bin.mean()[channel]; });
        std::uint64_t seen = 0;
        std::size_t split = 1;
        for (; split < slice.size() - 1; ++split) {
            seen += slice[split - 1].count;
            if (seen * 2 >= widest->count) break;
        }
        std::uint64_t first_count = 0;
        for (std::size_t i = 0; i < split; ++i) first_count += slice[i].count;
        const Box second{widest->first + split, widest->end, widest->count - first_count};
        widest->end = widest->first + split;
        widest->count = first_count;
        boxes.push_back(second);
    }
    std::vector<std::array<std::uint8_t, 3>> palette;
    for (const Box& box : boxes) {
        Bin merged;
        for (std::size_t i = box.first; i < box.end; ++i) {
            merged.count += bins[i].count;
            for (int c = 0; c < 3; ++c) merged.sums[c] += bins[i].sums[c];
        }
        palette.push_back(merged.mean());
    }
    return palette;
}

std::uint8_t nearest(const std::vector<std::array<std::uint8_t, 3>>& palette, const std::uint8_t* pixel) {
    int best = 0;
    int best_distance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        int distance = 0;
        for (int c = 0; c < 3; ++c) distance += (palette[i][c] - pixel[c]) * (palette[i][c] - pixel[c]);
        if (distance < best_distance) {
            best_distance = distance;
            best = static_cast<int>(i);
        }
    }
    return static_cast<std::uint8_t>(best);
}

constexpr GifByteType gif_trailer = ';';

/// Writes to the encoder's file; once that is gone, writes nothing.
int write_output(GifFileType* file, const GifByteType* bytes, int count) {
    const auto* target = static_cast<const File*>(file->UserData);
    if (!target) return count;
    return target->write_all(ByteSpan(bytes, static_cast<std::size_t>(count))) ? count : 0;
}

std::string gif_error(int code) {
    const char* text = GifErrorString(code);
    return text ? text : fmt::format("GIF error {}", code);
}

int append_output(GifFileType* file, const GifByteType* bytes, int count) {
    auto* target = static_cast<Bytes*>(file->UserData);
    target->insert(target->end(), bytes, bytes + count);
    return count;
}

/// The frame's control extension, descriptor, colour table and compressed rows, through `file`.
Result<void> put_frame(GifFileType* file, const QuantizedFrame& frame, ImageSize size, std::uint16_t delay) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_BACKGROUND;
    control.DelayTime = delay;
    control.TransparentColor = frame.transparent ? *frame.transparent : NO_TRANSPARENT_COLOR;
    std::array<GifByteType, 4> extension{};
    EGifGCBToExtension(&control, extension.data());
    if (EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, extension.size(), extension.data()) == GIF_ERROR) {
        return fail(gif_error(file->Error));
    }
    int table_size = 2;
    while (static_cast<std::size_t>(table_size) < frame.palette.size()) table_size *= 2;
    std::vector<GifColorType> colours(static_cast<std::size_t>(table_size));
    for (std::size_t i = 0; i < frame.palette.size(); ++i) {
        colours[i] = {frame.palette[i][0], frame.palette[i][1], frame.palette[i][2]};
    }
    const std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(GifMakeMapObject(table_size, colours.data()),
                                                                           GifFreeMapObject);
    if (!map) return fail("the colour table could not be made");
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    if (EGifPutImageDesc(file, 0, 0, width, height, false, map.get()) == GIF_ERROR) {
        return fail(gif_error(file->Error));
    }
    auto* row = const_cast<GifPixelType*>(frame.indices.data());
    for (int y = 0; y < height; ++y, row += width) {
        if (EGifPutLine(file, row, width) == GIF_ERROR) return fail(gif_error(file->Error));
    }
    return {};
}

Result<void> check_canvas(ImageSize size) {
    if (size.width > 65535 || size.height > 65535) return fail("out of range integral type conversion attempted");
    return {};
}

} // namespace

QuantizedFrame quantize_frame(ByteSpan pixels, ImageSize size, int speed) {
    const std::size_t count = size.pixel_count();
    const std::size_t step = static_cast<std::size_t>(std::clamp(speed, best_gif_quantizer, fastest_gif_quantizer));
    std::vector<Bin> table(bin_count);
    bool any_transparent = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* pixel = pixels.data() + 4 * i;
        if (pixel[3] == 0) {
            any_transparent = true;
            continue;
        }
        if (i % step != 0) continue;
        Bin& bin = table[bin_of(pixel)];
        ++bin.count;
        for (int c = 0; c < 3; ++c) bin.sums[c] += pixel[c];
    }
    std::vector<Bin> bins;
    for (int key = 0; key < bin_count; ++key) {
        if (table[key].count == 0) continue;
        table[key].key = key;
        bins.push_back(table[key]);
    }
    // A sparse sample may miss every opaque pixel; then the first one stands for them.
    if (bins.empty()) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* pixel = pixels.data() + 4 * i;
            if (pixel[3] == 0) continue;
            bins.push_back({bin_of(pixel), 1, {pixel[0], pixel[1], pixel[2]}});
            break;
        }
    }
    QuantizedFrame frame;
    frame.palette = median_cut(bins, max_colours - (any_transparent ? 1 : 0));
    if (any_transparent) {
        frame.transparent = static_cast<std::uint8_t>(frame.palette.size());
        frame.palette.push_back({0, 0, 0});
    }
    // Rows are mapped in parallel. Every pixel of a bin takes the entry nearest to the bin's colour (the mean of its
    // sampled pixels, else its centre), computed once by whichever row meets the bin first.
    std::vector<std::array<std::uint8_t, 3>> representatives(bin_count);
    for (int key = 0; key < bin_count; ++key) {
        constexpr int half_step = 1 << (7 - bin_bits);
        representatives[key] =
            table[key].count > 0
                ? table[key].mean()
                : std::array<std::uint8_t, 3>{
                      static_cast<std::uint8_t>((key >> (2 * bin_bits) << (8 - bin_bits)) | half_step),
                      static_cast<std::uint8_t>(((key >> bin_bits) & 31) << (8 - bin_bits) | half_step),
                      static_cast<std::uint8_t>((key & 31) << (8 - bin_bits) | half_step)};
    }
    std::vector<std::atomic<std::int16_t>> cache(bin_count);
    for (auto& entry : cache) entry.store(-1, std::memory_order_relaxed);
    frame.indices.resize(count);
    const std::size_t width = size.width;
    tbb::parallel_for(std::size_t{0}, std::size_t{size.height}, [&](std::size_t y) {
        for (std::size_t i = y * width; i < (y + 1) * width; ++i) {
            const std::uint8_t* pixel = pixels.data() + 4 * i;
            if (pixel[3] == 0) {
                frame.indices[i] = *frame.transparent;
                continue;
            }
            std::atomic<std::int16_t>& cached = cache[bin_of(pixel)];
            std::int16_t index = cached.load(std::memory_order_relaxed);
            if (index < 0) {
                index = nearest(frame.palette, representatives[bin_of(pixel)].data());
                cached.store(index, std::memory_order_relaxed);
            }
            frame.indices[i] = static_cast<std::uint8_t>(index);
        }
    });
    if (frame.palette.empty()) frame.palette.push_back({0, 0, 0});
    return frame;
}

struct GifEncoder::State {
    GifFileType* file = nullptr;
    ImageSize size;
    ~State() {
        if (file) EGifCloseFile(file, nullptr);
    }
};

GifEncoder::GifEncoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
GifEncoder::GifEncoder(GifEncoder&&) noexcept = default;
GifEncoder& GifEncoder::operator=(GifEncoder&&) noexcept = default;
GifEncoder::~GifEncoder() = default;

Result<GifEncoder> GifEncoder::create(const File& file, ImageSize size) {
    CORVANE_TRY(check_canvas(size));
    auto state = std::make_unique<State>();
    state->size = size;
    int error = 0;
    state->file = EGifOpen(const_cast<File*>(&file), write_output, &error);
    if (!state->file) return fail(gif_error(error));
    EGifSetGifVersion(state->file, true);
    if (EGifPutScreenDesc(state->file, static_cast<int>(size.width), static_cast<int>(size.height), 8, 0, nullptr) ==
        GIF_ERROR) {
        return fail(gif_error(state->file->Error));
    }
    return GifEncoder(std::move(state));
}

Result<void> GifEncoder::write_loop_forever() {
    static constexpr std::array<GifByteType, 11> application{'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static constexpr std::array<GifByteType, 3> forever{1, 0, 0};
    GifFileType* file = state_->file;
    if (EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(file, application.size(), application.data()) == GIF_ERROR ||
        EGifPutExtensionBlock(file, forever.size(), forever.data()) == GIF_ERROR ||
        EGifPutExtensionTrailer(file) == GIF_ERROR) {
        return fail(gif_error(file->Error));
    }
    return {};
}

Result<Bytes> encode_gif_frame(const QuantizedFrame& frame, ImageSize size, std::uint16_t delay) {
    CORVANE_TRY(check_canvas(size));
    Bytes bytes;
    int error = 0;
    // The library writes whole files only: the frame is what it writes after the header of a file of its own.
    const std::unique_ptr<GifFileType, void (*)(GifFileType*)> file(EGifOpen(&bytes, append_output, &error),
                                                                    [](GifFileType* f) { EGifCloseFile(f, nullptr); });
    if (!file) return fail(gif_error(error));
    EGifSetGifVersion(file.get(), true);
    if (EGifPutScreenDesc(file.get(), static_cast<int>(size.width), static_cast<int>(size.height), 8, 0, nullptr) ==
        GIF_ERROR) {
        return fail(gif_error(file->Error));
    }
    const std::size_t header = bytes.size();
    CORVANE_TRY(put_frame(file.get(), frame, size, delay));
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(header), bytes.end());
}

Result<void> GifEncoder::write_encoded_frame(ByteSpan frame) {
    const auto* target = static_cast<const File*>(state_->file->UserData);
    if (auto written = target->write_all(frame); !written) return fail(written.error().message());
    return {};
}

Result<void> GifEncoder::finish() {
    GifFileType* file = std::exchange(state_->file, nullptr);
    // The library writes the trailer when it closes but does not look at whether the write succeeded, so the
    // trailer is written here and the library's own goes nowhere.
    const auto* target = static_cast<const File*>(file->UserData);
    const auto written = target->write_all(ByteSpan(&gif_trailer, 1));
    file->UserData = nullptr;
    int error = 0;
    if (EGifCloseFile(file, &error) == GIF_ERROR) return fail(gif_error(error));
    if (!written) return fail(written.error().message());
    return {};
}

} // namespace corvane::image
