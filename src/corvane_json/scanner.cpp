#include "corvane_json/scanner.hpp"

#include "corvane_base/utf8.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace corvane::json {
namespace {

constexpr std::string_view end_inside_value = "EOF while parsing a value";
constexpr std::string_view end_inside_string = "EOF while parsing a string";

constexpr char32_t first_leading_surrogate = 0xd800;
constexpr char32_t first_trailing_surrogate = 0xdc00;
constexpr char32_t surrogates_per_half = 0x400;
constexpr char32_t first_supplementary_code_point = 0x10000;

bool is_digit(char byte) { return byte >= '0' && byte <= '9'; }

bool is_surrogate(char32_t unit, char32_t first) { return unit >= first && unit < first + surrogates_per_half; }

template <class Number>
bool convert(std::string_view literal, Number& number) {
    return std::from_chars(literal.data(), literal.data() + literal.size(), number).ec == std::errc{};
}

std::optional<std::uint64_t> integer_magnitude(std::string_view literal, bool negative) {
    constexpr std::uint64_t largest_negative = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    if (!convert(literal.substr(negative ? 1 : 0), magnitude)) return std::nullopt;
    if (negative && magnitude > largest_negative) return std::nullopt;
    return magnitude;
}

/// Tells overflow from underflow, which `from_chars` reports alike, by the power of ten of the first digit.
bool is_huge(std::string_view literal) {
    const std::size_t mark = std::min(literal.find_first_of("eE"), literal.size());
    const std::size_t point = std::min(literal.find('.'), mark);
    const auto place = static_cast<std::int64_t>(point) - static_cast<std::int64_t>(literal.find_first_not_of("-0."));
    if (mark == literal.size()) return place > 0;

    const std::string_view exponent_text = literal.substr(literal[mark + 1] == '+' ? mark + 2 : mark + 1);
    std::int64_t exponent = 0;
    if (!convert(exponent_text, exponent)) return !exponent_text.starts_with('-');
    return exponent > -place;
}

/// Whether a literal may lie beyond the range of a double, from the place of its first significant digit and its
/// exponent alone: below 10^300 it cannot.
bool may_overflow(std::string_view literal) {
    constexpr std::int64_t safe_places = 300;
    const std::size_t mark = std::min(literal.find_first_of("eE"), literal.size());
    const std::size_t point = std::min(literal.find('.'), mark);
    const std::size_t first = std::min(literal.find_first_not_of("-0."), mark);
    if (first == mark) return false;
    const auto place = static_cast<std::int64_t>(point) - static_cast<std::int64_t>(first);
    if (mark == literal.size()) return place > safe_places;
    const std::string_view exponent_text = literal.substr(literal[mark + 1] == '+' ? mark + 2 : mark + 1);
    std::int64_t exponent = 0;
    if (!convert(exponent_text, exponent)) return !exponent_text.starts_with('-');
    return exponent > safe_places - place;
}

struct ByteToken {
    std::uint32_t value;
    std::size_t length;
};

/// Reads an integer from 0 to 255 at the start of `text`. The digits of a payload are as good as random, so they are
/// counted and converted inside one machine word: a branch on their number would mispredict every other byte.
inline std::optional<ByteToken> leading_byte(std::string_view text) {
    static_assert(std::endian::native == std::endian::little);
    static constexpr std::array<std::uint32_t, 5> smallest_of_length{256, 0, 10, 100, 256};

    std::uint32_t word = 0;
    if (text.size() >= sizeof word) {
        std::memcpy(&word, text.data(), sizeof word);
    } else {
        std::memcpy(&word, text.data(), text.size());
    }
    const std::uint32_t digits = word ^ 0x30303030;
    const std::uint32_t above_nine = ((digits + 0x76767676) | digits) & 0x80808080;
    const auto length = static_cast<std::size_t>(std::countr_zero(above_nine)) / 8;
    const std::uint64_t aligned = (std::uint64_t{digits} << 24) >> (8 * length);
    const auto value =
        static_cast<std::uint32_t>((aligned & 0xf) * 100 + (aligned >> 8 & 0xf) * 10 + (aligned >> 16 & 0xf));
    if (value > 255 || value < smallest_of_length[length]) return std::nullopt;
    return ByteToken{value, length};
}

} // namespace

std::nullopt_t Scanner::fail(std::string_view message, ErrorKind kind) {
    error_ = {kind, std::string(message), locate(text_, offset_)};
    return std::nullopt;
}

bool Scanner::keyword(std::string_view word) {
    if (std::ranges::all_of(word, [this](char letter) { return accept(letter); })) return true;
    fail(at_end() ? end_inside_value : "misspelt keyword");
    return false;
}

bool Scanner::digits() {
    const std::size_t start = offset_;
    while (is_digit(peek())) ++offset_;
    return offset_ > start;
}

std::optional<Scanner::NumberLiteral> Scanner::number_literal() {
    const auto malformed = [this] { return fail(at_end() ? end_inside_value : "invalid number"); };
    const std::size_t start = offset_;
    NumberLiteral literal;
    accept('-');
    if (accept('0') ? is_digit(peek()) : !digits()) return malformed();
    literal.integer_end = offset_;
    if (accept('.') && !digits()) return malformed();
    if (accept('e') || accept('E')) {
        literal.has_exponent = true;
        if (!accept('+')) accept('-');
        if (!digits()) return malformed();
    }
    literal.text = text_.substr(start, offset_ - start);
    return literal;
}

