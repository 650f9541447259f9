#pragma once

#include "corvane_json/error.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane::json {

struct NumberToken {
    bool negative = false;
    /// Set for a literal without fraction or exponent that fits an unsigned or, if negative, a signed 64-bit integer.
    std::optional<std::uint64_t> integer_magnitude;
    /// The value of any other literal, at both widths.
    double wide = 0;
    float narrow = 0;
};

/// The parser's cursor: cuts a text into tokens. A step that fails gives nothing and leaves its reason in `error`.
class Scanner {
public:
    explicit Scanner(std::string_view text, std::size_t offset = 0) : text_(text), offset_(offset) {}

    std::size_t offset() const { return offset_; }
    bool at_end() const { return offset_ >= text_.size(); }
    /// The byte at the cursor; zero at the end.
    char peek() const { return at_end() ? '\0' : text_[offset_]; }
    /// Steps over the next byte if it is `expected`.
    bool accept(char expected) {
        if (at_end() || text_[offset_] != expected) return false;
        ++offset_;
        return true;
    }
    void skip_white_space() { offset_ = after_white_space(offset_); }

    bool keyword(std::string_view word);
    std::optional<NumberToken> number();
    /// Steps over a number, failing as `number` would, without converting it where it cannot fail.
    bool skip_number();
    /// The text of the string whose opening quote is at the cursor; valid until the next string is scanned.
    std::optional<std::string_view> string();
    /// The elements of the array just opened, if all are integers from 0 to 255; valid until the next call.
    /// Any other array is no failure, and leaves the cursor where it was.
    std::optional<std::span<const std::uint8_t>> byte_array();

    /// Records a failure at the cursor.
    std::nullopt_t fail(std::string_view message, ErrorKind kind = ErrorKind::Syntax);
    const Error& error() const { return error_; }

private:
    std::size_t after_white_space(std::size_t offset) const {
        while (offset < text_.size() && is_white_space(text_[offset])) ++offset;
        return offset;
    }
    static bool is_white_space(char byte) { return byte == ' ' || byte == '\n' || byte == '\t' || byte == '\r'; }

    bool digits();
    struct NumberLiteral {
        std::string_view text;
        /// Where a fraction or an exponent would start.
        std::size_t integer_end = 0;
        bool has_exponent = false;
    };
    std::optional<NumberLiteral> number_literal();
    /// The number whose literal ends at the cursor.
    std::optional<NumberToken> number_from(const NumberLiteral& literal);
    std::optional<std::string_view> literal_run();
    bool escape();
    std::optional<char32_t> escaped_code_point();
    std::optional<char32_t> code_unit();

    std::string_view text_;
    std::size_t offset_ = 0;
    Error error_;
    std::string unescaped_;
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t bytes_capacity_ = 0;
};

} // namespace corvane::json
