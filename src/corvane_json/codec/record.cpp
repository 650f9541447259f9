#include "corvane_json/codec/record.hpp"

#include <algorithm>
#include <bitset>

#include <fmt/core.h>

namespace corvane::json {
namespace {

bool has_default(const FieldEntry& field) { return field.presence == Presence::Defaulted; }

bool read_field(Reader& reader, const FieldEntry& field, Value value, void* record) {
    if (field.null_on_clipboard && reader.is_clipboard() && value.is_null()) return true;
    return field.read(reader, value, record);
}

bool read_members(Reader& reader, std::span<const FieldEntry> fields, Value object, void* record) {
    std::bitset<RecordTable::max_fields> given;
    std::bitset<RecordTable::max_fields> given_by_alias;
    for (const Member& member : object.members()) {
        const auto field = std::ranges::find_if(fields, [&](const FieldEntry& entry) {
            return entry.key == member.key || (!entry.alias.empty() && entry.alias == member.key);
        });
        if (field == fields.end()) continue;

        const auto index = static_cast<std::size_t>(field - fields.begin());
        const bool by_alias = member.key != field->key;
        if (given[index]) {
            if (!reader.is_clipboard() && given_by_alias[index] == by_alias) continue;
            return reader.duplicate_field(member.value, field->key);
        }
        given[index] = true;
        given_by_alias[index] = by_alias;
        // In a file the last value of a repeated key counts, in the place of the first.
        if (!read_field(reader, *field, reader.is_clipboard() ? member.value : object[member.key], record))
            return false;
    }

    for (std::size_t index = 0; index < fields.size(); ++index) {
        const FieldEntry& field = fields[index];
        if (given[index] || field.presence == Presence::Nullable || has_default(field)) continue;
        return reader.missing_field(object, field.key);
    }
    return true;
}

} // namespace

bool RecordTable::read(Reader& reader, Value value, void* record) const {
    if (value.is_array()) return read_positional(reader, value, value.elements(), record);
    if (!value.is_object()) return reader.wrong_type(value, fmt::format("{} {}", noun, name));
    return read_members(reader, fields, value, record) && (!check || check(reader, value, record));
}

bool RecordTable::read_positional(Reader& reader, Value at, const Elements& elements, void* record) const {
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (index < elements.size()) {
            if (!read_field(reader, fields[index], elements[index], record)) return false;
        } else if (!has_default(fields[index])) {
            const std::string_view unit = fields.size() == 1 ? "element" : "elements";
            return reader.wrong_length(at, index, fmt::format("{} {} with {} {}", noun, name, fields.size(), unit));
        }
    }
    if (elements.size() > fields.size()) return reader.surplus(at, elements.size(), fields.size());
    return !check || check(reader, at, record);
}

void RecordTable::write_members(Writer& writer, const void* record) const {
    for (const FieldEntry& field : fields) {
        if (!field.write || (field.is_omitted && field.is_omitted(record))) continue;
        writer.key(field.key);
        field.write(writer, record);
    }
}

void RecordTable::write(Writer& writer, const void* record) const {
    writer.begin_object();
    write_members(writer, record);
    writer.end_object();
}

} // namespace corvane::json
