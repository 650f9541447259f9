#pragma once

#include "corvane_media/gif/animated_gif.hpp"

#include <compare>
#include <list>
#include <map>
#include <memory>
#include <variant>

namespace corvane::media {

/// One decoded picture of a video.
struct VideoFrame {
    std::shared_ptr<const Bytes> pixels; ///< Straight-alpha RGBA8 rows without gaps.
    std::uint32_t width = 0, height = 0;
};

struct Waveform {
    std::vector<std::pair<float, float>> peaks; ///< (min, max) per bucket, within -1..1.
    double start_seconds = 0;
    double duration_seconds = 0;
};

/// What a decoded value is filed under. Times are whole nanoseconds.
struct DecodeKey {
    enum class Kind : std::uint8_t { Gif, VideoFrame, Waveform };
    Kind kind = Kind::Gif;
    std::uint64_t asset = 0;
    std::uint64_t time = 0;
    std::uint64_t duration = 0;
    std::uint64_t buckets = 0;

    static DecodeKey gif(std::uint64_t asset) { return {Kind::Gif, asset}; }
    static DecodeKey video_frame(std::uint64_t asset, std::uint64_t nanoseconds) {
        return {Kind::VideoFrame, asset, nanoseconds};
    }
    static DecodeKey waveform(std::uint64_t asset, std::uint64_t start, std::uint64_t duration, std::uint64_t buckets) {
        return {Kind::Waveform, asset, start, duration, buckets};
    }
    auto operator<=>(const DecodeKey&) const = default;
};

using DecodedValue =
    std::variant<std::shared_ptr<const DecodedGif>, std::shared_ptr<const VideoFrame>, std::shared_ptr<const Waveform>>;

/// Seconds as whole nanoseconds: negative counts as 0, halves round away from zero, and the count saturates.
std::uint64_t whole_nanoseconds(double seconds);

/// Decoded values within a byte budget, the least recently used going first. Values are shared, not copied.
class DecodeCache {
public:
    static constexpr std::uint64_t default_budget = std::uint64_t{512} << 20;
    DecodeCache() : DecodeCache(default_budget) {}
    explicit DecodeCache(std::uint64_t budget) : budget_(budget) {}

    /// A hit becomes the most recently used.
    const DecodedValue* get(const DecodeKey& key);
    /// A value that costs more than the whole budget is not kept.
    void insert(const DecodeKey& key, DecodedValue value, std::uint64_t cost);

    std::uint64_t total_cost() const { return total_; }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        DecodedValue value;
        std::uint64_t cost = 0;
        std::list<DecodeKey>::iterator place;
    };
    void remove(std::map<DecodeKey, Entry>::iterator entry);

    std::uint64_t budget_;
    std::uint64_t total_ = 0;
    std::list<DecodeKey> order_; ///< Least recently used first.
    std::map<DecodeKey, Entry> entries_;
};

} // namespace corvane::media
