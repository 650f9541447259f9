#pragma once

#include "corvane_json/error.hpp"

#include <concepts>
#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace corvane::json {

enum class Layout : std::uint8_t {
    /// No white space at all.
    Compact,
    /// One member or element a line, indented by two spaces a level; no line break at the end.
    Pretty,
};

/// What a writer does with the text past its limit.
enum class PastLimit : std::uint8_t {
    /// Ignores every later event: the text stays cut short just past the limit.
    Stop,
    /// Goes on counting the text without holding it or handing it to the sink, so that `length()` tells how long
    /// the whole text would be; what was held is let go at once.
    Count,
};

/// Turns a sequence of events into JSON text, and places the commas. The caller keeps the events well nested.
class Writer {
public:
    /// Receives the text piece by piece, for instance to hash it without ever holding all of it.
    using Sink = std::function<void(std::string_view)>;

    explicit Writer(Layout layout = Layout::Compact, Sink sink = {});

    /// Stops holding text once it would pass `bytes`, so that a caller that refuses longer text never pays for more
    /// than that. Without a sink the text held grows so as never to take much more than the limit either.
    void limit_to(std::uint64_t bytes, PastLimit past = PastLimit::Stop) {
        limit_ = bytes;
        counts_past_limit_ = past == PastLimit::Count;
    }
    bool passed_limit() const;
    /// The length of the text so far, handed to the sink or held; with `PastLimit::Count` the bytes counted past the
    /// limit too.
    std::uint64_t length() const { return flushed_ + text_.size(); }

    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }
    /// Starts a member; the next value is its value.
    void key(std::string_view name);

    void null();
    void value(bool flag);
    template <std::integral Integer>
    void value(Integer number) {
        if constexpr (std::signed_integral<Integer>) {
            signed_integer(number);
        } else {
            unsigned_integer(number);
        }
    }
    /// The shortest text that reads back at this width. A number that is not finite becomes null; see `finish`.
    void value(float number);
    void value(double number);
    /// Bytes that are not UTF-8 become U+FFFD, so that the text always parses.
    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    /// An array with one integer a byte.
    void bytes(std::span<const std::uint8_t> payload);

    template <class Scalar>
    void member(std::string_view name, const Scalar& scalar) {
        key(name);
        value(scalar);
    }

    /// Ends the writing and gives the text (empty when a sink has received it, or when it was counted past the limit).
    /// Fails if a number was not finite, since the null in its place would not read back.
    std::expected<std::string, Error> finish();
    /// Like `finish`, for text that is of use even with nulls in place of such numbers.
    std::string take();

private:
    void open(char bracket);
    void close(char bracket);
    void begin_item();
    void break_line();
    void literal(std::string_view token);
    void signed_integer(std::int64_t number);
    void unsigned_integer(std::uint64_t number);
    void non_finite();
    void flush();
    /// Notes whether `more` bytes after the text so far would pass the limit; true when the event is to be ignored.
    bool halts(std::uint64_t more = 0);
    /// Makes room for `more` bytes and some ahead of the text held without a sink, within the limit.
    void reserve_within_limit(std::uint64_t more);

    Layout layout_;
    Sink sink_;
    std::string text_;
    std::size_t level_ = 0;
    bool container_has_items_ = false;
    bool after_key_ = false;
    bool met_non_finite_ = false;
    std::uint64_t limit_ = UINT64_MAX;
    std::uint64_t flushed_ = 0;
    bool passed_limit_ = false;
    bool counts_past_limit_ = false;
};

} // namespace corvane::json
