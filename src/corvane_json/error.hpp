#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::json {

enum class ErrorKind : std::uint8_t {
    Syntax,
    RecursionLimit,
    TrailingCharacters,
    InvalidType,
    InvalidValue,
    InvalidLength,
    MissingField,
    DuplicateField,
    UnknownVariant,
    InvalidUuid,
    RecordCheck,
};

/// A place in a text. Lines count from 1, and so do columns, in bytes. Line 0 stands for no place.
struct TextPosition {
    std::size_t line = 0;
    std::size_t column = 0;

    bool operator==(const TextPosition&) const = default;
};

/// Where the byte at `offset` lies. The end of the text lies at its last byte, or in column 0 of an empty line.
TextPosition locate(std::string_view text, std::size_t offset);

/// Why a text could not be parsed, or a value not be read or written.
struct Error {
    ErrorKind kind = ErrorKind::Syntax;
    std::string message;
    TextPosition position = {};

    bool operator==(const Error&) const = default;
};

/// The message, followed by " at line L column C" when the error has a position.
std::string describe(const Error& error);

} // namespace corvane::json
