#include "corvane_text_layout/layout/layout_cache.hpp"

#include <utility>

#include "corvane_base/fnv.hpp"

namespace corvane::text_layout {
namespace {

/// Weights count clusters; a full generation is about 12 MB.
constexpr std::size_t generation_weight = 100'000;
constexpr std::size_t entry_overhead_weight = 4;

} // namespace

std::size_t LayoutCache::KeyHash::operator()(const LayoutKey& key) const {
    const TextLayoutRequest& request = key.request;
    std::uint64_t hash = fnv1a(request.family, std::hash<std::string>{}(key.text));
    for (const float length : {request.size, request.line_height, request.letter_spacing, request.max_width}) {
        hash = (hash ^ std::hash<float>{}(length)) * fnv_prime;
    }
    return hash ^ request.weight;
}

std::shared_ptr<const TextLayout> LayoutCache::find(const LayoutKey& key) {
    if (const auto young = young_.find(key); young != young_.end()) return young->second;
    auto old = old_.extract(key);
    if (!old) return nullptr;
    insert(std::move(old.key()), old.mapped());
    return old.mapped();
}

void LayoutCache::insert(LayoutKey key, std::shared_ptr<const TextLayout> layout) {
    if (young_weight_ >= generation_weight) {
        old_ = std::exchange(young_, {});
        young_weight_ = 0;
    }
    young_weight_ += layout->clusters.size() + entry_overhead_weight;
    young_.emplace(std::move(key), std::move(layout));
}

std::size_t ParagraphCache::KeyHash::operator()(const Key& key) const {
    return std::hash<std::string>{}(key.text) ^ (key.start * fnv_prime) ^ (key.end << 20);
}

const Paragraph* ParagraphCache::find(const Key& key) const {
    if (const auto found = next_.find(key); found != next_.end()) return &found->second;
    if (const auto found = last_.find(key); found != last_.end()) return &found->second;
    return nullptr;
}

void ParagraphCache::keep(Key key, const Paragraph& paragraph) { next_.try_emplace(std::move(key), paragraph); }

void ParagraphCache::end_layout() { last_ = std::exchange(next_, {}); }

} // namespace corvane::text_layout
