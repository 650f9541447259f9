#pragma once

#include "corvane_base/result.hpp"
#include "corvane_json/codec/builtin.hpp"
#include "corvane_json/parser.hpp"

// Reading and writing whole values of any type that has a form; see form.hpp for how a type gets one.

namespace corvane::json {

/// Reads a `T` from a parsed value. The error has a position if `text`, which the value came from, is given.
template <class T>
Result<T, Error> decode(Value value, Dialect dialect = Dialect::File, std::optional<std::string_view> text = {}) {
    Reader reader(dialect);
    T decoded{};
    if (!read(reader, value, decoded)) return fail(reader.error(text));
    // A number that overflowed and that no check refused could never be written again. It is looked for last, so
    // that the checks keep their more exact messages.
    if (reader.met_infinity) {
        Writer trial(Layout::Compact, [](std::string_view) {});
        write(trial, decoded);
        CORVANE_TRY(trial.finish());
    }
    return decoded;
}

/// Parses and reads, with positions in the errors.
template <class T>
Result<T, Error> decode_text(std::string_view text, Dialect dialect = Dialect::File) {
    const Tree tree = CORVANE_TRY(parse(text));
    return decode<T>(tree.root(), dialect, text);
}

/// Fails only for a required number that is not finite.
template <class T>
Result<std::string, Error> encode(const T& source, Layout layout = Layout::Compact) {
    Writer writer(layout);
    write(writer, source);
    return writer.finish();
}

} // namespace corvane::json
