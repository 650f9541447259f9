#pragma once

#include "corvane_intent/reference.hpp"

#include <array>
#include <cstring>
#include <string_view>

namespace corvane::editor::snapshot {

/// The text of `intent::reference_string`, built in place: the snapshot writes tens of thousands a frame, and a
/// reference is too long for a string to keep without a heap block.
class ReferenceText {
public:
    template <class Tag>
    explicit ReferenceText(Id<Tag> id) {
        static_assert(intent::reference_prefix(Id<Tag>{}).size() <= longest_prefix);
        write(intent::reference_prefix(id), id.uuid);
    }
    explicit ReferenceText(document::HierarchyNode node) {
        if (const auto group = node.group()) {
            write(intent::reference_prefix(*group), group->uuid);
        } else {
            write(intent::reference_prefix(*node.entity()), node.entity()->uuid);
        }
    }

    std::string_view view() const { return {text_.data(), size_}; }
    const char* c_str() const { return text_.data(); }
    operator std::string_view() const { return view(); }
    bool operator==(const ReferenceText& other) const { return view() == other.view(); }
    bool operator==(std::string_view other) const { return view() == other; }

private:
    static constexpr std::size_t longest_prefix = 24;

    void write(std::string_view prefix, const Uuid& uuid) {
        std::memcpy(text_.data(), prefix.data(), prefix.size());
        uuid.write_text(text_.data() + prefix.size());
        size_ = prefix.size() + Uuid::text_size;
        text_[size_] = '\0';
    }

    std::array<char, longest_prefix + Uuid::text_size + 1> text_;
    std::size_t size_ = 0;
};

} // namespace corvane::editor::snapshot
