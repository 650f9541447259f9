#include "corvane_renderer/blur/gaussian_blur.hpp"

#include <immintrin.h>
#include <tbb/parallel_for.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <ranges>
#include <vector>

namespace corvane::renderer {
namespace {

using vector::pixel_bytes;
using vector::PixelRect;

// Integer arithmetic, so that every machine computes the same pixels whichever instructions it has.
constexpr int weight_bits = 15;
constexpr std::int32_t weight_total = 1 << weight_bits;
constexpr std::int32_t rounding = weight_total / 2;
constexpr std::int64_t rows_per_task = 8;

/// The taps from the centre outwards, in fixed point, summing to exactly one over both sides; an even count, so that
/// they go in pairs.
std::vector<std::int16_t> fixed_weights(const BlurKernel& kernel) {
    const double sigma = std::max(kernel.sigma, 0.001f);
    std::vector<double> weights(kernel.support + 1);
    double total = 0;
    for (int offset = 0; offset <= kernel.support; ++offset) {
        weights[offset] = std::exp(-0.5 * offset * offset / (sigma * sigma));
        total += offset == 0 ? weights[offset] : 2 * weights[offset];
    }
    std::vector<std::int16_t> fixed(weights.size() + weights.size() % 2, 0);
    std::int32_t sides = 0;
    for (int offset = 1; offset <= kernel.support; ++offset) {
        fixed[offset] = static_cast<std::int16_t>(std::lround(weights[offset] / total * weight_total));
        sides += 2 * fixed[offset];
    }
    fixed[0] = static_cast<std::int16_t>(weight_total - sides);
    return fixed;
}

/// The values around `centre`, `step` apart: the centre alone, or a tap on each side together.
inline std::int32_t tap(const std::uint16_t* centre, std::ptrdiff_t step, std::size_t offset, std::size_t i) {
    if (offset == 0) return centre[i];
    const std::ptrdiff_t reach = step * static_cast<std::ptrdiff_t>(offset);
    return centre[static_cast<std::ptrdiff_t>(i) + reach] + centre[static_cast<std::ptrdiff_t>(i) - reach];
}

template <class Channel>
void convolve_plain(const std::uint16_t* centre, std::ptrdiff_t step, std::span<const std::int16_t> weights,
                    Channel* output, std::size_t first, std::size_t count) {
    for (std::size_t i = first; i < count; ++i) {
        std::int32_t sum = rounding;
        for (std::size_t offset = 0; offset < weights.size(); ++offset) {
            sum += weights[offset] * tap(centre, step, offset, i);
        }
        output[i] = static_cast<Channel>(sum >> weight_bits);
    }
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i load(const std::uint16_t* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i taps(const std::uint16_t* centre, std::ptrdiff_t step,
                                                                std::size_t offset, std::size_t i) {
    if (offset == 0) return load(centre + i);
    const std::ptrdiff_t reach = step * static_cast<std::ptrdiff_t>(offset);
    return _mm256_add_epi16(load(centre + i + reach), load(centre + i - reach));
}

/// Both weights of a pair of taps in one 32-bit lane, as the multiply-add takes them.
std::vector<std::int32_t> paired_weights(std::span<const std::int16_t> weights) {
    std::vector<std::int32_t> pairs;
    for (std::size_t offset = 0; offset < weights.size(); offset += 2) {
        pairs.push_back(static_cast<std::int32_t>(std::uint16_t(weights[offset])) |
                        static_cast<std::int32_t>(std::uint32_t(std::uint16_t(weights[offset + 1])) << 16));
    }
    return pairs;
}

/// The kernel's taps in both forms, made once for a whole blur: each row and column reads them.
struct Taps {
    Taps(const BlurKernel& kernel, BlurInstructions instructions)
        : weights(fixed_weights(kernel)), pairs(paired_weights(weights)), instructions(instructions) {}
    std::vector<std::int16_t> weights;
    std::vector<std::int32_t> pairs;
    BlurInstructions instructions;
};

struct Sums {
    __m256i low;
    __m256i high;
};

[[gnu::target("avx2"), gnu::always_inline]] inline void add_pair(Sums& sums, __m256i near, __m256i far, __m256i pair) {
    sums.low = _mm256_add_epi32(sums.low, _mm256_madd_epi16(_mm256_unpacklo_epi16(near, far), pair));
    sums.high = _mm256_add_epi32(sums.high, _mm256_madd_epi16(_mm256_unpackhi_epi16(near, far), pair));
}

template <class Channel>
[[gnu::target("avx2"), gnu::always_inline]] inline void store(Channel* output, const Sums& sums) {
    // Packing undoes the order that unpacking made within each half.
    const __m256i packed =
        _mm256_packus_epi32(_mm256_srai_epi32(sums.low, weight_bits), _mm256_srai_epi32(sums.high, weight_bits));
    if constexpr (sizeof(Channel) == 2) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(output), packed);
    } else {
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(packed, packed), 0b1000);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(output), _mm256_castsi256_si128(bytes));
    }
}

