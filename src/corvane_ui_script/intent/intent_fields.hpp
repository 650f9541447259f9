#pragma once

#include "corvane_document/types/values.hpp"
#include "corvane_intent/intent_type.hpp"
#include "corvane_ui_script/lua/value.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The readers of intent fields. Each reads one key of an intent table and rejects a bad value with the message its
// kind states; none clamps or repairs. A `label` is the phrase that a message calls the value by. Like everything
// that reads Lua values, they run inside `LuaState::protect`.
namespace corvane::ui_script {

// Texts.

/// A string, or a number in its Lua text form.
std::string read_required_string(const LuaTable& table, const char* key);
std::optional<std::string> read_optional_string(const LuaTable& table, const char* key);
/// Only a string: "<key> must be a string, received <type>".
std::string read_strict_string(const LuaTable& table, const char* key);
/// A string that is not only white space, kept as given: "<label> must not be empty".
std::string read_non_blank_text(const LuaTable& table, const char* key, std::string_view label);
/// As `read_non_blank_text`, at most `max_bytes` long.
std::string read_bounded_text(const LuaTable& table, const char* key, std::string_view label, std::size_t max_bytes);
/// Nil gives the empty text; else as `read_required_string`, at most `max_bytes` long.
std::string read_optional_bounded_text(const LuaTable& table, const char* key, std::string_view label,
                                       std::size_t max_bytes);
/// Nil gives none; else as `read_bounded_text`.
std::optional<std::string> read_optional_bounded_name(const LuaTable& table, const char* key, std::string_view label,
                                                      std::size_t max_bytes);
/// A string of at most `max_bytes`, blank or not.
std::string read_strict_bounded_text(const LuaTable& table, const char* key, std::string_view label,
                                     std::size_t max_bytes);
/// A reference that is not empty (white space counts): "<key> handle must not be empty".
intent::Reference read_handle(const LuaTable& table, const char* key);
std::optional<intent::Reference> read_optional_handle(const LuaTable& table, const char* key);

// Flags: Lua truthiness, never failing.

bool read_flag(const LuaTable& table, const char* key);
std::optional<bool> read_optional_flag(const LuaTable& table, const char* key);

// Numbers: a number or a string that Lua converts to one. f32 fields are narrowed first, so that a value beyond
// single precision fails as infinite.

float read_f32(const LuaTable& table, const char* key);
double read_f64(const LuaTable& table, const char* key);
/// "<label> '<key>' must be finite".
float read_finite_f32(const LuaTable& table, const char* key, std::string_view label);
/// "<label> '<key>' must be finite and positive".
float read_positive_f32(const LuaTable& table, const char* key, std::string_view label);
/// "<label> '<key>' must be finite and between 0 and 1".
float read_unit_f32(const LuaTable& table, const char* key, std::string_view label);
/// "<label> '<key>' must be finite and between <minimum> and <maximum>", both ends included.
float read_ranged_f32(const LuaTable& table, const char* key, std::string_view label, float minimum, float maximum);
/// "<label> '<key>' must be finite".
double read_finite_f64(const LuaTable& table, const char* key, std::string_view label);
/// "<label> must be finite and positive".
double read_positive_f64(const LuaTable& table, const char* key, std::string_view label);
/// Negative zero passes: "<key> must be finite and non-negative".
double read_non_negative_f64(const LuaTable& table, const char* key);
/// "<label> must be between <minimum> and <maximum>".
double read_ranged_f64(const LuaTable& table, const char* key, std::string_view label, double minimum, double maximum);
/// A whole number: "<key> must be an integer between <minimum> and <maximum>".
std::uint32_t read_integer_u32(const LuaTable& table, const char* key, std::uint32_t minimum, std::uint32_t maximum);
/// As `read_integer_u32`, up to 2^53 - 1.
std::uint64_t read_integer_u64(const LuaTable& table, const char* key, std::uint64_t minimum, std::uint64_t maximum);
/// A whole number: "<label> must be an integer between <minimum> and <maximum>".
std::uint16_t read_integer_u16(const LuaTable& table, const char* key, std::string_view label, std::uint16_t minimum,
                               std::uint16_t maximum);
/// Nil gives `when_nil`; else as `read_integer_u16` from 1.
std::uint16_t read_optional_integer_u16(const LuaTable& table, const char* key, std::string_view label,
                                        std::uint16_t maximum, std::uint16_t when_nil);
/// A byte as the Lua binding converts it; nil gives `when_nil` when there is one.
std::uint8_t read_byte(const LuaTable& table, const char* key, std::optional<std::uint8_t> when_nil = std::nullopt);

// Compounds.

/// The keys of a colour's four channels, red to alpha, and the labels their messages use.
using ChannelKeys = std::array<const char*, 4>;
using ChannelLabels = std::array<std::string_view, 4>;
/// A colour flattened into four keys of the table, read in order with `read_finite_f32`, each under its own label.
document::Color read_colour_channels(const LuaTable& table, const ChannelKeys& keys, const ChannelLabels& labels);
/// The table's own `r`, `g`, `b` and `a`, all under `label`.
document::Color read_colour_channels(const LuaTable& table, std::string_view label);
/// As `read_colour_channels`, of the table under `key`.
document::Color read_colour(const LuaTable& table, const char* key, std::string_view label);
/// `stagger_seconds`: nil gives 0; "stagger_seconds must be finite and non-negative".
double read_stagger_seconds(const LuaTable& table);
/// The table under `key`, as the binding converts it.
LuaTable read_table(const LuaTable& table, const char* key);

/// A kind named by the handles of a clip, `project` and then `animation`.
template <class Kind>
Kind read_clip_handles(const LuaTable& table) {
    Kind kind;
    kind.project = read_handle(table, "project");
    kind.animation = read_handle(table, "animation");
    return kind;
}

// Words.

/// "unknown <what> '<word>'" for a word that `words` lacks.
template <class Enum, std::size_t Count>
Enum read_word(const LuaTable& table, const char* key, const WordTable<Enum, Count>& words, std::string_view what) {
    return table[key].word(words, what);
}

/// As `read_word`, but a word that `words` lacks fails with exactly `message`.
template <class Enum, std::size_t Count>
Enum read_word_or(const LuaTable& table, const char* key, const WordTable<Enum, Count>& words,
                  const std::string& message) {
    if (const auto value = words.find(read_required_string(table, key))) return *value;
    reject(message);
}

/// As `read_word`, but nil gives `when_nil`.
template <class Enum, std::size_t Count>
Enum read_optional_word(const LuaTable& table, const char* key, const WordTable<Enum, Count>& words,
                        std::string_view what, Enum when_nil) {
    return table[key].optional_word(words, what).value_or(when_nil);
}

/// The word's value, or "unknown <what> '<word>'".
template <class Enum, std::size_t Count>
Enum parse_word(std::string_view word, const WordTable<Enum, Count>& words, std::string_view what) {
    if (const auto value = words.find(word)) return *value;
    reject_unknown(what, word);
}

} // namespace corvane::ui_script
