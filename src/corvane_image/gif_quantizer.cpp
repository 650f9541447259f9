#include "corvane_image/gif_quantizer.hpp"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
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

/// Refinement passes: 3 at the best speed, 2 from 6 to 17, 1 from 18 on. Each pass gains less than the one before.
int refinement_passes(int speed) {
    return 1 + (fastest_gif_quantizer - std::clamp(speed, best_gif_quantizer, fastest_gif_quantizer)) / 12;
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
    std::uint64_t count = 0;
    std::array<std::uint64_t, 3> sums{};
    std::array<std::uint64_t, 3> squares{};

    void add(const Swatch& swatch) {
        count += swatch.count;
        for (int c = 0; c < 3; ++c) {
            const std::uint64_t value = static_cast<std::uint64_t>(channel_of(swatch.key, c));
            sums[c] += swatch.count * value;
            squares[c] += swatch.count * value * value;
        }
    }
    void merge(const Moments& other) {
        count += other.count;
        for (int c = 0; c < 3; ++c) {
            sums[c] += other.sums[c];
            squares[c] += other.squares[c];
        }
    }
    /// What is left of these moments without `part`.
    Moments less(const Moments& part) const {
        Moments rest = *this;
        rest.count -= part.count;
        for (int c = 0; c < 3; ++c) {
            rest.sums[c] -= part.sums[c];
            rest.squares[c] -= part.squares[c];
        }
        return rest;
    }
    double spread(int channel) const {
        const auto sum = static_cast<double>(sums[channel]);
        return static_cast<double>(squares[channel]) - sum * sum / static_cast<double>(count);
    }
    double error() const { return spread(0) + spread(1) + spread(2); }
    /// |sums|^2 / count: the part of the squares that the mean accounts for.
    double explained() const {
        double total = 0;
        for (int c = 0; c < 3; ++c) total += static_cast<double>(sums[c]) * static_cast<double>(sums[c]);
        return total / static_cast<double>(count);
    }
    Colour mean() const {
        Colour colour{};
        for (int c = 0; c < 3; ++c) colour[c] = static_cast<std::uint8_t>((sums[c] + count / 2) / count);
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

/// Cuts the box across the channel along which its colours spread most, between two values of that channel, where
/// the two halves' summed squared error is least; returns the second half, or nothing when the box holds one colour.
std::optional<Box> split(std::vector<Swatch>& swatches, Box& box) {
    const std::span<Swatch> slice(swatches.data() + box.first, box.end - box.first);
    int channel = 0;
    for (int c = 1; c < 3; ++c) {
        if (box.moments.spread(c) > box.moments.spread(channel)) channel = c;
    }
    std::array<Moments, 256> by_value{};
    for (const Swatch& swatch : slice) by_value[static_cast<std::size_t>(channel_of(swatch.key, channel))].add(swatch);
    // The error of the halves is the box's squares less what each half's mean explains, so the best cut makes the
    // latter largest.
    Moments left, best_left;
    int cut = -1;
    double best = -1;
    for (int value = 0; value < 255; ++value) {
        if (by_value[static_cast<std::size_t>(value)].count == 0) continue;
        left.merge(by_value[static_cast<std::size_t>(value)]);
        if (left.count >= box.moments.count) break;
        if (const double score = left.explained() + box.moments.less(left).explained(); score > best) {
            best = score;
            cut = value + 1;
            best_left = left;
        }
    }
    if (cut < 0) return std::nullopt;
    const auto middle = std::partition(slice.begin(), slice.end(),
                                       [&](const Swatch& swatch) { return channel_of(swatch.key, channel) < cut; });
    const std::size_t end = box.end;
    box.end = box.first + static_cast<std::size_t>(middle - slice.begin());
    Box second{box.end, end, box.moments.less(best_left)};
    box.moments = best_left;
    return second;
}

/// Splits the colours into at most `colours` boxes, always the box whose colours stray furthest from its mean.
std::vector<Colour> split_by_spread(std::vector<Swatch>& swatches, std::size_t colours) {
    if (swatches.empty()) return {};
    std::vector<Box> boxes{{0, swatches.size(), moments_of(swatches)}};
    std::vector<bool> whole(1, false);
    while (boxes.size() < colours) {
        std::size_t worst = boxes.size();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (!whole[i] && boxes[i].end - boxes[i].first > 1 &&
                (worst == boxes.size() || boxes[i].moments.error() > boxes[worst].moments.error())) {
                worst = i;
            }
        }
        if (worst == boxes.size()) break;
        if (auto second = split(swatches, boxes[worst])) {
            boxes.push_back(*second);
            whole.push_back(false);
        } else {
            whole[worst] = true;
        }
    }
    std::vector<Colour> palette;
    for (const Box& box : boxes) palette.push_back(box.moments.mean());
    return palette;
}

/// Colour space is cut into cells of 8 x 8 x 8 colours. `cells` lists the cells that colours are looked up in.
constexpr int cell_bits = 5;
constexpr std::size_t cell_count = std::size_t{1} << (3 * cell_bits);

std::uint16_t cell_of(std::uint32_t key) {
    return static_cast<std::uint16_t>((key >> 19 & 31) << 10 | (key >> 11 & 31) << 5 | (key >> 3 & 31));
}

/// The cells that the colours fall in, each once.
std::vector<std::uint16_t> cells_of(std::span<const Swatch> swatches) {
    std::vector<std::uint8_t> seen(cell_count);
    std::vector<std::uint16_t> cells;
    for (const Swatch& swatch : swatches) {
        if (!std::exchange(seen[cell_of(swatch.key)], 1)) cells.push_back(cell_of(swatch.key));
    }
    return cells;
}

/// The nearest palette entry to a colour, the lowest-numbered of equally near ones. Each prepared cell keeps the few
/// entries that can be nearest to some colour in it: those no further from the cell than the entry whose furthest
/// point of the cell is nearest. A colour is then measured against those alone. Cells are prepared from the entries
/// of their block (a cube of 2 x 2 x 2 cells), since an entry nearest to a colour of the cell is nearest to a colour
/// of the block; a block with too many searches all entries.
class NearestEntry {
public:
    NearestEntry(const std::vector<Colour>& palette, std::span<const std::uint16_t> cells) : size_(palette.size()) {
        // Unused places hold colours far outside the cube, which are never nearest.
        for (auto& channel : channels_) channel.fill(1000);
        for (std::size_t i = 0; i < palette.size(); ++i) {
            for (int c = 0; c < 3; ++c) channels_[c][i] = palette[i][c];
        }
        std::vector<std::uint8_t> seen(block_count);
        std::vector<std::uint16_t> blocks;
        for (const std::uint16_t cell : cells) {
            if (!std::exchange(seen[block_of(cell)], 1)) blocks.push_back(block_of(cell));
        }
        // Frames quantise side by side during an export, so this runs on the calling thread.
        blocks_.resize(block_count);
        for (const std::uint16_t index : blocks) {
            Candidates<most_block_candidates>& block = blocks_[index];
            block.count = gather(corner_of(index, cell_bits - 1), 2 * cell_side, {}, block.entries);
        }
        cells_.resize(cell_count);
        for (const std::uint16_t index : cells) {
            const Candidates<most_block_candidates>& block = blocks_[block_of(index)];
            const auto from = block.count == unprepared
                                  ? std::span<const std::uint8_t>()
                                  : std::span<const std::uint8_t>(block.entries).first(block.count);
            cells_[index].count = gather(corner_of(index, cell_bits), cell_side, from, cells_[index].entries);
        }
    }

    std::uint8_t operator()(std::uint32_t key) const {
        const int red = channel_of(key, 0), green = channel_of(key, 1), blue = channel_of(key, 2);
        const auto distance_to = [&](std::size_t entry) {
            const int dr = channels_[0][entry] - red, dg = channels_[1][entry] - green, db = channels_[2][entry] - blue;
            return dr * dr + dg * dg + db * db;
        };
        int best = std::numeric_limits<int>::max();
        std::size_t index = 0;
        const auto& cell = cells_[cell_of(key)];
        if (cell.count == unprepared) {
            for (std::size_t entry = 0; entry < size_; ++entry) {
                if (const int distance = distance_to(entry); distance < best) {
                    best = distance;
                    index = entry;
                }
            }
        } else {
            for (std::size_t i = 0; i < cell.count; ++i) {
                if (const int distance = distance_to(cell.entries[i]); distance < best) {
                    best = distance;
                    index = cell.entries[i];
                }
            }
        }
        return static_cast<std::uint8_t>(index);
    }

private:
    static constexpr std::uint8_t unprepared = 255;
    static constexpr std::size_t most_cell_candidates = 31;
    static constexpr std::size_t most_block_candidates = 63;
    static constexpr int cell_side = 1 << (8 - cell_bits);
    static constexpr std::size_t block_count = cell_count / 8;

    template <std::size_t most>
    struct Candidates {
        std::uint8_t count = unprepared;
        std::array<std::uint8_t, most> entries;
    };

public:
    static constexpr std::uint64_t table_bytes =
        cell_count * sizeof(Candidates<most_cell_candidates>) + block_count * sizeof(Candidates<most_block_candidates>);

private:
    static std::uint16_t block_of(std::uint16_t cell) {
        return static_cast<std::uint16_t>((cell >> 11 & 15) << 8 | (cell >> 6 & 15) << 4 | (cell >> 1 & 15));
    }
    /// The lowest colour of cell or block `index` of a grid with `bits` a channel.
    static std::array<int, 3> corner_of(std::uint16_t index, int bits) {
        const int side = 1 << (8 - bits), mask = (1 << bits) - 1;
        return {(index >> (2 * bits) & mask) * side, (index >> bits & mask) * side, (index & mask) * side};
    }

    /// Of the entries `from` (every entry when empty), those that can be nearest to a colour of the cube from `low`
    /// with sides `side`, in their order, into `out`; `unprepared` when there are more than it holds.
    template <std::size_t most>
    std::uint8_t gather(std::array<int, 3> low, int side, std::span<const std::uint8_t> from,
                        std::array<std::uint8_t, most>& out) const {
        const std::array<int, 3> high{low[0] + side - 1, low[1] + side - 1, low[2] + side - 1};
        const auto& [reds, greens, blues] = channels_;
        const auto furthest = [&](std::size_t entry) {
            const int dr = std::max(reds[entry] - low[0], high[0] - reds[entry]);
            const int dg = std::max(greens[entry] - low[1], high[1] - greens[entry]);
            const int db = std::max(blues[entry] - low[2], high[2] - blues[entry]);
            return dr * dr + dg * dg + db * db;
        };
        const auto nearest = [&](std::size_t entry) {
            const int dr = std::max(std::max(low[0] - reds[entry], reds[entry] - high[0]), 0);
            const int dg = std::max(std::max(low[1] - greens[entry], greens[entry] - high[1]), 0);
            const int db = std::max(std::max(low[2] - blues[entry], blues[entry] - high[2]), 0);
            return dr * dr + dg * dg + db * db;
        };
        int reach = std::numeric_limits<int>::max();
        std::array<int, max_colours> near{};
        std::size_t count = 0;
        if (from.empty()) {
            // Over every place, padding included, so that these loops compile to vector code.
            for (std::size_t entry = 0; entry < max_colours; ++entry) reach = std::min(reach, furthest(entry));
            for (std::size_t entry = 0; entry < max_colours; ++entry) near[entry] = nearest(entry);
            for (std::size_t entry = 0; entry < size_; ++entry) {
                if (near[entry] > reach) continue;
                if (count == most) return unprepared;
                out[count++] = static_cast<std::uint8_t>(entry);
            }
        } else {
            for (const std::uint8_t entry : from) reach = std::min(reach, furthest(entry));
            for (const std::uint8_t entry : from) {
                if (nearest(entry) > reach) continue;
                if (count == most) return unprepared;
                out[count++] = entry;
            }
        }
        return static_cast<std::uint8_t>(count);
    }

    std::size_t size_;
    std::array<std::array<int, max_colours>, 3> channels_;
    std::vector<Candidates<most_block_candidates>> blocks_;
    std::vector<Candidates<most_cell_candidates>> cells_;
};

/// Moves every entry to the mean of the sampled colours nearest to it, `passes` times.
void refine(std::vector<Colour>& palette, std::span<const Swatch> swatches, std::span<const std::uint16_t> cells,
            int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        const NearestEntry nearest(palette, cells);
        std::vector<Moments> members(palette.size());
        for (const Swatch& swatch : swatches) members[nearest(swatch.key)].add(swatch);
        for (std::size_t i = 0; i < palette.size(); ++i) {
            if (members[i].count > 0) palette[i] = members[i].mean();
        }
    }
}

