#pragma once

#include "corvane_json/codec/reader.hpp"
#include "corvane_json/value.hpp"
#include "corvane_json/writer.hpp"

namespace corvane::json {

/// How a `T` looks in JSON, for both directions. A type gets its form from a function in its own namespace,
///
///     const json::Form<Stroke>& json_form(json::Of<Stroke>);
///
/// which returns a table of record.hpp or variant.hpp. So tables stay in source files and are compiled once.
template <class T>
class Form {
public:
    /// Fills `target`, which holds its default value.
    virtual bool read(Reader& reader, Value value, T& target) const = 0;
    virtual void write(Writer& writer, const T& source) const = 0;

protected:
    ~Form() = default;
};

/// Names a type in a call, to choose among the overloads of `json_form`.
template <class T>
struct Of {};

/// Finds the form of a type. builtin.hpp specialises it for scalars and containers.
template <class T>
struct Codec {
    static bool read(Reader& reader, Value value, T& target) { return json_form(Of<T>{}).read(reader, value, target); }
    static void write(Writer& writer, const T& source) { json_form(Of<T>{}).write(writer, source); }
};

template <class T>
bool read(Reader& reader, Value value, T& target) {
    return Codec<T>::read(reader, value, target);
}

template <class T>
void write(Writer& writer, const T& source) {
    Codec<T>::write(writer, source);
}

template <class T>
void write_member(Writer& writer, std::string_view key, const T& source) {
    writer.key(key);
    Codec<T>::write(writer, source);
}

/// A form made of two functions, for what no table describes.
template <class T>
class CustomForm final : public Form<T> {
public:
    using Read = bool (*)(Reader&, Value, T&);
    using Write = void (*)(Writer&, const T&);

    constexpr CustomForm(Read read, Write write) : read_(read), write_(write) {}

    bool read(Reader& reader, Value value, T& target) const override { return read_(reader, value, target); }
    void write(Writer& writer, const T& source) const override { write_(writer, source); }

private:
    Read read_;
    Write write_;
};

} // namespace corvane::json
