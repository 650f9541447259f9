#pragma once

#include "corvane_base/word_table.hpp"
#include "corvane_json/codec/record.hpp"

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

// The forms of enumerations, and tables for `std::variant` with one row a case in the variant's order:
//
//     constexpr auto easing_form = tagged_by_key(plain<LinearEasing>("linear"), with_fields("steps", steps_record));

namespace corvane::json {

/// A case of an enumeration, written as its bare name or as an object whose only key is its name.
struct NamedCase {
    std::size_t index;
    Value at;
    std::optional<Value> body;

    static std::optional<NamedCase> read(Reader& reader, Value value, std::span<const std::string_view> names);

    /// What follows the name, for a case with no content, with one value, and with fields.
    bool read_nothing(Reader& reader) const;
    bool has_value(Reader& reader) const;
    bool read_fields(Reader& reader, const RecordTable& fields, void* record) const;
};

template <class Enum, std::size_t Count>
class WordForm final : public Form<Enum> {
public:
    constexpr explicit WordForm(const WordTable<Enum, Count>& words) : words_(words) {
        for (std::size_t index = 0; index < Count; ++index) names_[index] = words.rows[index].text;
    }

    std::span<const std::string_view> names() const { return names_; }
    bool read(Reader& reader, Value value, Enum& target) const override {
        const auto named = NamedCase::read(reader, value, names_);
        if (named) target = words_.rows[named->index].value;
        return named && named->read_nothing(reader);
    }
    void write(Writer& writer, const Enum& source) const override { writer.value(words_.text(source)); }

private:
    const WordTable<Enum, Count>& words_;
    std::array<std::string_view, Count> names_;
};

/// The form of a plain enumeration: `return json::word_form<stroke_cap_words>;`.
template <const auto& Words>
inline constexpr WordForm word_form{Words};

/// The place among `names` of the string `tag`.
std::optional<std::size_t> read_tag(Reader& reader, Value tag, std::span<const std::string_view> names);

/// The member `key` of an object, where it has one. False when the dialect refuses it for being repeated.
bool find_single(Reader& reader, Value object, std::string_view key, std::optional<Value>& found);

/// A case has fields, or the two functions for its one value, or neither.
struct CaseEntry {
    std::string_view name;
    RecordTable fields = {};
    bool (*read)(Reader&, Value, void* content) = nullptr;
    void (*write)(Writer&, const void* content) = nullptr;

    bool has_fields() const { return !fields.fields.empty(); }
};

template <class Alternative>
struct Case : CaseEntry {};

template <class Alternative>
constexpr Case<Alternative> plain(std::string_view name) {
    return {{name}};
}

/// `fields` must outlive the table.
template <class Alternative, std::size_t FieldCount>
constexpr Case<Alternative> with_fields(std::string_view name, const Record<Alternative, FieldCount>& fields) {
    return {{name, fields.table()}};
}

/// A case whose content is the alternative in its own form.
template <class Alternative>
constexpr Case<Alternative> with_value(std::string_view name) {
    const auto read = [](Reader& reader, Value value, void* content) {
        return Codec<Alternative>::read(reader, value, *static_cast<Alternative*>(content));
    };
    const auto write = [](Writer& writer, const void* content) {
        Codec<Alternative>::write(writer, *static_cast<const Alternative*>(content));
    };
    return {{name, {}, read, write}};
}

/// A case whose content is the only member of the alternative.
template <auto Pointer>
constexpr auto with_value(std::string_view name) {
    using Access = MemberAccess<Pointer>;
    return Case<typename Access::Owner>{{name, {}, Access::read, Access::write}};
}

struct VariantTable {
    /// The type's name and the key of its tag; both empty for a variant that is tagged by its only key.
    std::string_view name;
    std::string_view tag_key;
    bool buffers_arrays;
    std::span<const std::string_view> names;
    std::span<const CaseEntry> cases;
    /// For each case, a function that makes the variant hold it and gives its content.
    std::span<void* (*const)(void* variant)> choose;

    bool read(Reader& reader, Value value, void* variant) const;
    void write(Writer& writer, std::size_t index, const void* content) const;
    /// Writes a variant that has a tag key without the braces around it.
    void write_members(Writer& writer, std::size_t index, const void* content) const;
};

template <class... Alternatives>
class VariantForm final : public Form<std::variant<Alternatives...>> {
public:
    using Variant = std::variant<Alternatives...>;

    constexpr VariantForm(std::string_view name, std::string_view tag_key, const Case<Alternatives>&... cases)
        : name_(name), tag_key_(tag_key), names_{cases.name...}, cases_{cases...} {}

    /// Words the error for too long an array in a file as a plain record does.
    constexpr VariantForm with_unbuffered_arrays() const {
        VariantForm form = *this;
        form.buffers_arrays_ = false;
        return form;
    }

    bool read(Reader& reader, Value value, Variant& target) const override {
        return table().read(reader, value, &target);
    }
    void write(Writer& writer, const Variant& source) const override {
        table().write(writer, source.index(), content_of(source));
    }
    void write_members(Writer& writer, const Variant& source) const {
        table().write_members(writer, source.index(), content_of(source));
    }

private:
    template <class Alternative>
    static void* emplace(void* variant) {
        return &static_cast<Variant*>(variant)->template emplace<Alternative>();
    }
    static const void* content_of(const Variant& variant) {
        const void* content = nullptr;
        ((content = content ? content : std::get_if<Alternatives>(&variant)), ...);
        return content;
    }
    VariantTable table() const {
        static constexpr std::array<void* (*)(void*), sizeof...(Alternatives)> choose{emplace<Alternatives>...};
        return {name_, tag_key_, buffers_arrays_, names_, cases_, choose};
    }

    std::string_view name_;
    std::string_view tag_key_;
    bool buffers_arrays_ = true;
    std::array<std::string_view, sizeof...(Alternatives)> names_;
    std::array<CaseEntry, sizeof...(Alternatives)> cases_;
};

/// `"linear"`, `{"scalar":0.5}`, `{"steps":{"count":4,"position":"end"}}`.
template <class... Alternatives>
constexpr auto tagged_by_key(const Case<Alternatives>&... cases) {
    return VariantForm<Alternatives...>({}, {}, cases...);
}

/// `{"mode":"follow","offset_radians":0.5}` or `["follow",0.5]`. The cases are plain or have fields.
template <class... Alternatives>
constexpr auto tagged_by_member(std::string_view name, std::string_view tag_key, const Case<Alternatives>&... cases) {
    return VariantForm<Alternatives...>(name, tag_key, cases...);
}

} // namespace corvane::json