bool Scanner::skip_number() {
    constexpr std::size_t safe_length = 300;
    const auto literal = number_literal();
    if (!literal) return false;
    // Only a literal beyond the range of a double fails once it is well formed, and a short one without an exponent
    // never is.
    if (literal->text.size() <= safe_length && !literal->has_exponent) return true;
    return !may_overflow(literal->text) || number_from(*literal).has_value();
}

std::optional<NumberToken> Scanner::number() {
    const auto literal = number_literal();
    if (!literal) return std::nullopt;
    return number_from(*literal);
}

std::optional<NumberToken> Scanner::number_from(const NumberLiteral& number) {
    const std::string_view literal = number.text;
    NumberToken token;
    token.negative = literal.starts_with('-');
    if (offset_ == number.integer_end) token.integer_magnitude = integer_magnitude(literal, token.negative);
    if (token.integer_magnitude) return token;

    if (!convert(literal, token.wide)) {
        if (is_huge(literal)) {
            --offset_;
            return fail("number out of range");
        }
        token.wide = token.negative ? -0.0 : 0.0;
    }
    if (!convert(literal, token.narrow)) {
        const float magnitude = std::abs(token.wide) > 1 ? std::numeric_limits<float>::infinity() : 0.0f;
        token.narrow = token.negative ? -magnitude : magnitude;
    }
    return token;
}

/// Scans up to the next quote or backslash.
std::optional<std::string_view> Scanner::literal_run() {
    const std::size_t start = offset_;
    bool is_ascii = true;
    for (; !at_end() && text_[offset_] != '"' && text_[offset_] != '\\'; ++offset_) {
        const auto byte = static_cast<unsigned char>(text_[offset_]);
        if (byte < 0x20) return fail("unescaped control character in a string");
        is_ascii &= byte < 0x80;
    }
    if (at_end()) return fail(end_inside_string);
    const std::string_view run = text_.substr(start, offset_ - start);
    if (!is_ascii && !utf8::is_valid(run)) return fail("invalid UTF-8 in a string");
    return run;
}

std::optional<std::string_view> Scanner::string() {
    ++offset_;
    auto run = literal_run();
    if (!run || accept('"')) return run;

    unescaped_ = *run;
    while (accept('\\')) {
        if (!escape() || !(run = literal_run())) return std::nullopt;
        unescaped_ += *run;
    }
    ++offset_;
    return unescaped_;
}

bool Scanner::escape() {
    constexpr std::string_view letters = "\"\\/bfnrt";
    constexpr std::string_view meanings = "\"\\/\b\f\n\r\t";
    if (accept('u')) {
        const auto code_point = escaped_code_point();
        if (code_point) utf8::append(unescaped_, *code_point);
        return code_point.has_value();
    }
    const std::size_t index = letters.find(peek());
    if (index == std::string_view::npos) {
        fail(at_end() ? end_inside_string : "invalid escape");
        return false;
    }
    unescaped_ += meanings[index];
    ++offset_;
    return true;
}

std::optional<char32_t> Scanner::escaped_code_point() {
    const auto unpaired = [this] { return fail(at_end() ? end_inside_string : "unpaired surrogate in hex escape"); };
    const auto leading = code_unit();
    if (!leading) return std::nullopt;
    if (is_surrogate(*leading, first_trailing_surrogate)) return unpaired();
    if (!is_surrogate(*leading, first_leading_surrogate)) return leading;

    if (!accept('\\') || !accept('u')) return unpaired();
    const auto trailing = code_unit();
    if (!trailing) return std::nullopt;
    if (!is_surrogate(*trailing, first_trailing_surrogate)) return unpaired();
    return first_supplementary_code_point + (*leading - first_leading_surrogate) * surrogates_per_half +
           (*trailing - first_trailing_surrogate);
}

std::optional<char32_t> Scanner::code_unit() {
    constexpr std::size_t digit_count = 4;
    const std::string_view hex = text_.substr(offset_, digit_count);
    std::uint32_t unit = 0;
    const auto read = static_cast<std::size_t>(std::from_chars(hex.begin(), hex.end(), unit, 16).ptr - hex.begin());
    offset_ += read;
    if (read < digit_count) return fail(at_end() ? end_inside_string : "invalid escape");
    return unit;
}

std::optional<std::span<const std::uint8_t>> Scanner::byte_array() {
    std::size_t cursor = after_white_space(offset_);
    if (!leading_byte(text_.substr(cursor))) return std::nullopt;
    const std::size_t end = text_.find(']', cursor);
    if (end == std::string_view::npos) return std::nullopt;

    // Room for the densest array of this extent. The pages that stay unwritten cost nothing.
    if (const std::size_t most = (end - cursor) / 2 + 1; most > bytes_capacity_) {
        bytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(most);
        bytes_capacity_ = most;
    }
    // Locals, since every byte stored could otherwise alias the members and force them to be loaded again.
    const std::string_view text = text_;
    std::uint8_t* const bytes = bytes_.get();
    for (std::size_t count = 0;; ++cursor) {
        if (is_white_space(text[cursor])) cursor = after_white_space(cursor);
        const auto token = leading_byte({text.data() + cursor, text.size() - cursor});
        if (!token) return std::nullopt;
        bytes[count++] = static_cast<std::uint8_t>(token->value);
        cursor += token->length;
        if (text[cursor] == ',') continue;
        cursor = after_white_space(cursor);
        if (cursor == end) {
            offset_ = end + 1;
            return std::span(bytes, count);
        }
        if (text[cursor] != ',') return std::nullopt;
    }
}

} // namespace corvane::json
