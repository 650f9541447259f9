#include "corvane_media/ffmpeg/decode_cache.hpp"

#include "corvane_base/numeric.hpp"

#include <cmath>

namespace corvane::media {

std::uint64_t whole_nanoseconds(double seconds) {
    if (!(seconds > 0)) return 0;
    return saturating_cast<std::uint64_t>(std::round(seconds * 1e9));
}

const DecodedValue* DecodeCache::get(const DecodeKey& key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return nullptr;
    order_.splice(order_.end(), order_, found->second.place);
    return &found->second.value;
}

void DecodeCache::remove(std::map<DecodeKey, Entry>::iterator entry) {
    total_ -= std::min(total_, entry->second.cost);
    order_.erase(entry->second.place);
    entries_.erase(entry);
}

void DecodeCache::insert(const DecodeKey& key, DecodedValue value, std::uint64_t cost) {
    if (cost > budget_) return;
    if (const auto old = entries_.find(key); old != entries_.end()) remove(old);
    while (total_ + cost > budget_ && !order_.empty()) remove(entries_.find(order_.front()));
    total_ += cost;
    order_.push_back(key);
    entries_.emplace(key, Entry{std::move(value), cost, std::prev(order_.end())});
}

} // namespace corvane::media
