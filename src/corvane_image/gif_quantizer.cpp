#include "corvane_image/gif_quantizer.hpp"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <span>

namespace corvane::image {
namespace {

using Colour = std::array<std::uint8_t, 3>;

constexpr std::size_t max_colours = 256;

std::uint32_t key_of(const std::uint8_t* pixel) {
    return std::uint32_t{pixel[0]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[2];
}

int channel_of(std::uint32_t key, int channel) { return static_cast<int>(key >> (16 - 8 * channel) & 0xff); }

std::uint64_t sample_step(int speed) {
    return static_cast<std::uint64_t>(std::clamp(speed, best_gif_quantizer, fastest_gif_quantizer));
}

/// Refinement passes: 5 at the best speed, 3 at 10, 1 at the fastest.
int refinement_passes(int speed) {
    return 1 + (fastest_gif_quantizer - std::clamp(speed, best_gif_quantizer, fastest_gif_quantizer)) / 7;
}

/// A distinct sampled colour and how many samples have it.
struct Swatch {
    std::uint32_t key = 0;
    std::uint32_t count = 0;
};

/// Sorts 24-bit keys a byte at a time.
void sort_keys(std::vector<std::uint32_t>& keys) {
    std::vector<std::uint32_t> spare(keys.size());
    for (int shift = 0; shift < 24; shift += 8) {
        std::array<std::size_t, 257> starts{};
        for (const std::uint32_t key : keys) ++starts[(key >> shift & 0xff) + 1];
        for (std::size_t i = 0; i < 256; ++i) starts[i + 1] += starts[i];
        for (const std::uint32_t key : keys) spare[starts[key >> shift & 0xff]++] = key;
        keys.swap(spare);
    }
}

/// The distinct colours of the opaque pixels that `step` picks, in key order.
std::vector<Swatch> sample_colours(ByteSpan pixels, ImageSize size, std::uint64_t step) {
    std::vector<std::uint32_t> keys;
    keys.reserve(size.pixel_count() / step + size.height);
    for (std::uint64_t y = 0; y < size.height; ++y) {
        const std::uint8_t* row = pixels.data() + 4 * y * size.width;
        // Each row starts one pixel further on, so that a width that is a multiple of the step misses no column.
        for (std::uint64_t x = y % step; x < size.width; x += step) {
            if (row[4 * x + 3] != 0) keys.push_back(key_of(row + 4 * x));
        }
    }
    sort_keys(keys);
    std::vector<Swatch> swatches;
    for (const std::uint32_t key : keys) {
        if (!swatches.empty() && swatches.back().key == key) {
            ++swatches.back().count;
        } else {
            swatches.push_back({key, 1});
        }
    }
    return swatches;
}

/// The weight, sums and sums of squares of a group of colours.
struct Moments {
    double count = 0;
    std::array<double, 3> sums{};
    std::array<double, 3> squares{};

    void add(const Swatch& swatch) {
        count += swatch.count;
        for (int c = 0; c < 3; ++c) {
            const double value = channel_of(swatch.key, c);
            sums[c] += swatch.count * value;
            squares[c] += swatch.count * value * value;
        }
    }
    double spread(int channel) const { return squares[channel] - sums[channel] * sums[channel] / count; }
    double error() const { return spread(0) + spread(1) + spread(2); }
    Colour mean() const {
        Colour colour{};
        for (int c = 0; c < 3; ++c)
            colour[c] = static_cast<std::uint8_t>(std::clamp(sums[c] / count + 0.5, 0.0, 255.0));
        return colour;
    }
};

struct Box {
    std::size_t first = 0, end = 0;
    Moments moments;
};

Moments moments_of(std::span<const Swatch> swatches) {
    Moments moments;
    for (const Swatch& swatch : swatches) moments.add(swatch);
    return moments;
}

/// Cuts the box across the channel along which its colours spread most, where the two halves' summed squared error
/// is least, and returns the second half.
Box split(std::vector<Swatch>& swatches, std::vector<Swatch>& scratch, Box& box) {
    const std::span<Swatch> slice(swatches.data() + box.first, box.end - box.first);
    int channel = 0;
    for (int c = 1; c < 3; ++c) {
        if (box.moments.spread(c) > box.moments.spread(channel)) channel = c;
    }
    // In the channel's order, by counting: each cut is then linear in the size of the box.
    std::array<std::size_t, 257> starts{};
    for (const Swatch& swatch : slice) ++starts[static_cast<std::size_t>(channel_of(swatch.key, channel)) + 1];
    for (std::size_t i = 0; i < 256; ++i) starts[i + 1] += starts[i];
    scratch.resize(slice.size());
    for (const Swatch& swatch : slice)
        scratch[starts[static_cast<std::size_t>(channel_of(swatch.key, channel))]++] = swatch;
    std::ranges::copy(scratch, slice.begin());
    // The error of the halves is the box's squares less |sum|^2 / count of each half, so the best cut makes the
    // latter largest.
    const auto weight = [](const Moments& part) {
        return (part.sums[0] * part.sums[0] + part.sums[1] * part.sums[1] + part.sums[2] * part.sums[2]) / part.count;
    };
    Moments left;
    std::size_t cut = 1;
    double best = -1;
    for (std::size_t i = 0; i + 1 < slice.size(); ++i) {
        left.add(slice[i]);
        Moments right;
        right.count = box.moments.count - left.count;
        for (int c = 0; c < 3; ++c) right.sums[c] = box.moments.sums[c] - left.sums[c];
        if (const double score = weight(left) + weight(right); score > best) {
            best = score;
            cut = i + 1;
        }
    }
    Box second{box.first + cut, box.end, moments_of(slice.subspan(cut))};
    box.end = box.first + cut;
    box.moments = moments_of(slice.first(cut));
    return second;
}

/// Splits the colours into at most `colours` boxes, always the box whose colours stray furthest from its mean.
std::vector<Colour> split_by_spread(std::vector<Swatch>& swatches, std::size_t colours) {
    if (swatches.empty()) return {};
    std::vector<Box> boxes{{0, swatches.size(), moments_of(swatches)}};
    std::vector<Swatch> scratch;
    while (boxes.size() < colours) {
        Box* worst = nullptr;
        for (Box& box : boxes) {
            if (box.end - box.first > 1 && (!worst || box.moments.error() > worst->moments.error())) worst = &box;
        }
        if (!worst) break;
        boxes.push_back(split(swatches, scratch, *worst));
    }
    std::vector<Colour> palette;
    for (const Box& box : boxes) palette.push_back(box.moments.mean());
    return palette;
}

/// The nearest palette entry to a colour. Entries are kept in green order, so the search walks out from the
/// colour's green and stops once the green difference alone is further than the best entry found.
class NearestEntry {
public:
    explicit NearestEntry(const std::vector<Colour>& palette) {
        for (std::size_t i = 0; i < palette.size(); ++i) {
            entries_.push_back({palette[i][0], palette[i][1], palette[i][2], static_cast<int>(i)});
        }
        std::ranges::stable_sort(entries_, {}, [](const Entry& entry) { return entry.green; });
        std::size_t at = 0;
        for (int green = 0; green < 256; ++green) {
            while (at < entries_.size() && entries_[at].green < green) ++at;
            starts_[static_cast<std::size_t>(green)] = at;
        }
    }

    std::uint8_t operator()(std::uint32_t key) const {
        const int red = channel_of(key, 0), green = channel_of(key, 1), blue = channel_of(key, 2);
        int best = std::numeric_limits<int>::max();
        int index = 0;
        const auto visit = [&](const Entry& entry) {
            const int dg = entry.green - green;
            if (dg * dg >= best) return false;
            const int dr = entry.red - red, db = entry.blue - blue;
            if (const int distance = dr * dr + dg * dg + db * db;
                distance < best || (distance == best && entry.index < index)) {
                best = distance;
                index = entry.index;
            }
            return true;
        };
        const std::size_t start = starts_[static_cast<std::size_t>(green)];
        for (std::size_t i = start; i < entries_.size() && visit(entries_[i]); ++i) {
        }
        for (std::size_t i = start; i > 0 && visit(entries_[i - 1]); --i) {
        }
        return static_cast<std::uint8_t>(index);
    }

private:
    struct Entry {
        int red, green, blue, index;
    };
    std::vector<Entry> entries_;
    std::array<std::size_t, 256> starts_{};
};

/// Moves every entry to the mean of the sampled colours nearest to it, `passes` times.
void refine(std::vector<Colour>& palette, std::span<const Swatch> swatches, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        const NearestEntry nearest(palette);
        std::vector<Moments> members(palette.size());
        for (const Swatch& swatch : swatches) members[nearest(swatch.key)].add(swatch);
        for (std::size_t i = 0; i < palette.size(); ++i) {
            if (members[i].count > 0) palette[i] = members[i].mean();
        }
    }
}

/// Colours met while mapping, with the entry each one takes; a slot holds one colour at a time.
constexpr int cache_bits = 16;
constexpr std::uint64_t cached_flag = std::uint64_t{1} << 32;

std::size_t cache_slot(std::uint32_t key) { return (key * 0x9e3779b1u) >> (32 - cache_bits); }

} // namespace

QuantizedFrame quantize_frame(ByteSpan pixels, ImageSize size, int speed) {
    const std::uint64_t count = size.pixel_count();
    bool any_transparent = false;
    for (std::uint64_t i = 0; i < count && !any_transparent; ++i) any_transparent = pixels[4 * i + 3] == 0;
    std::vector<Swatch> swatches = sample_colours(pixels, size, sample_step(speed));
    // A sparse sample may miss every opaque pixel of a frame that has a few.
    if (swatches.empty()) swatches = sample_colours(pixels, size, 1);

    QuantizedFrame frame;
    frame.palette = split_by_spread(swatches, max_colours - (any_transparent ? 1 : 0));
    refine(frame.palette, swatches, refinement_passes(speed));
    swatches = {};
    // Opaque pixels never take the transparent entry, however near its colour.
    const NearestEntry nearest(frame.palette);
    if (any_transparent) {
        frame.transparent = static_cast<std::uint8_t>(frame.palette.size());
        frame.palette.push_back({0, 0, 0});
    }
    std::vector<std::atomic<std::uint64_t>> cache(std::size_t{1} << cache_bits);
    frame.indices.resize(count);
    const std::uint64_t width = size.width;
    // Rows are mapped in parallel; a colour's entry does not depend on which row finds it first.
    tbb::parallel_for(std::uint64_t{0}, std::uint64_t{size.height}, [&](std::uint64_t y) {
        std::uint32_t last_key = 0;
        std::uint8_t last_index = 0;
        bool has_last = false;
        for (std::uint64_t i = y * width; i < (y + 1) * width; ++i) {
            const std::uint8_t* pixel = pixels.data() + 4 * i;
            if (pixel[3] == 0) {
                frame.indices[i] = *frame.transparent;
                continue;
            }
            const std::uint32_t key = key_of(pixel);
            if (!has_last || key != last_key) {
                std::atomic<std::uint64_t>& slot = cache[cache_slot(key)];
                const std::uint64_t held = slot.load(std::memory_order_relaxed);
                const std::uint64_t tag = cached_flag | key;
                if (held >> 8 == tag) {
                    last_index = static_cast<std::uint8_t>(held & 0xff);
                } else {
                    last_index = nearest(key);
                    slot.store(tag << 8 | last_index, std::memory_order_relaxed);
                }
                last_key = key;
                has_last = true;
            }
            frame.indices[i] = last_index;
        }
    });
    if (frame.palette.empty()) frame.palette.push_back({0, 0, 0});
    return frame;
}

std::uint64_t quantizer_working_bytes(ImageSize size, int speed) {
    // The sampled keys and their sorting copy, or the keys and the distinct colours made from them.
    const std::uint64_t samples = size.pixel_count() / sample_step(speed) + size.height;
    return samples * (sizeof(std::uint32_t) + sizeof(Swatch)) + (std::uint64_t{sizeof(std::uint64_t)} << cache_bits);
}

} // namespace corvane::image
