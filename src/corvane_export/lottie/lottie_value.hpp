#pragma once

#include "corvane_base/result.hpp"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace corvane::exporting {

/// A JSON value of a Lottie document under construction. Objects keep their members in the order given, and keys
/// are the writer's own literals, so that a keyframe costs no key strings.
class LottieValue;
using LottieArray = std::vector<LottieValue>;
using LottieMember = std::pair<std::string_view, LottieValue>;
using LottieObject = std::vector<LottieMember>;

class LottieValue {
public:
    using Content = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, LottieArray, LottieObject>;

    LottieValue() : content_(nullptr) {}
    LottieValue(bool flag) : content_(flag) {}
    template <std::integral Integer>
    requires(!std::same_as<Integer, bool>) LottieValue(Integer number) : content_(static_cast<std::int64_t>(number)) {}
    /// A measurement: the single-precision value widened to double; null when it is not finite.
    LottieValue(float number);
    /// Null when it is not finite.
    LottieValue(double number);
    LottieValue(std::string text) : content_(std::move(text)) {}
    LottieValue(std::string_view text) : content_(std::string(text)) {}
    LottieValue(const char* text) : content_(std::string(text)) {}
    LottieValue(LottieArray elements) : content_(std::move(elements)) {}
    LottieValue(LottieObject members) : content_(std::move(members)) {}

    const Content& content() const { return content_; }
    bool is_null() const { return std::holds_alternative<std::nullptr_t>(content_); }
    const LottieArray* array() const { return std::get_if<LottieArray>(&content_); }
    LottieArray* array() { return std::get_if<LottieArray>(&content_); }
    const LottieObject* object() const { return std::get_if<LottieObject>(&content_); }
    /// The member `key` of an object; null for anything else.
    const LottieValue* find(std::string_view key) const;
    const std::int64_t* integer() const { return std::get_if<std::int64_t>(&content_); }
    const double* number() const { return std::get_if<double>(&content_); }
    const std::string* text() const { return std::get_if<std::string>(&content_); }

    bool operator==(const LottieValue&) const = default;

private:
    Content content_;
};

/// An object with the members in this order.
LottieObject lottie_object(std::initializer_list<LottieMember> members);
LottieArray lottie_array(std::initializer_list<LottieValue> elements);

/// Pretty-printed, two spaces a level, with one line feed after the closing brace; the JSON writer's complaint
/// when it has one.
Result<std::string> encode_lottie_text(const LottieValue& document);

} // namespace corvane::exporting
