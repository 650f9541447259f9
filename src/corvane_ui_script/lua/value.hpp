#pragma once

#include "corvane_base/word_table.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

struct lua_State;

// Reading what a script returned. Everything here may throw, so it runs only inside `LuaState::protect`, which turns
// the first failure into a value. Values and tables are cheap handles on stack slots; they stay valid until the
// enclosing `protect`, or the enclosing step of `LuaTable::for_each`, ends.
namespace corvane::ui_script {

/// Why script output was refused. Never leaves `LuaState::protect`.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Ends the enclosing protected call with exactly `message`.
[[noreturn]] void reject(const std::string& message);
/// Rejects with "unknown <what> '<word>'".
[[noreturn]] void reject_unknown(std::string_view what, std::string_view word);

class LuaTable;

/// One Lua value. The typed accessors fail with a conversion error that names the key it was read from.
class LuaValue {
public:
    /// The value on top of the stack.
    static LuaValue top(lua_State* lua, const char* name);

    bool is_nil() const;
    bool is_boolean() const;
    bool is_number() const;
    bool is_string() const;
    bool is_table() const;
    /// Lua's name of the type, but "integer" for an integer and "lightuserdata" for a light userdata.
    std::string_view type_name() const;

    /// Lua truthiness, or `when_nil`. Never fails.
    bool flag(bool when_nil = false) const;
    /// A string of valid UTF-8, or a number in its Lua text form.
    std::string text() const;
    /// As `text`, but a number fails too: "<key> must be a string, received <type>".
    std::string strict_text() const;
    /// A number, or a string that Lua converts to one.
    double f64() const;
    /// As `f64`, narrowed: a value beyond the range becomes infinite.
    float f32() const;
    /// A whole number from 0 to `maximum`.
    std::uint64_t unsigned_integer(std::uint64_t maximum = UINT64_MAX) const;
    LuaTable table() const;
    /// The value that `words` gives the text; any other text fails with "unknown <what> '<text>'".
    template <class Enum, std::size_t Count>
    Enum word(const WordTable<Enum, Count>& words, std::string_view what) const {
        const std::string spelled = text();
        if (const auto value = words.find(spelled)) return *value;
        reject_unknown(what, spelled);
    }

    // As above, with nil giving nothing.
    std::optional<bool> optional_flag() const;
    std::optional<std::string> optional_text() const;
    std::optional<double> optional_f64() const;
    std::optional<float> optional_f32() const;
    float f32_or(float when_nil) const { return is_nil() ? when_nil : f32(); }
    std::optional<LuaTable> optional_table() const;
    /// What `decode(LuaTable)` makes of the table.
    template <class Decode>
    auto decode_optional(Decode&& decode) const;
    template <class Enum, std::size_t Count>
    std::optional<Enum> optional_word(const WordTable<Enum, Count>& words, std::string_view what) const {
        return is_nil() ? std::nullopt : std::optional(word(words, what));
    }

    /// Calls a function with the given arguments and gives its first result.
    LuaValue call(std::initializer_list<LuaValue> arguments = {}) const;
    /// Fails unless the value is a function.
    const LuaValue& function() const;

    /// Puts a copy on top of the stack.
    void push() const;
    lua_State* state() const { return lua_; }

private:
    friend class LuaTable;
    LuaValue(lua_State* lua, int slot, int type, const char* name) : lua_(lua), slot_(slot), type_(type), name_(name) {}
    [[noreturn]] void fail_conversion(std::string_view expected) const;

    lua_State* lua_;
    int slot_;
    int type_;
    const char* name_;
};

/// A Lua table being read. A key must outlive the value read with it, as a literal does.
class LuaTable {
public:
    /// Ordinary indexing: an `__index` metamethod takes part.
    LuaValue operator[](const char* key) const;
    /// Indexing without metamethods.
    LuaValue raw(const char* key) const;
    /// The value under each of `keys`, as ordinary indexing gives it, in `values` at the same place. A table without
    /// a metatable is walked once, which beats looking up many keys of which it holds few. Each key must be
    /// null-terminated, as a literal is.
    void fields(std::span<const std::string_view> keys, std::span<std::optional<LuaValue>> values) const;

    /// Visits the elements from 1 to the first nil, read raw. Handles made during a step end with that step.
    template <class Visit>
    void for_each(Visit&& visit) const {
        const int height = stack_height();
        for (std::int64_t index = 1;; ++index) {
            const LuaValue value = element(index);
            if (value.is_nil()) break;
            visit(value);
            restore_stack(height);
        }
        restore_stack(height);
    }

    /// Decodes each element, which must be a table, with `decode(LuaTable)`.
    template <class Decode>
    auto decode_each(Decode&& decode) const {
        std::vector<std::invoke_result_t<Decode&, LuaTable>> decoded;
        for_each([&](const LuaValue& value) { decoded.push_back(decode(value.table())); });
        return decoded;
    }

    /// The length that `#` gives without metamethods: a border of the sequence, not a count of elements.
    std::size_t raw_length() const;
    /// The element at `index`, read raw.
    LuaValue element(std::int64_t index) const;

    const LuaValue& value() const { return value_; }

private:
    friend class LuaValue;
    explicit LuaTable(const LuaValue& value) : value_(value) {}
    int stack_height() const;
    void restore_stack(int height) const;

    LuaValue value_;
};

template <class Decode>
auto LuaValue::decode_optional(Decode&& decode) const {
    return is_nil() ? std::nullopt : std::optional(decode(table()));
}

/// True when the two values hold the same data: equal scalars, the same function or userdata, or tables with the
/// same metatable whose keys and values are the same, compared in depth. Tables nested more than 64 deep count as
/// different. Reads raw, so no metamethod runs.
bool same_lua_data(const LuaValue& first, const LuaValue& second);

/// Keeps a Lua value alive between protected calls. Must be destroyed before its `LuaState`.
class LuaReference {
public:
    explicit LuaReference(const LuaValue& value);
    LuaReference(LuaReference&& other) noexcept;
    LuaReference& operator=(LuaReference&& other) noexcept;
    ~LuaReference();

    LuaValue get() const;

private:
    lua_State* lua_;
    int reference_;
};

} // namespace corvane::ui_script
