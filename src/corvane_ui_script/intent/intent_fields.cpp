#include "corvane_ui_script/intent/intent_fields.hpp"

#include "corvane_base/float_text.hpp"
#include "corvane_base/utf8.hpp"

#include <cmath>
#include <fmt/format.h>

namespace corvane::ui_script {
namespace {

void reject_longer_than(std::string_view text, std::string_view label, std::size_t max_bytes) {
    if (text.size() > max_bytes) reject(fmt::format("{} must contain at most {} UTF-8 bytes", label, max_bytes));
}

bool is_whole_within(double value, double minimum, double maximum) {
    return std::isfinite(value) && std::trunc(value) == value && value >= minimum && value <= maximum;
}

} // namespace

std::string read_required_string(const LuaTable& table, const char* key) { return table[key].text(); }

std::optional<std::string> read_optional_string(const LuaTable& table, const char* key) {
    return table[key].optional_text();
}

std::string read_strict_string(const LuaTable& table, const char* key) { return table[key].strict_text(); }

std::string read_non_blank_text(const LuaTable& table, const char* key, std::string_view label) {
    std::string text = read_strict_string(table, key);
    if (utf8::is_blank(text)) reject(fmt::format("{} must not be empty", label));
    return text;
}

std::string read_bounded_text(const LuaTable& table, const char* key, std::string_view label, std::size_t max_bytes) {
    std::string text = read_non_blank_text(table, key, label);
    reject_longer_than(text, label, max_bytes);
    return text;
}

std::string read_optional_bounded_text(const LuaTable& table, const char* key, std::string_view label,
                                       std::size_t max_bytes) {
    std::string text = read_optional_string(table, key).value_or("");
    reject_longer_than(text, label, max_bytes);
    return text;
}

std::optional<std::string> read_optional_bounded_name(const LuaTable& table, const char* key, std::string_view label,
                                                      std::size_t max_bytes) {
    if (!read_optional_string(table, key)) return std::nullopt;
    return read_bounded_text(table, key, label, max_bytes);
}

std::string read_strict_bounded_text(const LuaTable& table, const char* key, std::string_view label,
                                     std::size_t max_bytes) {
    std::string text = read_strict_string(table, key);
    reject_longer_than(text, label, max_bytes);
    return text;
}

intent::Reference read_handle(const LuaTable& table, const char* key) {
    std::string text = read_required_string(table, key);
    if (text.empty()) reject(fmt::format("{} handle must not be empty", key));
    return text;
}

std::optional<intent::Reference> read_optional_handle(const LuaTable& table, const char* key) {
    if (table[key].is_nil()) return std::nullopt;
    return read_handle(table, key);
}

bool read_flag(const LuaTable& table, const char* key) { return table[key].flag(); }

std::optional<bool> read_optional_flag(const LuaTable& table, const char* key) { return table[key].optional_flag(); }

float read_f32(const LuaTable& table, const char* key) { return table[key].f32(); }

double read_f64(const LuaTable& table, const char* key) { return table[key].f64(); }

float read_finite_f32(const LuaTable& table, const char* key, std::string_view label) {
    const float value = read_f32(table, key);
    if (!std::isfinite(value)) reject(fmt::format("{} '{}' must be finite", label, key));
    return value;
}

float read_positive_f32(const LuaTable& table, const char* key, std::string_view label) {
    const float value = read_f32(table, key);
    if (!(std::isfinite(value) && value > 0)) reject(fmt::format("{} '{}' must be finite and positive", label, key));
    return value;
}

float read_unit_f32(const LuaTable& table, const char* key, std::string_view label) {
    return read_ranged_f32(table, key, label, 0, 1);
}

float read_ranged_f32(const LuaTable& table, const char* key, std::string_view label, float minimum, float maximum) {
    const float value = read_f32(table, key);
    if (!(value >= minimum && value <= maximum))
        reject(fmt::format("{} '{}' must be finite and between {} and {}", label, key, decimal_text(minimum),
                           decimal_text(maximum)));
    return value;
}

double read_finite_f64(const LuaTable& table, const char* key, std::string_view label) {
    const double value = read_f64(table, key);
    if (!std::isfinite(value)) reject(fmt::format("{} '{}' must be finite", label, key));
    return value;
}

double read_positive_f64(const LuaTable& table, const char* key, std::string_view label) {
    const double value = read_f64(table, key);
    if (!(std::isfinite(value) && value > 0)) reject(fmt::format("{} must be finite and positive", label));
    return value;
}

double read_non_negative_f64(const LuaTable& table, const char* key) {
    const double value = read_f64(table, key);
    if (!(std::isfinite(value) && value >= 0)) reject(fmt::format("{} must be finite and non-negative", key));
    return value;
}

double read_ranged_f64(const LuaTable& table, const char* key, std::string_view label, double minimum, double maximum) {
    const double value = read_f64(table, key);
    if (!(value >= minimum && value <= maximum))
        reject(fmt::format("{} must be between {} and {}", label, decimal_text(minimum), decimal_text(maximum)));
    return value;
}

std::uint32_t read_integer_u32(const LuaTable& table, const char* key, std::uint32_t minimum, std::uint32_t maximum) {
    return static_cast<std::uint32_t>(read_integer_u64(table, key, minimum, maximum));
}

std::uint64_t read_integer_u64(const LuaTable& table, const char* key, std::uint64_t minimum, std::uint64_t maximum) {
    const double value = read_f64(table, key);
    if (!is_whole_within(value, static_cast<double>(minimum), static_cast<double>(maximum)))
        reject(fmt::format("{} must be an integer between {} and {}", key, minimum, maximum));
    // Negative zero is whole and within a range from zero; it reads as 0.
    return static_cast<std::uint64_t>(std::abs(value));
}

std::uint16_t read_integer_u16(const LuaTable& table, const char* key, std::string_view label, std::uint16_t minimum,
                               std::uint16_t maximum) {
    const double value = read_f64(table, key);
    if (!is_whole_within(value, minimum, maximum))
        reject(fmt::format("{} must be an integer between {} and {}", label, minimum, maximum));
    return static_cast<std::uint16_t>(std::abs(value));
}

std::uint16_t read_optional_integer_u16(const LuaTable& table, const char* key, std::string_view label,
                                        std::uint16_t maximum, std::uint16_t when_nil) {
    if (table[key].is_nil()) return when_nil;
    return read_integer_u16(table, key, label, 1, maximum);
}

std::uint8_t read_byte(const LuaTable& table, const char* key, std::optional<std::uint8_t> when_nil) {
    const LuaValue value = table[key];
    if (value.is_nil() && when_nil) return *when_nil;
    return static_cast<std::uint8_t>(value.unsigned_integer(UINT8_MAX));
}

// A colour's channels are whatever finite numbers a document holds, past 0..1 as a file may give them: each row
// sends back the colours of its record as they stand.
document::Color read_colour_channels(const LuaTable& table, const ChannelKeys& keys, const ChannelLabels& labels) {
    document::Color colour;
    colour.r = read_finite_f32(table, keys[0], labels[0]);
    colour.g = read_finite_f32(table, keys[1], labels[1]);
    colour.b = read_finite_f32(table, keys[2], labels[2]);
    colour.a = read_finite_f32(table, keys[3], labels[3]);
    return colour;
}

document::Color read_colour_channels(const LuaTable& table, std::string_view label) {
    return read_colour_channels(table, {"r", "g", "b", "a"}, {label, label, label, label});
}

document::Color read_colour(const LuaTable& table, const char* key, std::string_view label) {
    return read_colour_channels(read_table(table, key), label);
}

double read_stagger_seconds(const LuaTable& table) {
    if (table["stagger_seconds"].is_nil()) return 0;
    return read_non_negative_f64(table, "stagger_seconds");
}

LuaTable read_table(const LuaTable& table, const char* key) { return table[key].table(); }

} // namespace corvane::ui_script
