#include "corvane_json/codec/reader.hpp"

#include "corvane_json/writer.hpp"

#include <fmt/format.h>

namespace corvane::json {
namespace {

template <class Scalar>
std::string text_of(Scalar scalar) {
    Writer writer;
    writer.value(scalar);
    return writer.take();
}

std::string describe_found(Value value) {
    if (const auto flag = value.as_bool()) return fmt::format("boolean `{}`", *flag);
    if (const auto integer = value.as_u64()) return fmt::format("integer `{}`", *integer);
    if (const auto integer = value.as_i64()) return fmt::format("integer `{}`", *integer);
    if (const auto number = value.as_double()) return fmt::format("floating point `{}`", text_of(*number));
    if (const auto text = value.as_string()) return "string " + text_of(*text);
    if (value.is_array()) return "sequence";
    return value.is_object() ? "map" : "null";
}

std::string describe_choices(std::span<const std::string_view> names) {
    if (names.size() <= 2) return fmt::format("`{}`", fmt::join(names, "` or `"));
    return fmt::format("one of `{}`", fmt::join(names, "`, `"));
}

/// The offset of the last byte of the well-formed value that starts at `start`.
std::size_t last_byte_of_value(std::string_view text, std::size_t start) {
    std::size_t depth = 0;
    for (std::size_t offset = start; offset < text.size(); ++offset) {
        switch (text[offset]) {
        case '"':
            for (++offset; offset < text.size() && text[offset] != '"'; ++offset) offset += text[offset] == '\\';
            if (depth == 0) return offset;
            break;
        case '{':
        case '[': ++depth; break;
        case '}':
        case ']':
            if (depth == 0) return offset - 1;
            if (--depth == 0) return offset;
            break;
        case ',':
        case ' ':
        case '\t':
        case '\n':
        case '\r':
            if (depth == 0) return offset - 1;
            break;
        default: break;
        }
    }
    return text.empty() ? 0 : text.size() - 1;
}

} // namespace

bool Reader::fail(Value at, ErrorKind kind, std::string message) {
    error_ = {kind, std::move(message)};
    error_offset_ = at.offset();
    error_after_value_ = false;
    return false;
}

bool Reader::fail_after(Value at, ErrorKind kind, std::string message) {
    fail(at, kind, std::move(message));
    error_after_value_ = true;
    return false;
}

bool Reader::wrong_type(Value found, std::string_view expected) {
    // Nested too deep to be read: the kind it was is not known any more.
    if (found.is_beyond_nesting()) return fail(found, ErrorKind::RecursionLimit, "recursion limit exceeded");
    return fail(found, ErrorKind::InvalidType,
                fmt::format("invalid type: {}, expected {}", describe_found(found), expected));
}

bool Reader::wrong_value(Value found, std::string_view expected) {
    return fail(found, ErrorKind::InvalidValue,
                fmt::format("invalid value: {}, expected {}", describe_found(found), expected));
}

bool Reader::wrong_length(Value at, std::size_t count, std::string_view expected) {
    return fail_after(at, ErrorKind::InvalidLength, fmt::format("invalid length {}, expected {}", count, expected));
}

bool Reader::surplus(Value at, std::size_t count, std::size_t expected) {
    if (in_buffered_content) return wrong_length(at, count, fmt::format("{} elements in sequence", expected));
    if (is_clipboard()) return fail(at, ErrorKind::TrailingCharacters, "trailing characters");
    return wrong_length(at, count, "fewer elements in array");
}

bool Reader::missing_field(Value at, std::string_view key) {
    return fail_after(at, ErrorKind::MissingField, fmt::format("missing field `{}`", key));
}

bool Reader::duplicate_field(Value at, std::string_view key) {
    return fail(at, ErrorKind::DuplicateField, fmt::format("duplicate field `{}`", key));
}

bool Reader::unknown_variant(Value at, std::string_view name, std::span<const std::string_view> names) {
    return fail(at, ErrorKind::UnknownVariant,
                fmt::format("unknown variant `{}`, expected {}", name, describe_choices(names)));
}

Error Reader::error(std::optional<std::string_view> text) const {
    Error error = error_;
    if (text)
        error.position = locate(*text, error_after_value_ ? last_byte_of_value(*text, error_offset_) : error_offset_);
    return error;
}

} // namespace corvane::json
