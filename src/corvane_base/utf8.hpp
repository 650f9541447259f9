#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Text is UTF-8 everywhere. Offsets count bytes; a "character" is a Unicode scalar value.
namespace corvane::utf8 {

inline constexpr char32_t replacement_character = 0xfffd;

struct Decoded {
    char32_t character;
    std::size_t length;
    bool valid;
};

/// The character at `offset`, which must be inside the text. A malformed sequence gives U+FFFD.
Decoded decode(std::string_view text, std::size_t offset);
void append(std::string& text, char32_t character);
std::string encode(char32_t character);
std::string encode(std::u32string_view characters);
std::u32string characters(std::string_view text);

/// The length of the longest well-formed prefix.
std::size_t valid_length(std::string_view text);
inline bool is_valid(std::string_view text) { return valid_length(text) == text.size(); }
/// The text with each malformed sequence replaced by U+FFFD.
std::string repaired(std::string_view text);

std::size_t character_count(std::string_view text);
std::string_view first_characters(std::string_view text, std::size_t count);
bool is_boundary(std::string_view text, std::size_t offset);
/// The nearest character boundary at or before `offset`, within the text.
std::size_t floor_boundary(std::string_view text, std::size_t offset);

/// Unicode's White_Space property.
bool is_white_space(char32_t character);
/// General category Cc.
bool is_control(char32_t character);

std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);
std::string_view trim(std::string_view text);
inline bool is_blank(std::string_view text) { return trim_start(text).empty(); }
/// The runs of text between white space.
std::vector<std::string_view> split_white_space(std::string_view text);

/// Full Unicode case mapping, independent of the locale.
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);
std::string to_ascii_lower(std::string_view text);
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

} // namespace corvane::utf8
