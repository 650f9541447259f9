#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace corvane::json {

class Elements;
struct Member;

/// A view of one value of a parsed `Tree`: cheap to copy, and valid as long as the tree lives.
///
/// Asking a value for what it is not gives nothing rather than failing, so look-ups chain:
/// `root["format"]["duration"].as_double()`.
class Value {
public:
    /// A null.
    Value() = default;

    bool is_null() const { return kind_ == Kind::Null; }
    bool is_bool() const { return kind_ == Kind::Boolean; }
    /// Whether this is a number written without fraction or exponent that fits 64 bits.
    bool is_integer() const { return kind_ == Kind::Unsigned || kind_ == Kind::Negative; }
    bool is_number() const { return is_integer() || kind_ == Kind::Float; }
    bool is_string() const { return kind_ == Kind::String; }
    bool is_array() const { return kind_ == Kind::Array || kind_ == Kind::Bytes || kind_ == Kind::Deferred; }
    bool is_object() const { return kind_ == Kind::Object; }
    /// An array or object opened deeper than `max_nesting`, checked but not kept. Only a parse that keeps such values
    /// unread makes one, and it is neither of the above.
    bool is_beyond_nesting() const { return kind_ == Kind::BeyondNesting; }

    std::optional<bool> as_bool() const;
    /// Integers only, exactly: `1.0` gives nothing.
    std::optional<std::uint64_t> as_u64() const;
    std::optional<std::int64_t> as_i64() const;
    /// Any number; always finite.
    std::optional<double> as_double() const;
    /// Any number, rounded once from its text. Infinite when it lies beyond the 32-bit range.
    std::optional<float> as_float() const;
    std::optional<std::string_view> as_string() const;
    /// An array that holds nothing but integers from 0 to 255.
    std::optional<std::span<const std::uint8_t>> as_bytes() const;

    /// The elements of an array; none for any other value. An array that the parse left unbuilt is built whole the
    /// first time its elements are asked for, and kept with the tree: `ElementStream` reads one without that.
    Elements elements() const;
    /// The members of an object as written, repeated keys included; none for any other value.
    std::span<const Member> members() const;
    /// The members with each key once: its last value, in the place where it first stood.
    std::vector<Member> distinct_members() const;
    /// The last value of `key`, found by a linear search.
    std::optional<Value> find(std::string_view key) const;
    /// Like `find`, with null for an absent key.
    Value operator[](std::string_view key) const { return find(key).value_or(Value{}); }

    /// Where the value starts in the parsed text. The elements of a byte array share the offset of the array.
    std::size_t offset() const { return offset_; }

private:
    friend class Elements;
    friend class Parser;
    friend class ElementStream;
    friend Value build_deferred_array(const Value& deferred);

    enum class Kind : std::uint8_t {
        Null,
        Boolean,
        Unsigned,
        Negative,
        Float,
        String,
        Array,
        Bytes,
        Object,
        BeyondNesting,
        /// A large array that a parse checked and left as text, to be read an element at a time.
        Deferred,
    };

    Value(Kind kind, std::size_t offset) : kind_(kind), offset_(static_cast<std::uint32_t>(offset)) {}

    Kind kind_ = Kind::Null;
    /// How many containers hold the elements of a deferred array, itself included.
    std::uint8_t depth_ = 0;
    std::uint32_t offset_ = 0;
    std::uint32_t size_ = 0;
    float narrow_ = 0; // Rounding a float's text to 64 bits first would sometimes end on the wrong 32-bit neighbour.
    union {
        std::uint64_t magnitude_ = 0;
        double wide_;
        const void* content_;
    };
};

struct Member {
    std::string_view key;
    Value value;
};

/// The elements of an array, the same whether or not they are stored packed.
class Elements {
public:
    class Iterator {
    public:
        Iterator(const Elements& elements, std::size_t index) : elements_(&elements), index_(index) {}
        Value operator*() const { return (*elements_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const Elements* elements_;
        std::size_t index_;
    };

    std::size_t size() const { return array_.size_ - skipped_; }
    bool empty() const { return size() == 0; }
    /// Null for an index past the end.
    Value operator[](std::size_t index) const;
    /// All but the first element.
    Elements rest() const;

    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size()}; }

private:
    friend class Value;

    Value array_;
    std::size_t skipped_ = 0;
};

} // namespace corvane::json