/// Sixteen values at `i`.
template <class Channel>
[[gnu::target("avx2"), gnu::always_inline]] inline void convolve_16(const std::uint16_t* centre, std::ptrdiff_t step,
                                                                    std::span<const std::int32_t> pairs,
                                                                    Channel* output, std::size_t i) {
    Sums sums{_mm256_set1_epi32(rounding), _mm256_set1_epi32(rounding)};
    for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
        add_pair(sums, taps(centre, step, 2 * pair, i), taps(centre, step, 2 * pair + 1, i),
                 _mm256_set1_epi32(pairs[pair]));
    }
    store(output + i, sums);
}

/// Thirty-two values at a time in two independent sums, then sixteen, two taps to a multiply-add. The last values
/// are the last sixteen, computed again where they overlap earlier ones, which come out the same.
template <class Channel>
[[gnu::target("avx2")]] void convolve_wide(const std::uint16_t* centre, std::ptrdiff_t step, const Taps& taps_of,
                                           Channel* output, std::size_t count) {
    const std::span<const std::int32_t> pairs = taps_of.pairs;
    if (count < 16) return convolve_plain(centre, step, taps_of.weights, output, 0, count);
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        Sums first{_mm256_set1_epi32(rounding), _mm256_set1_epi32(rounding)}, second = first;
        for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
            const __m256i weight = _mm256_set1_epi32(pairs[pair]);
            const std::size_t offset = 2 * pair;
            add_pair(first, taps(centre, step, offset, i), taps(centre, step, offset + 1, i), weight);
            add_pair(second, taps(centre, step, offset, i + 16), taps(centre, step, offset + 1, i + 16), weight);
        }
        store(output + i, first);
        store(output + i + 16, second);
    }
    if (i + 16 <= count) {
        convolve_16(centre, step, pairs, output, i);
        i += 16;
    }
    if (i < count) convolve_16(centre, step, pairs, output, count - 16);
}

// The same with 512-bit registers, thirty-two values to a sum.

struct WideSums {
    __m512i low;
    __m512i high;
};

[[gnu::target("avx512bw"), gnu::always_inline]] inline __m512i wide_load(const std::uint16_t* at) {
    return _mm512_loadu_si512(at);
}

[[gnu::target("avx512bw"), gnu::always_inline]] inline __m512i
wide_taps(const std::uint16_t* centre, std::ptrdiff_t step, std::size_t offset, std::size_t i) {
    if (offset == 0) return wide_load(centre + i);
    const std::ptrdiff_t reach = step * static_cast<std::ptrdiff_t>(offset);
    return _mm512_add_epi16(wide_load(centre + i + reach), wide_load(centre + i - reach));
}

[[gnu::target("avx512bw"), gnu::always_inline]] inline void add_wide_pair(WideSums& sums, __m512i near, __m512i far,
                                                                          __m512i pair) {
    sums.low = _mm512_add_epi32(sums.low, _mm512_madd_epi16(_mm512_unpacklo_epi16(near, far), pair));
    sums.high = _mm512_add_epi32(sums.high, _mm512_madd_epi16(_mm512_unpackhi_epi16(near, far), pair));
}

template <class Channel>
[[gnu::target("avx512bw"), gnu::always_inline]] inline void store_wide(Channel* output, const WideSums& sums) {
    // As with 256 bits, packing undoes the order that unpacking made within each 128-bit lane.
    const __m512i packed =
        _mm512_packus_epi32(_mm512_srai_epi32(sums.low, weight_bits), _mm512_srai_epi32(sums.high, weight_bits));
    if constexpr (sizeof(Channel) == 2) {
        _mm512_storeu_si512(output, packed);
    } else {
        // The values are at most 255, as the weights sum to one.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(output), _mm512_cvtepi16_epi8(packed));
    }
}

template <class Channel>
[[gnu::target("avx512bw"), gnu::always_inline]] inline void
convolve_32(const std::uint16_t* centre, std::ptrdiff_t step, std::span<const std::int32_t> pairs, Channel* output,
            std::size_t i) {
    WideSums sums{_mm512_set1_epi32(rounding), _mm512_set1_epi32(rounding)};
    for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
        add_wide_pair(sums, wide_taps(centre, step, 2 * pair, i), wide_taps(centre, step, 2 * pair + 1, i),
                      _mm512_set1_epi32(pairs[pair]));
    }
    store_wide(output + i, sums);
}

