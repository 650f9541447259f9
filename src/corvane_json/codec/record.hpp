#pragma once

#include "corvane_json/codec/builtin.hpp"
#include "corvane_json/codec/form.hpp"

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string_view>

// A record is a JSON object with a key for each field, or an array of the fields in order:
//
//     constexpr auto stroke_record = record<Stroke>("WireStroke",
//         required<&Stroke::width>("width"),
//         defaulted<&Stroke::miter_limit>("miter_limit")).checked_by<validate_stroke>();
//
// Tables hold no types, only small functions on untyped pointers, so one compiled loop serves every record.

namespace corvane::json {

enum class Presence : std::uint8_t {
    Required,
    /// May be left out of an object, but takes an element in an array.
    Nullable,
    /// Keeps the member's initial value when it is left out.
    Defaulted,
};

struct FieldEntry {
    std::string_view key;
    Presence presence = Presence::Required;
    bool (*read)(Reader&, Value, void* owner) = nullptr;
    /// None for a field that is only read.
    void (*write)(Writer&, const void* owner) = nullptr;
    /// None for a field that is always written.
    bool (*is_omitted)(const void* owner) = nullptr;
    std::string_view alias = {};
    bool null_on_clipboard = false;
};

struct RecordTable {
    static constexpr std::size_t max_fields = 64;

    /// "struct" or "struct variant"; with the name, what errors say was expected.
    std::string_view noun;
    std::string_view name;
    std::span<const FieldEntry> fields;
    /// Runs when all fields are read.
    bool (*check)(Reader&, Value, void* record) = nullptr;

    /// Takes an object or an array. Values are read, and their checks run, in the order of the text.
    bool read(Reader& reader, Value value, void* record) const;
    /// Takes the fields from `elements`, which are a part of the array `at`.
    bool read_positional(Reader& reader, Value at, const Elements& elements, void* record) const;
    /// Writes the members without the braces around them.
    void write_members(Writer& writer, const void* record) const;
    void write(Writer& writer, const void* record) const;
};

/// One row of the table of an `Owner`.
template <class Owner>
struct Field : FieldEntry {
    /// Reads the field under a second key too.
    constexpr Field also_named(std::string_view other_key) const {
        Field field = *this;
        field.alias = other_key;
        return field;
    }
    constexpr Field never_written() const {
        Field field = *this;
        field.write = nullptr;
        return field;
    }
    /// Lets null stand for the default in pasted text.
    constexpr Field nullable_on_clipboard() const {
        Field field = *this;
        field.null_on_clipboard = true;
        return field;
    }
};

template <auto Pointer>
struct MemberAccess;

template <class OwnerType, class Type, Type OwnerType::*Pointer>
struct MemberAccess<Pointer> {
    using Owner = OwnerType;

    static bool read(Reader& reader, Value value, void* owner) {
        return Codec<Type>::read(reader, value, static_cast<Owner*>(owner)->*Pointer);
    }
    static void write(Writer& writer, const void* owner) {
        Codec<Type>::write(writer, static_cast<const Owner*>(owner)->*Pointer);
    }
    static bool is_default(const void* owner) {
        const Type& member = static_cast<const Owner*>(owner)->*Pointer;
        if constexpr (requires { member.empty(); }) {
            return member.empty();
        } else if constexpr (
            requires { member->empty(); } && !requires { member.has_value(); }) {
            return member->empty();
        } else if constexpr (requires { member.has_value(); }) {
            return !member.has_value();
        } else {
            static const Type initial = Owner{}.*Pointer;
            return member == initial;
        }
    }
    template <auto Check>
    static bool read_checked(Reader& reader, Value value, void* owner) {
        return read(reader, value, owner) && reader.check(value, Check(static_cast<Owner*>(owner)->*Pointer));
    }
    template <auto Check = nullptr>
    static constexpr Field<Owner> field(std::string_view key, Presence presence) {
        if constexpr (std::is_null_pointer_v<decltype(Check)>) {
            return {{.key = key, .presence = presence, .read = read, .write = write}};
        } else {
            return {{.key = key, .presence = presence, .read = read_checked<Check>, .write = write}};
        }
    }
};

/// `Check`, if given, runs as soon as the field's value is read, before the rest of the record.
template <auto Pointer, auto Check = nullptr>
constexpr auto required(std::string_view key) {
    return MemberAccess<Pointer>::template field<Check>(key, Presence::Required);
}

template <auto Pointer>
constexpr auto nullable(std::string_view key) {
    return MemberAccess<Pointer>::field(key, Presence::Nullable);
}

template <auto Pointer, auto Check = nullptr>
constexpr auto defaulted(std::string_view key) {
    return MemberAccess<Pointer>::template field<Check>(key, Presence::Defaulted);
}

/// A defaulted field that is not written while it is empty, unset or at its initial value.
template <auto Pointer>
constexpr auto omissible(std::string_view key) {
    auto field = defaulted<Pointer>(key);
    field.is_omitted = MemberAccess<Pointer>::is_default;
    return field;
}

template <class T, std::size_t FieldCount>
class Record final : public Form<T> {
    static_assert(FieldCount <= RecordTable::max_fields);

public:
    constexpr Record(std::string_view noun, std::string_view name, const std::array<FieldEntry, FieldCount>& fields)
        : noun_(noun), name_(name), fields_(fields) {}

    /// Runs `Check` on each record read. It returns a `std::expected`, and may repair the record.
    template <auto Check>
    constexpr Record checked_by() const {
        Record checked = *this;
        checked.check_ = [](Reader& reader, Value at, void* record) {
            return reader.check(at, Check(*static_cast<T*>(record)));
        };
        return checked;
    }

    constexpr RecordTable table() const { return {noun_, name_, fields_, check_}; }
    bool read(Reader& reader, Value value, T& target) const override { return table().read(reader, value, &target); }
    void write(Writer& writer, const T& source) const override { table().write(writer, &source); }

private:
    std::string_view noun_;
    std::string_view name_;
    std::array<FieldEntry, FieldCount> fields_;
    bool (*check_)(Reader&, Value, void*) = nullptr;
};

template <class T, std::same_as<Field<T>>... Fields>
constexpr auto record(std::string_view name, Fields... fields) {
    return Record<T, sizeof...(Fields)>("struct", name, {fields...});
}

/// The fields of one case of a variant, named like "Easing::Steps".
template <class T, std::same_as<Field<T>>... Fields>
constexpr auto variant_record(std::string_view name, Fields... fields) {
    return Record<T, sizeof...(Fields)>("struct variant", name, {fields...});
}

} // namespace corvane::json
