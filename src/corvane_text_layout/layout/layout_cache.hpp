#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "corvane_text_layout/layout/paragraph.hpp"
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

/// The shaped paragraphs of the long text laid out last, each by its text with the few characters either side that
/// its shaping may look at, so that a long text typed into shapes afresh only the paragraphs around the change.
class ParagraphCache {
public:
    struct Key {
        /// The paragraph and what surrounds it, and where in that it starts and ends.
        std::string text;
        std::size_t start = 0;
        std::size_t end = 0;
        TextLayoutRequest request;
        std::uint64_t font_revision = 0;

        bool operator==(const Key&) const = default;
    };

    /// Its text offsets count from the start of the key's text.
    const Paragraph* find(const Key& key) const;
    /// Kept for the next layout, as all that are found in this one are; the rest go.
    void keep(Key key, const Paragraph& paragraph);
    void end_layout();

private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    using Paragraphs = std::unordered_map<Key, Paragraph, KeyHash>;

    Paragraphs last_;
    Paragraphs next_;
};

} // namespace corvane::text_layout
