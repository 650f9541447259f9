#include "corvane_base/utf8.hpp"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace corvane::utf8 {
namespace {

char ascii_lower(char byte) { return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte; }

template <class Mapping>
std::string mapped(std::string_view text, Mapping mapping) {
    std::string result;
    icu::StringByteSink<std::string> sink(&result);
    UErrorCode status = U_ZERO_ERROR;
    mapping(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())), sink, status);
    return U_SUCCESS(status) ? result : std::string(text);
}

} // namespace

Decoded decode(std::string_view text, std::size_t offset) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data()) + offset;
    const auto available = static_cast<std::int32_t>(std::min<std::size_t>(text.size() - offset, U8_MAX_LENGTH));
    std::int32_t length = 0;
    UChar32 character;
    U8_NEXT(bytes, length, available, character);
    const bool valid = character >= 0;
    return {valid ? static_cast<char32_t>(character) : replacement_character, static_cast<std::size_t>(length), valid};
}

void append(std::string& text, char32_t character) {
    if (character > UCHAR_MAX_VALUE || U_IS_SURROGATE(character)) character = replacement_character;
    char bytes[U8_MAX_LENGTH];
    std::size_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, character);
    text.append(bytes, length);
}

std::string encode(char32_t character) { return encode(std::u32string_view(&character, 1)); }

std::string encode(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters) append(text, character);
    return text;
}

std::u32string characters(std::string_view text) {
    std::u32string result;
    for (std::size_t offset = 0; offset < text.size();) {
        const Decoded decoded = decode(text, offset);
        result += decoded.character;
        offset += decoded.length;
    }
    return result;
}

std::size_t valid_length(std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        if (U8_IS_SINGLE(text[offset])) {
            ++offset;
            continue;
        }
        const Decoded decoded = decode(text, offset);
        if (!decoded.valid) break;
        offset += decoded.length;
    }
    return offset;
}

std::string repaired(std::string_view text) { return is_valid(text) ? std::string(text) : encode(characters(text)); }

std::size_t character_count(std::string_view text) {
    return std::ranges::count_if(text, [](char byte) { return !U8_IS_TRAIL(byte); });
}

std::string_view first_characters(std::string_view text, std::size_t count) {
    std::size_t offset = 0;
    for (; count > 0 && offset < text.size(); --count) offset += decode(text, offset).length;
    return text.substr(0, offset);
}

bool is_boundary(std::string_view text, std::size_t offset) {
    return offset == text.size() || (offset < text.size() && !U8_IS_TRAIL(text[offset]));
}

std::size_t floor_boundary(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    while (offset > 0 && !is_boundary(text, offset)) --offset;
    return offset;
}

bool is_white_space(char32_t character) { return u_isUWhiteSpace(character); }

bool is_control(char32_t character) { return u_charType(character) == U_CONTROL_CHAR; }

std::string_view trim_start(std::string_view text) {
    while (!text.empty()) {
        const Decoded first = decode(text, 0);
        if (!is_white_space(first.character)) break;
        text.remove_prefix(first.length);
    }
    return text;
}

std::string_view trim_end(std::string_view text) {
    while (!text.empty()) {
        const std::size_t start = floor_boundary(text, text.size() - 1);
        const Decoded last = decode(text, start);
        if (!is_white_space(last.character) || start + last.length != text.size()) break;
        text.remove_suffix(last.length);
    }
    return text;
}

std::string_view trim(std::string_view text) { return trim_end(trim_start(text)); }

std::vector<std::string_view> split_white_space(std::string_view text) {
    std::vector<std::string_view> words;
    for (text = trim_start(text); !text.empty(); text = trim_start(text)) {
        std::size_t length = 0;
        while (length < text.size()) {
            const Decoded next = decode(text, length);
            if (is_white_space(next.character)) break;
            length += next.length;
        }
        words.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return words;
}

std::string to_lower(std::string_view text) {
    return mapped(text, [](auto source, auto& sink, auto& status) {
        icu::CaseMap::utf8ToLower("", 0, source, sink, nullptr, status);
    });
}

std::string to_upper(std::string_view text) {
    return mapped(text, [](auto source, auto& sink, auto& status) {
        icu::CaseMap::utf8ToUpper("", 0, source, sink, nullptr, status);
    });
}

std::string to_ascii_lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), ascii_lower);
    return lower;
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, ascii_lower, ascii_lower);
}

} // namespace corvane::utf8