template <class Channel>
[[gnu::target("avx512bw")]] void convolve_widest(const std::uint16_t* centre, std::ptrdiff_t step, const Taps& taps_of,
                                                 Channel* output, std::size_t count) {
    const std::span<const std::int32_t> pairs = taps_of.pairs;
    if (count < 32) return convolve_wide(centre, step, taps_of, output, count);
    std::size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        WideSums first{_mm512_set1_epi32(rounding), _mm512_set1_epi32(rounding)}, second = first;
        for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
            const __m512i weight = _mm512_set1_epi32(pairs[pair]);
            const std::size_t offset = 2 * pair;
            add_wide_pair(first, wide_taps(centre, step, offset, i), wide_taps(centre, step, offset + 1, i), weight);
            add_wide_pair(second, wide_taps(centre, step, offset, i + 32), wide_taps(centre, step, offset + 1, i + 32),
                          weight);
        }
        store_wide(output + i, first);
        store_wide(output + i + 32, second);
    }
    if (i + 32 <= count) {
        convolve_32(centre, step, pairs, output, i);
        i += 32;
    }
    if (i < count) convolve_32(centre, step, pairs, output, count - 32);
}

template <class Channel>
void convolve(const std::uint16_t* centre, std::ptrdiff_t step, const Taps& taps, Channel* output, std::size_t count) {
    switch (taps.instructions) {
    case BlurInstructions::Avx512: return convolve_widest(centre, step, taps, output, count);
    case BlurInstructions::Avx2: return convolve_wide(centre, step, taps, output, count);
    case BlurInstructions::Plain: break;
    }
    convolve_plain(centre, step, taps.weights, output, 0, count);
}

/// Rows of 16-bit channels with room for `margin` pixels on either side; what is not written stays undefined.
class WideRows {
public:
    WideRows(const PixelRect& area, std::int64_t margin)
        : area_(area), margin_(margin), stride_(static_cast<std::size_t>(area.width() + 2 * margin) * pixel_bytes),
          values_(new std::uint16_t[stride_ * static_cast<std::size_t>(area.height())]) {}

    std::uint16_t* at(std::int64_t x, std::int64_t y) const {
        return values_.get() + static_cast<std::size_t>(y - area_.y0) * stride_ +
               static_cast<std::size_t>(x - area_.x0 + margin_) * pixel_bytes;
    }
    std::ptrdiff_t stride() const { return static_cast<std::ptrdiff_t>(stride_); }
    /// Clears the whole row, margins included.
    void clear_row(std::int64_t y) const { std::memset(at(area_.x0 - margin_, y), 0, stride_ * sizeof(std::uint16_t)); }

private:
    PixelRect area_;
    std::int64_t margin_;
    std::size_t stride_;
    std::unique_ptr<std::uint16_t[]> values_;
};

template <class Rows>
void for_rows(std::int64_t top, std::int64_t bottom, const Rows& each_row) {
    tbb::parallel_for(
        top, bottom, rows_per_task,
        [&](std::int64_t first) {
            for (std::int64_t y = first; y < std::min(first + rows_per_task, bottom); ++y) each_row(y);
        },
        tbb::simple_partitioner());
}

/// The pixels of a row from its first to its last that is not transparent; none for a transparent row. Only they
/// and the kernel's reach around them blur to anything.
std::optional<std::pair<std::int64_t, std::int64_t>> inked_pixels(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t word = sizeof(std::uint64_t);
    const auto word_at = [&](std::size_t at) {
        std::uint64_t value;
        std::memcpy(&value, bytes.data() + at, word);
        return value;
    };
    std::size_t first = 0;
    while (first + word <= bytes.size() && word_at(first) == 0) first += word;
    while (first < bytes.size() && bytes[first] == 0) ++first;
    if (first == bytes.size()) return std::nullopt;
    std::size_t end = bytes.size();
    while (end >= first + word && word_at(end - word) == 0) end -= word;
    while (end > first && bytes[end - 1] == 0) --end;
    return std::pair{static_cast<std::int64_t>(first / pixel_bytes),
                     static_cast<std::int64_t>((end + pixel_bytes - 1) / pixel_bytes)};
}

/// Columns of this many channel values are blurred down together, so that the rows they read stay in the cache.
constexpr std::size_t column_values = 256;

} // namespace

BlurInstructions widest_blur_instructions() {
    static const BlurInstructions widest = __builtin_cpu_supports("avx512bw") ? BlurInstructions::Avx512
                                           : __builtin_cpu_supports("avx2")   ? BlurInstructions::Avx2
                                                                              : BlurInstructions::Plain;
    return widest;
}