/// Colours met while mapping, with the entry each one takes: a slot holds one colour at a time, as the key above the
/// entry. An empty slot reads as black taking entry 0, which is then only looked up again.
constexpr int cache_bits = 15;

std::size_t cache_slot(std::uint32_t key) { return (key * 0x9e3779b1u) >> (32 - cache_bits); }

} // namespace

QuantizedFrame quantize_frame(ByteSpan pixels, ImageSize size, int speed) {
    const std::uint64_t count = size.pixel_count();
    const std::uint64_t width = size.width;
    bool any_transparent = false;
    for (std::uint64_t i = 0; i < count && !any_transparent; ++i) any_transparent = pixels[4 * i + 3] == 0;
    std::vector<Swatch> swatches = sample_colours(pixels, size, sample_step(speed));
    // A sparse sample may miss every opaque pixel of a frame that has a few.
    if (swatches.empty()) swatches = sample_colours(pixels, size, 1);

    QuantizedFrame frame;
    frame.palette = split_by_spread(swatches, max_colours - (any_transparent ? 1 : 0));
    // Pixels that were not sampled mostly fall in the same cells as those that were; the others are measured
    // against every entry, once for each colour.
    const std::vector<std::uint16_t> cells = cells_of(swatches);
    refine(frame.palette, swatches, cells, refinement_passes(speed));
    swatches = {};
    // Opaque pixels never take the transparent entry, however near its colour.
    const NearestEntry nearest(frame.palette, cells);
    if (any_transparent) {
        frame.transparent = static_cast<std::uint8_t>(frame.palette.size());
        frame.palette.push_back({0, 0, 0});
    }
    std::vector<std::atomic<std::uint32_t>> cache(std::size_t{1} << cache_bits);
    frame.indices.resize(count);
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
                std::atomic<std::uint32_t>& slot = cache[cache_slot(key)];
                if (const std::uint32_t held = slot.load(std::memory_order_relaxed); held != 0 && held >> 8 == key) {
                    last_index = static_cast<std::uint8_t>(held & 0xff);
                } else {
                    last_index = nearest(key);
                    slot.store(key << 8 | last_index, std::memory_order_relaxed);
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
    // The sampled keys and their sorting copy, or the keys and the distinct colours made from them; then the tables
    // of the nearest-entry search and the colour cache.
    const std::uint64_t samples = size.pixel_count() / sample_step(speed) + size.height;
    return samples * (sizeof(std::uint32_t) + sizeof(Swatch)) + NearestEntry::table_bytes +
           (std::uint64_t{sizeof(std::uint32_t)} << cache_bits);
}

} // namespace corvane::image
