#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "corvane_text_layout/text_layout.hpp"
#include "corvane_text_layout/text_layout_request.hpp"

namespace corvane::text_layout {

/// Everything that a layout depends on.
struct LayoutKey {
    std::string text;
    TextLayoutRequest request; ///< Resolved, and so free of NaN.
    std::uint64_t font_revision = 0;

    bool operator==(const LayoutKey&) const = default;
};

/// Recent layouts, in two generations: when the young one is full the old one goes, except for what was used since.
/// Counters and animated spacing ask for a new layout in every frame, so the bound matters.
class LayoutCache {
public:
    std::shared_ptr<const TextLayout> find(const LayoutKey& key);
    void insert(LayoutKey key, std::shared_ptr<const TextLayout> layout);

private:
    struct KeyHash {
        std::size_t operator()(const LayoutKey& key) const;
    };
    using Generation = std::unordered_map<LayoutKey, std::shared_ptr<const TextLayout>, KeyHash>;

    Generation young_;
    Generation old_;
    std::size_t young_weight_ = 0;
};

} // namespace corvane::text_layout
