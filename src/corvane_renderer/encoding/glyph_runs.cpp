#include "corvane_renderer/encoding/glyph_runs.hpp"

#include <algorithm>

namespace corvane::renderer {
namespace {

/// Fewer clusters join in well under a millisecond.
constexpr std::size_t fewest_kept_clusters = 2048;
/// Path elements kept in all, beyond the latest entry, which is always kept: the outlines of a few long texts, and
/// of one text of about 250,000 characters.
constexpr std::size_t most_kept_elements = 8'000'000;

} // namespace

bool GlyphRunCache::keeps(std::size_t clusters) { return clusters >= fewest_kept_clusters; }

const std::vector<GlyphRun>* GlyphRunCache::find(const Key& key) {
    const auto found = std::ranges::find(entries_, key, &Entry::key);
    if (found == entries_.end()) return nullptr;
    std::rotate(found, found + 1, entries_.end());
    return &entries_.back().runs;
}

void GlyphRunCache::insert(const Key& key, std::shared_ptr<const text_layout::TextLayout> layout,
                           std::vector<GlyphRun> runs) {
    std::size_t elements = 0;
    for (const GlyphRun& run : runs) elements += run.outline.path().elements().size();
    entries_.push_back({key, std::move(layout), std::move(runs), elements});
    std::size_t kept = 0;
    auto oldest_kept = entries_.end() - 1;
    while (oldest_kept != entries_.begin() && kept + (oldest_kept - 1)->elements <= most_kept_elements) {
        --oldest_kept;
        kept += oldest_kept->elements;
    }
    entries_.erase(entries_.begin(), oldest_kept);
}

} // namespace corvane::renderer
