#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/cow.hpp"
#include "corvane_base/ordered_map.hpp"
#include "corvane_base/uuid.hpp"
#include "corvane_json/codec/form.hpp"
#include "corvane_json/parser.hpp"

#include <array>
#include <cmath>
#include <concepts>
#include <optional>
#include <string>
#include <vector>

// The forms of scalars, ids, payloads and containers.

namespace corvane::json {

const Form<bool>& json_form(Of<bool>);
const Form<std::uint8_t>& json_form(Of<std::uint8_t>);
const Form<std::uint16_t>& json_form(Of<std::uint16_t>);
const Form<std::uint32_t>& json_form(Of<std::uint32_t>);
const Form<std::uint64_t>& json_form(Of<std::uint64_t>);
const Form<std::int32_t>& json_form(Of<std::int32_t>);
const Form<std::int64_t>& json_form(Of<std::int64_t>);
const Form<float>& json_form(Of<float>);
const Form<double>& json_form(Of<double>);
const Form<std::string>& json_form(Of<std::string>);
const Form<Uuid>& json_form(Of<Uuid>);
const Form<Bytes>& json_form(Of<Bytes>);
const Form<SharedBytes>& json_form(Of<SharedBytes>);

/// Parses the text of an id, which stands at or just before `at`.
bool read_uuid(Reader& reader, Value at, std::string_view text, Uuid& target);
bool refuse_array_length(Reader& reader, Value value, std::size_t expected);

template <class Tag>
struct Codec<Id<Tag>> {
    static bool read(Reader& reader, Value value, Id<Tag>& target) { return json::read(reader, value, target.uuid); }
    static void write(Writer& writer, const Id<Tag>& source) { json::write(writer, source.uuid); }
};

template <class T>
struct Codec<std::optional<T>> {
    static bool read(Reader& reader, Value value, std::optional<T>& target) {
        target.reset();
        return value.is_null() || json::read(reader, value, target.emplace());
    }
    static void write(Writer& writer, const std::optional<T>& source) {
        if (!source) return writer.null();
        // Here, unlike in a required number, null reads back: as unset.
        if constexpr (std::floating_point<T>) {
            if (!std::isfinite(*source)) return writer.null();
        }
        json::write(writer, *source);
    }
};

template <class T>
struct Codec<Cow<T>> {
    static bool read(Reader& reader, Value value, Cow<T>& target) { return json::read(reader, value, target.edit()); }
    static void write(Writer& writer, const Cow<T>& source) { json::write(writer, *source); }
};

template <class List>
void write_list(Writer& writer, const List& list) {
    writer.begin_array();
    for (const auto& element : list) json::write(writer, element);
    writer.end_array();
}

template <class T>
requires(!std::same_as<T, std::uint8_t>) struct Codec<std::vector<T>> {
    static bool read(Reader& reader, Value value, std::vector<T>& target) {
        if (!value.is_array()) return reader.wrong_type(value, "a sequence");
        // The list grows with what proves valid: room for a huge array of junk would take many times its text.
        target.clear();
        // One element at a time, so that a large array left as text is never held whole beside the list.
        ElementStream elements(value);
        while (const std::optional<Value> element = elements.next()) {
            if (!json::read(reader, *element, target.emplace_back())) return false;
        }
        return true;
    }
    static void write(Writer& writer, const std::vector<T>& source) { write_list(writer, source); }
};

template <class T, std::size_t Length>
struct Codec<std::array<T, Length>> {
    static bool read(Reader& reader, Value value, std::array<T, Length>& target) {
        const Elements elements = value.elements();
        for (std::size_t index = 0; index < Length && index < elements.size(); ++index) {
            if (!json::read(reader, elements[index], target[index])) return false;
        }
        return elements.size() == Length || refuse_array_length(reader, value, Length);
    }
    static void write(Writer& writer, const std::array<T, Length>& source) { write_list(writer, source); }
};

/// Two keys that name the same id make one entry: the later value, in the earlier place.
template <class Tag, class T>
struct Codec<OrderedMap<Id<Tag>, T>> {
    static bool read(Reader& reader, Value value, OrderedMap<Id<Tag>, T>& target) {
        if (!value.is_object()) return reader.wrong_type(value, "a map");
        const std::vector<Member> distinct = reader.is_clipboard() ? std::vector<Member>() : value.distinct_members();
        for (const Member& member : reader.is_clipboard() ? value.members() : std::span(distinct)) {
            Id<Tag> id;
            if (!read_uuid(reader, member.value, member.key, id.uuid)) return false;
            if (!json::read(reader, member.value, target.insert(id, T{}))) return false;
        }
        return true;
    }
    static void write(Writer& writer, const OrderedMap<Id<Tag>, T>& source) {
        writer.begin_object();
        for (const auto& [id, entry] : source) write_member(writer, id.to_string(), entry);
        writer.end_object();
    }
};

} // namespace corvane::json
