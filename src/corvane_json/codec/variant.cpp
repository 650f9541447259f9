#include "corvane_json/codec/variant.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace corvane::json {
namespace {

std::optional<std::size_t> index_of(Reader& reader, Value at, std::string_view name,
                                    std::span<const std::string_view> names) {
    const auto found = std::ranges::find(names, name);
    if (found != names.end()) return static_cast<std::size_t>(found - names.begin());
    reader.unknown_variant(at, name, names);
    return std::nullopt;
}

/// Whether the value can name a case: a string, or an object with one key.
bool has_one_name(Reader& reader, Value value) {
    const std::span<const Member> members = value.members();
    if (value.is_string() || members.size() == 1) return true;
    if (reader.is_clipboard()) {
        return reader.fail(members.empty() ? value : members[1].value, ErrorKind::Syntax,
                           "expected a name, or an object with a single key");
    }
    if (!value.is_object()) return reader.wrong_type(value, "string or map");
    return value.distinct_members().size() == 1 || reader.wrong_value(value, "map with a single key");
}

bool refuse_bare_name(Reader& reader, Value name, std::string_view expected) {
    return reader.fail(name, ErrorKind::InvalidType, fmt::format("invalid type: unit variant, expected {}", expected));
}

bool read_by_key(Reader& reader, const VariantTable& table, Value value, void* variant) {
    const auto named = NamedCase::read(reader, value, table.names);
    if (!named) return false;
    const CaseEntry& entry = table.cases[named->index];
    void* content = table.choose[named->index](variant);
    if (entry.has_fields()) return named->read_fields(reader, entry.fields, content);
    if (entry.read) return named->has_value(reader) && entry.read(reader, *named->body, content);
    return named->read_nothing(reader);
}

bool read_by_member(Reader& reader, const VariantTable& table, Value value, void* variant) {
    if (!value.is_object() && !value.is_array()) {
        return reader.wrong_type(value, fmt::format("internally tagged enum {}", table.name));
    }
    const Elements elements = value.elements();
    std::optional<Value> tag;
    if (!elements.empty()) tag = elements[0];
    if (!find_single(reader, value, table.tag_key, tag)) return false;
    if (!tag) return reader.missing_field(value, table.tag_key);
    const auto index = read_tag(reader, *tag, table.names);
    if (!index) return false;

    const RecordTable& fields = table.cases[*index].fields;
    void* content = table.choose[*index](variant);
    const BufferedScope scope(reader, value.is_object() || table.buffers_arrays || reader.is_clipboard());
    if (value.is_object()) return fields.read(reader, value, content);
    return fields.read_positional(reader, value, elements.rest(), content);
}

} // namespace

std::optional<NamedCase> NamedCase::read(Reader& reader, Value value, std::span<const std::string_view> names) {
    if (!has_one_name(reader, value)) return std::nullopt;
    const auto bare_name = value.as_string();
    const auto index = index_of(reader, value, bare_name ? *bare_name : value.members().back().key, names);
    if (!index) return std::nullopt;
    return NamedCase{*index, value, bare_name ? std::nullopt : std::optional(value.members().back().value)};
}

bool NamedCase::read_nothing(Reader& reader) const {
    if (!body || body->is_null()) return true;
    if (reader.in_buffered_content && body->is_object() && body->members().empty()) return true;
    return reader.wrong_type(*body, "unit");
}

bool NamedCase::has_value(Reader& reader) const { return body || refuse_bare_name(reader, at, "newtype variant"); }

bool NamedCase::read_fields(Reader& reader, const RecordTable& fields, void* record) const {
    if (!body) return refuse_bare_name(reader, at, "struct variant");
    if (!body->is_object() && !reader.is_clipboard()) return reader.wrong_type(*body, "struct variant");
    return fields.read(reader, *body, record);
}

std::optional<std::size_t> read_tag(Reader& reader, Value tag, std::span<const std::string_view> names) {
    if (const auto name = tag.as_string()) return index_of(reader, tag, *name, names);
    reader.wrong_type(tag, "variant identifier");
    return std::nullopt;
}

bool find_single(Reader& reader, Value object, std::string_view key, std::optional<Value>& found) {
    for (const Member& member : object.members()) {
        if (member.key != key) continue;
        if (found && reader.is_clipboard()) return reader.duplicate_field(member.value, key);
        found = member.value;
    }
    return true;
}

bool VariantTable::read(Reader& reader, Value value, void* variant) const {
    return tag_key.empty() ? read_by_key(reader, *this, value, variant) : read_by_member(reader, *this, value, variant);
}

void VariantTable::write(Writer& writer, std::size_t index, const void* content) const {
    const CaseEntry& entry = cases[index];
    if (tag_key.empty() && !entry.has_fields() && !entry.write) return writer.value(entry.name);

    writer.begin_object();
    if (!tag_key.empty()) {
        write_members(writer, index, content);
    } else {
        writer.key(entry.name);
        entry.write ? entry.write(writer, content) : entry.fields.write(writer, content);
    }
    writer.end_object();
}

void VariantTable::write_members(Writer& writer, std::size_t index, const void* content) const {
    writer.member(tag_key, names[index]);
    cases[index].fields.write_members(writer, content);
}

} // namespace corvane::json
