#include "corvane_json/codec/builtin.hpp"

#include <utility>

#include <fmt/format.h>

namespace corvane::json {
namespace {

template <class Integer>
std::string integer_name() {
    return fmt::format("{}{}", std::signed_integral<Integer> ? 'i' : 'u', 8 * sizeof(Integer));
}

template <class Integer>
bool read_integer(Reader& reader, Value value, Integer& target) {
    if (!value.is_integer()) return reader.wrong_type(value, integer_name<Integer>());
    const auto store = [&](auto number) {
        if (!number || !std::in_range<Integer>(*number)) return false;
        target = static_cast<Integer>(*number);
        return true;
    };
    return store(value.as_u64()) || store(value.as_i64()) || reader.wrong_value(value, integer_name<Integer>());
}

template <class Found, class T>
bool assign(Reader& reader, Value value, const std::optional<Found>& found, std::string_view expected, T& target) {
    if (!found) return reader.wrong_type(value, expected);
    target = *found;
    return true;
}

bool read_scalar(Reader& reader, Value value, std::integral auto& target) {
    return read_integer(reader, value, target);
}

bool read_scalar(Reader& reader, Value value, bool& target) {
    return assign(reader, value, value.as_bool(), "a boolean", target);
}

bool read_scalar(Reader& reader, Value value, float& target) {
    if (!assign(reader, value, value.as_float(), "f32", target)) return false;
    reader.met_infinity |= std::isinf(target);
    return true;
}

bool read_scalar(Reader& reader, Value value, double& target) {
    return assign(reader, value, value.as_double(), "f64", target);
}

bool read_scalar(Reader& reader, Value value, std::string& target) {
    return assign(reader, value, value.as_string(), "a string", target);
}

template <class T>
constexpr CustomForm<T> scalar_form([](Reader& reader, Value value,
                                       T& target) { return read_scalar(reader, value, target); },
                                    [](Writer& writer, const T& source) { writer.value(source); });

bool read_uuid_value(Reader& reader, Value value, Uuid& target) {
    const auto text = value.as_string();
    return text ? read_uuid(reader, value, *text, target) : reader.wrong_type(value, "a formatted UUID string");
}

bool read_bytes(Reader& reader, Value value, Bytes& target) {
    if (!value.is_array()) return reader.wrong_type(value, "a sequence");
    const ByteSpan packed = value.as_bytes().value_or(ByteSpan{});
    target.assign(packed.begin(), packed.end());
    if (!packed.empty()) return true;
    ElementStream elements(value);
    while (const std::optional<Value> element = elements.next()) {
        if (!read_integer(reader, *element, target.emplace_back())) return false;
    }
    return true;
}

bool read_shared_bytes(Reader& reader, Value value, SharedBytes& target) {
    Bytes bytes;
    if (!read_bytes(reader, value, bytes)) return false;
    target = std::move(bytes);
    return true;
}

} // namespace

const Form<bool>& json_form(Of<bool>) { return scalar_form<bool>; }
const Form<std::uint8_t>& json_form(Of<std::uint8_t>) { return scalar_form<std::uint8_t>; }
const Form<std::uint16_t>& json_form(Of<std::uint16_t>) { return scalar_form<std::uint16_t>; }
const Form<std::uint32_t>& json_form(Of<std::uint32_t>) { return scalar_form<std::uint32_t>; }
const Form<std::uint64_t>& json_form(Of<std::uint64_t>) { return scalar_form<std::uint64_t>; }
const Form<std::int32_t>& json_form(Of<std::int32_t>) { return scalar_form<std::int32_t>; }
const Form<std::int64_t>& json_form(Of<std::int64_t>) { return scalar_form<std::int64_t>; }
const Form<float>& json_form(Of<float>) { return scalar_form<float>; }
const Form<double>& json_form(Of<double>) { return scalar_form<double>; }
const Form<std::string>& json_form(Of<std::string>) { return scalar_form<std::string>; }

const Form<Uuid>& json_form(Of<Uuid>) {
    static constexpr CustomForm<Uuid> form(read_uuid_value,
                                           [](Writer& writer, const Uuid& id) { writer.value(id.to_string()); });
    return form;
}

const Form<Bytes>& json_form(Of<Bytes>) {
    static constexpr CustomForm<Bytes> form(read_bytes,
                                            [](Writer& writer, const Bytes& bytes) { writer.bytes(bytes); });
    return form;
}

const Form<SharedBytes>& json_form(Of<SharedBytes>) {
    static constexpr CustomForm<SharedBytes> form(
        read_shared_bytes, [](Writer& writer, const SharedBytes& bytes) { writer.bytes(bytes.span()); });
    return form;
}

bool read_uuid(Reader& reader, Value at, std::string_view text, Uuid& target) {
    const auto id = Uuid::parse(text);
    if (!id) return reader.fail(at, ErrorKind::InvalidUuid, "UUID parsing failed: " + id.error());
    target = *id;
    return true;
}

bool refuse_array_length(Reader& reader, Value value, std::size_t expected) {
    const std::string expectation = fmt::format("an array of length {}", expected);
    if (!value.is_array()) return reader.wrong_type(value, expectation);
    const std::size_t count = value.elements().size();
    return count < expected ? reader.wrong_length(value, count, expectation) : reader.surplus(value, count, expected);
}

} // namespace corvane::json
