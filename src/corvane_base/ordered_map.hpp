#pragma once

#include "corvane_base/invariant.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

namespace corvane {

/// A map that keeps insertion order and looks up in constant time. It is two flat arrays, so copying it is
/// quick; removing or inserting in the middle is linear. Any insertion or removal invalidates pointers into it.
/// Iterating gives `[key, value]` pairs, whose keys must not be assigned to.
template <class Key, class Value, class Hash = std::hash<Key>>
class OrderedMap {
public:
    using Entry = std::pair<Key, Value>;
    using value_type = Entry;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries) {
        for (const auto& [key, value] : entries) insert(key, value);
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    auto keys() const { return std::views::keys(entries_); }
    auto values() { return std::views::values(entries_); }
    auto values() const { return std::views::values(entries_); }
    Entry& entry_at(std::size_t index) { return entries_[index]; }
    const Entry& entry_at(std::size_t index) const { return entries_[index]; }

    std::optional<std::size_t> index_of(const Key& key) const {
        if (slots_.empty()) return std::nullopt;
        const std::uint32_t slot = slots_[probe(key)];
        if (slot == vacant) return std::nullopt;
        return slot;
    }

    bool contains(const Key& key) const { return index_of(key).has_value(); }

    /// Null when the key is absent.
    const Value* find(const Key& key) const {
        const auto index = index_of(key);
        return index ? &entries_[*index].second : nullptr;
    }
    Value* find(const Key& key) { return const_cast<Value*>(std::as_const(*this).find(key)); }

    /// The key must be present.
    const Value& at(const Key& key) const {
        const Value* value = find(key);
        invariant(value != nullptr, "the map holds the key");
        return *value;
    }
    Value& at(const Key& key) { return const_cast<Value&>(std::as_const(*this).at(key)); }

    /// Appends a default value when the key is absent.
    Value& operator[](const Key& key) {
        Value* value = find(key);
        return value ? *value : insert(key, Value{});
    }

    /// Appends, or replaces the value of an existing key where it stands.
    Value& insert(Key key, Value value) {
        if (Value* existing = find(key)) return *existing = std::move(value);
        entries_.emplace_back(std::move(key), std::move(value));
        if (entries_.size() * 2 > slots_.size()) {
            reindex();
        } else {
            slots_[probe(entries_.back().first)] = static_cast<std::uint32_t>(entries_.size() - 1);
        }
        return entries_.back().second;
    }

    /// Puts the entry at `index` (at most the end), moving an existing key there.
    Value& insert_at(std::size_t index, Key key, Value value) {
        erase(key);
        if (index >= entries_.size()) return insert(std::move(key), std::move(value));
        entries_.emplace(entries_.begin() + index, std::move(key), std::move(value));
        reindex();
        return entries_[index].second;
    }

    /// Removes an entry, keeping the order of the rest, and gives its value.
    std::optional<Value> erase(const Key& key) {
        const auto index = index_of(key);
        if (!index) return std::nullopt;
        std::optional<Value> value = std::move(entries_[*index].second);
        entries_.erase(entries_.begin() + *index);
        reindex();
        return value;
    }

    /// Removes, in one pass, every entry for which `predicate(entry)` holds, and counts them.
    template <class Predicate>
    std::size_t erase_if(Predicate predicate) {
        const std::size_t removed = std::erase_if(entries_, predicate);
        if (removed > 0) reindex();
        return removed;
    }

    void reserve(std::size_t count) { entries_.reserve(count); }

    void clear() {
        entries_.clear();
        slots_.clear();
    }

    /// Equality ignores order; see `equal_in_order`.
    bool operator==(const OrderedMap& other) const {
        if (size() != other.size()) return false;
        for (const auto& [key, value] : entries_) {
            const Value* counterpart = other.find(key);
            if (!counterpart || !(*counterpart == value)) return false;
        }
        return true;
    }

    bool equal_in_order(const OrderedMap& other) const { return entries_ == other.entries_; }

private:
    static constexpr std::uint32_t vacant = UINT32_MAX;

    /// The slot that holds `key`, or the vacant one where it belongs (Fibonacci hashing, linear probing).
    std::size_t probe(const Key& key) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = (Hash{}(key)*0x9e3779b97f4a7c15) >> std::countl_zero(mask);
        while (slots_[slot] != vacant && !(entries_[slots_[slot]].first == key)) slot = (slot + 1) & mask;
        return slot;
    }

    void reindex() {
        slots_.assign(std::bit_ceil(entries_.size() * 2 + 2), vacant);
        for (std::uint32_t index = 0; index < entries_.size(); ++index) slots_[probe(entries_[index].first)] = index;
    }

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> slots_;
};

} // namespace corvane
