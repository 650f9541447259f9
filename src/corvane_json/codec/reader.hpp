#pragma once

#include "corvane_json/error.hpp"
#include "corvane_json/value.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane::json {

/// The two sets of rules by which the same tables are read.
enum class Dialect : std::uint8_t {
    /// A repeated key keeps its last value.
    File,
    /// A repeated key is an error, and the fields of a variant may be given as an array.
    Clipboard,
};

/// The state of one read of typed values from a tree. The first failure ends it.
/// Every refusal below records its error and returns false, so that a form can `return reader.wrong_type(...)`.
class Reader {
public:
    explicit Reader(Dialect dialect) : dialect_(dialect) {}

    bool is_clipboard() const { return dialect_ == Dialect::Clipboard; }

    bool fail(Value at, ErrorKind kind, std::string message);
    bool wrong_type(Value found, std::string_view expected);
    bool wrong_value(Value found, std::string_view expected);
    bool wrong_length(Value at, std::size_t count, std::string_view expected);
    /// Refuses an array of `count` elements of which only `expected` have a meaning.
    bool surplus(Value at, std::size_t count, std::size_t expected);
    bool missing_field(Value at, std::string_view key);
    bool duplicate_field(Value at, std::string_view key);
    bool unknown_variant(Value at, std::string_view name, std::span<const std::string_view> names);

    /// Passes on the verdict of a check of the value just read. Its error is a message, or has `describe`.
    /// Like the errors of records that are missing something, it is placed at the end of the value.
    template <class Passed, class Fault>
    bool check(Value at, const std::expected<Passed, Fault>& verdict) {
        return verdict.has_value() || fail_after(at, ErrorKind::RecordCheck, std::string(describe(verdict.error())));
    }
    bool check(Value at, const std::expected<void, std::string>& verdict) {
        return verdict.has_value() || fail_after(at, ErrorKind::RecordCheck, verdict.error());
    }

    /// The failure, with its position when given the text that was parsed.
    Error error(std::optional<std::string_view> text = std::nullopt) const;

    /// Set while reading content whose tag may come after it; such content words its length errors differently.
    bool in_buffered_content = false;
    /// Set once a number has proved too large for its 32-bit field.
    bool met_infinity = false;

private:
    /// A failure found only once all of `at` was read, such as a missing field, stands at its last byte.
    bool fail_after(Value at, ErrorKind kind, std::string message);

    Dialect dialect_;
    Error error_;
    std::size_t error_offset_ = 0;
    bool error_after_value_ = false;
};

/// Sets `Reader::in_buffered_content` for its lifetime.
class BufferedScope {
public:
    explicit BufferedScope(Reader& reader, bool buffered = true) : reader_(reader), outer_(reader.in_buffered_content) {
        reader.in_buffered_content = buffered;
    }
    ~BufferedScope() { reader_.in_buffered_content = outer_; }
    BufferedScope(const BufferedScope&) = delete;
    BufferedScope& operator=(const BufferedScope&) = delete;

private:
    Reader& reader_;
    bool outer_;
};

} // namespace corvane::json
