#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ranges>
#include <string_view>

#include "corvane_ui_script/lua/value.hpp"

namespace corvane::ui_script {

/// Fills a new Lua table; usable only inside `LuaState::protect`.
///
/// A value is a boolean, an integer, a float or double (widened exactly), a text, a `LuaValue`, a `LuaReference`, or a
/// callable taking `TableWriter&`, which fills a nested table. `set` also takes an optional, and skips an absent one.
///
///     row.set("name", entity.name);
///     row.set("size", [&](TableWriter& size) { size.set("width", 4.0f); });
///     row.set_rows("effects", entity.effects, write_effect);
class TableWriter {
public:
    /// The name of a key. A literal is looked up by its address in the strings that the Lua state keeps for the keys
    /// it has written, since a snapshot writes the same few keys into tens of thousands of tables; a text made at run
    /// time is given as `Key::text`.
    class Key {
    public:
        consteval Key(const char* literal) : text_(literal), literal_(true) {}
        static Key text(const char* text) { return Key(text, false); }
        const char* c_str() const { return text_; }
        bool literal() const { return literal_; }

    private:
        Key(const char* text, bool literal) : text_(text), literal_(literal) {}
        const char* text_;
        bool literal_;
    };

    /// The strings of the literal keys written into one Lua state, held in its registry. The state must hold a
    /// pointer to it in its extra space (`attach`) before a writer writes into it, and outlive it.
    class KeyStrings {
    public:
        void attach(lua_State* lua);
        /// Pushes the string of a literal key.
        static void push(lua_State* lua, const char* literal);

    private:
        struct Entry {
            const char* literal = nullptr;
            int reference = 0;
        };
        std::array<Entry, 512> entries_{};
    };

    explicit TableWriter(lua_State* lua);
    /// A table with room made beforehand for `array_slots` sequence values and `fields` keyed ones, so that filling
    /// it does not grow it step by step.
    TableWriter(lua_State* lua, int array_slots, int fields);
    /// Fills the table on top of the stack, which was made beforehand.
    static TableWriter over_top(lua_State* lua);

    template <class Value>
    void set(Key key, const Value& value) {
        if (key.literal()) {
            KeyStrings::push(table_.state(), key.c_str());
            push(value, record_fields);
            store_pair();
        } else {
            push(value, record_fields);
            store(key.c_str());
        }
    }

    template <class Value>
    void set(Key key, const std::optional<Value>& value) {
        if (value) set(key, *value);
    }

    /// Stores `value` at the next index of the sequence.
    template <class Value>
    void append(const Value& value) {
        push(value, row_fields);
        store_next();
    }

    /// Stores the value on top of the stack at the next index of the sequence, and pops it; what lies between this
    /// table and that value stays.
    void append_top() { store_next(); }
    /// Pops the value on top of the stack, pushed after this table.
    void pop_top();

    /// Pushes a string that stays above this table until `drop_values_above`, so that several keys may share it.
    LuaValue held_text(std::string_view text);

    /// A nested table filled by `write(TableWriter&, item)`.
    template <class Item, class Write>
    void set_table(Key key, const Item& item, Write&& write) {
        set(key, [&](TableWriter& table) { write(table, item); });
    }

    template <class Item, class Write>
    void set_table(Key key, const std::optional<Item>& item, Write&& write) {
        if (item) set_table(key, *item, write);
    }

    /// A sequence of plain values.
    template <class Range>
    void set_list(Key key, const Range& values) {
        set_sequence(key, values, [&](TableWriter& list) {
            for (const auto& value : values) list.append(value);
        });
    }

    /// A sequence with one table for each item, filled by `write(TableWriter&, item)`.
    template <class Range, class Write>
    void set_rows(Key key, const Range& items, Write&& write) {
        set_sequence(key, items, [&](TableWriter& list) {
            for (const auto& item : items) list.append([&](TableWriter& row) { write(row, item); });
        });
    }

    /// The table being written, to pass to a script or to keep in a `LuaReference`.
    const LuaValue& value() const { return table_; }

    /// Pops whatever was pushed after this table, such as writers opened on top of it and already stored. This lets
    /// a walk keep its own stack of open tables instead of nesting calls.
    void drop_values_above();

private:
    // Room made for the keys of a nested table the first time a place in the code writes one: a small record such as a
    // colour fits without growing, and a row of a list, which mostly has more keys, grows at most once or twice.
    static constexpr int record_fields = 4;
    static constexpr int row_fields = 8;

    /// The size of the table that one place in the code wrote last. The tables written in one place mostly have the
    /// same keys, so the next one is made that large at once and never grows, which is where most of the time of
    /// filling a table went.
    struct SizeHint {
        std::atomic<int> array_slots{0};
        std::atomic<int> fields{-1};
    };

    /// A nested sequence, sized for `items` when their count is known beforehand.
    template <class Range, class Fill>
    void set_sequence(Key key, const Range& items, Fill&& fill) {
        int slots = 0;
        if constexpr (std::ranges::sized_range<const Range>)
            slots = static_cast<int>(std::min<std::size_t>(std::ranges::size(items), max_presized_slots));
        if (key.literal()) KeyStrings::push(table_.state(), key.c_str());
        TableWriter list(table_.state(), slots, 0);
        fill(list);
        list.drop_values_above();
        if (key.literal()) {
            store_pair();
        } else {
            store(key.c_str());
        }
    }
    static constexpr std::size_t max_presized_slots = 1 << 16;

    template <class Value>
    void push(const Value& value, int fields) {
        if constexpr (std::same_as<Value, bool>) {
            push_boolean(value);
        } else if constexpr (std::integral<Value>) {
            push_integer(static_cast<std::int64_t>(value));
        } else if constexpr (std::floating_point<Value>) {
            push_number(value);
        } else if constexpr (std::convertible_to<const Value&, std::string_view>) {
            push_text(value);
        } else if constexpr (std::same_as<Value, LuaValue>) {
            value.push();
        } else if constexpr (std::same_as<Value, LuaReference>) {
            value.get();
        } else {
            static SizeHint hint;
            const int learned = hint.fields.load(std::memory_order_relaxed);
            TableWriter nested(table_.state(), hint.array_slots.load(std::memory_order_relaxed),
                               learned < 0 ? fields : learned);
            value(nested);
            nested.learn(hint);
            nested.drop_values_above();
        }
    }
    void learn(SizeHint& hint) const;
    struct OnTop {};
    TableWriter(lua_State* lua, OnTop);

    void push_boolean(bool value);
    void push_integer(std::int64_t value);
    void push_number(double value);
    void push_text(std::string_view value);
    void store(const char* key);
    /// Stores the value on top of the stack under the key below it.
    void store_pair();
    void store_next();

    LuaValue table_;
    int slot_;
    std::int64_t length_ = 0;
    int fields_ = 0;
};

} // namespace corvane::ui_script
