#include "corvane_export/lottie/lottie_value.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_json/writer.hpp"

#include <cmath>

namespace corvane::exporting {
namespace {

void write_value(json::Writer& writer, const LottieValue& value) {
    match(
        value.content(), [&](std::nullptr_t) { writer.null(); }, [&](bool flag) { writer.value(flag); },
        [&](std::int64_t number) { writer.value(number); }, [&](double number) { writer.value(number); },
        [&](const std::string& text) { writer.value(std::string_view(text)); },
        [&](const LottieArray& elements) {
            writer.begin_array();
            for (const LottieValue& element : elements) write_value(writer, element);
            writer.end_array();
        },
        [&](const LottieObject& members) {
            writer.begin_object();
            for (const auto& [key, member] : members) {
                writer.key(key);
                write_value(writer, member);
            }
            writer.end_object();
        });
}

LottieValue::Content finite_or_null(double number) {
    if (!std::isfinite(number)) return nullptr;
    return number;
}

} // namespace

LottieValue::LottieValue(float number) : content_(finite_or_null(static_cast<double>(number))) {}

LottieValue::LottieValue(double number) : content_(finite_or_null(number)) {}

const LottieValue* LottieValue::find(std::string_view key) const {
    const LottieObject* members = object();
    if (!members) return nullptr;
    for (const auto& [name, member] : *members)
        if (name == key) return &member;
    return nullptr;
}

LottieObject lottie_object(std::initializer_list<LottieMember> members) { return LottieObject(members); }

LottieArray lottie_array(std::initializer_list<LottieValue> elements) { return LottieArray(elements); }

Result<std::string> encode_lottie_text(const LottieValue& document) {
    json::Writer writer(json::Layout::Pretty);
    write_value(writer, document);
    auto text = writer.finish();
    if (!text) return fail(json::describe(text.error()));
    *text += '\n';
    return std::move(*text);
}

} // namespace corvane::exporting