void blur_on_processor(const vector::PixmapView& source, const vector::PixmapView& output, const BlurKernel& kernel,
                       BlurInstructions instructions) {
    const PixelRect out = output.area;
    if (out.is_empty()) return;
    const std::int64_t support = kernel.support;
    const Taps taps(kernel, std::min(instructions, widest_blur_instructions()));
    const std::size_t values = static_cast<std::size_t>(out.width()) * pixel_bytes;

    // The source rows that the output reads, widened, with transparent pixels around them for the taps.
    const PixelRect read = source.area.intersected(out.inflated(support, support));
    if (read.is_empty()) {
        for (std::int64_t y = out.y0; y < out.y1; ++y) std::memset(output.at(out.x0, y), 0, values);
        return;
    }
    // The taps go in pairs, so that the last pair may reach one pixel further, with no weight.
    const std::int64_t reach = support + 1;
    const std::size_t margin = static_cast<std::size_t>(reach) * pixel_bytes;

    // Across, each source row widened with transparent pixels around it, rounding to 8 bits as the shader's
    // intermediate texture does.
    const WideRows across({out.x0, out.y0 - reach, out.x1, out.y1 + reach}, 0);
    // Where each row of `across` may be other than transparent, in channel values from the output's left edge.
    std::vector<std::pair<std::size_t, std::size_t>> inked_values(static_cast<std::size_t>(out.height() + 2 * reach));
    const auto inked_of = [&](std::int64_t y) -> auto& {
        return inked_values[static_cast<std::size_t>(y - (out.y0 - reach))];
    };
    for_rows(out.y0 - reach, out.y1 + reach, [&](std::int64_t y) {
        if (y < read.y0 || y >= read.y1) return across.clear_row(y);
        const std::span row = source.row(y).subspan(static_cast<std::size_t>(read.x0 - source.area.x0) * pixel_bytes,
                                                    static_cast<std::size_t>(read.width()) * pixel_bytes);
        const auto inked = inked_pixels(row);
        if (!inked) return across.clear_row(y);
        const std::int64_t ink0 = read.x0 + inked->first, ink1 = std::min(read.x0 + inked->second, read.x1);
        const std::int64_t x0 = std::max(out.x0, ink0 - support), x1 = std::max(x0, std::min(out.x1, ink1 + support));
        std::fill(across.at(out.x0, y), across.at(x0, y), std::uint16_t{0});
        std::fill(across.at(x1, y), across.at(out.x1, y), std::uint16_t{0});
        if (x1 == x0) return;
        inked_of(y) = {static_cast<std::size_t>(x0 - out.x0) * pixel_bytes,
                       static_cast<std::size_t>(x1 - out.x0) * pixel_bytes};
        thread_local std::vector<std::uint16_t> wide;
        const auto count = static_cast<std::size_t>(x1 - x0) * pixel_bytes;
        wide.assign(count + 2 * margin, 0);
        // Only the inked pixels are read; the rest of the taps fall on transparent ones.
        const std::int64_t copy0 = std::max(ink0, x0 - reach), copy1 = std::min(ink1, x1 + reach);
        const std::uint8_t* from = source.at(copy0, y);
        std::uint16_t* to = wide.data() + margin + static_cast<std::size_t>(copy0 - x0) * pixel_bytes;
        for (std::size_t i = 0; i < static_cast<std::size_t>(copy1 - copy0) * pixel_bytes; ++i) to[i] = from[i];
        convolve(wide.data() + margin, pixel_bytes, taps, across.at(x0, y), count);
    });
    const std::size_t chunks = (values + column_values - 1) / column_values;
    tbb::parallel_for(std::int64_t{0},
                      static_cast<std::int64_t>(chunks) * ((out.height() + rows_per_task - 1) / rows_per_task),
                      [&](std::int64_t task) {
                          const std::size_t first = static_cast<std::size_t>(task) % chunks * column_values;
                          const std::size_t count = std::min(column_values, values - first);
                          const std::int64_t top = out.y0 + task / static_cast<std::int64_t>(chunks) * rows_per_task;
                          const std::int64_t bottom = std::min(top + rows_per_task, out.y1);
                          // Only the columns that some row within reach has ink in can blur to anything.
                          std::size_t from = first + count, to = first;
                          for (std::int64_t y = top - reach; y < bottom + reach; ++y) {
                              const auto [ink0, ink1] = inked_of(y);
                              if (ink1 <= ink0) continue;
                              from = std::min(from, std::max(ink0, first));
                              to = std::max(to, std::min(ink1, first + count));
                          }
                          for (std::int64_t y = top; y < bottom; ++y) {
                              std::uint8_t* row = output.at(out.x0, y);
                              if (to <= from) {
                                  std::memset(row + first, 0, count);
                                  continue;
                              }
                              std::memset(row + first, 0, from - first);
                              std::memset(row + to, 0, first + count - to);
                              convolve(across.at(out.x0, y) + from, across.stride(), taps, row + from, to - from);
                          }
                      });
}

} // namespace corvane::renderer
