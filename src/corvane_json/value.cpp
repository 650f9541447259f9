#include "corvane_json/value.hpp"

#include "corvane_json/deferred_arrays.hpp"

#include <limits>
#include <unordered_map>

namespace corvane::json {

std::optional<bool> Value::as_bool() const {
    if (!is_bool()) return std::nullopt;
    return magnitude_ != 0;
}

std::optional<std::uint64_t> Value::as_u64() const {
    if (kind_ == Kind::Unsigned || (kind_ == Kind::Negative && magnitude_ == 0)) return magnitude_;
    return std::nullopt;
}

std::optional<std::int64_t> Value::as_i64() const {
    constexpr std::uint64_t largest = std::numeric_limits<std::int64_t>::max();
    if (kind_ == Kind::Negative) return static_cast<std::int64_t>(0 - magnitude_);
    if (kind_ == Kind::Unsigned && magnitude_ <= largest) return static_cast<std::int64_t>(magnitude_);
    return std::nullopt;
}

std::optional<double> Value::as_double() const {
    if (kind_ == Kind::Float) return wide_;
    if (!is_integer()) return std::nullopt;
    const auto magnitude = static_cast<double>(magnitude_);
    return kind_ == Kind::Negative ? -magnitude : magnitude;
}

std::optional<float> Value::as_float() const {
    if (kind_ == Kind::Float) return narrow_;
    if (!is_integer()) return std::nullopt;
    const auto magnitude = static_cast<float>(magnitude_);
    return kind_ == Kind::Negative ? -magnitude : magnitude;
}

std::optional<std::string_view> Value::as_string() const {
    if (!is_string()) return std::nullopt;
    return std::string_view(static_cast<const char*>(content_), size_);
}

std::optional<std::span<const std::uint8_t>> Value::as_bytes() const {
    if (kind_ == Kind::Bytes) return std::span(static_cast<const std::uint8_t*>(content_), size_);
    if (kind_ == Kind::Array && size_ == 0) return std::span<const std::uint8_t>{};
    return std::nullopt;
}

Elements Value::elements() const {
    Elements elements;
    if (kind_ == Kind::Deferred) {
        elements.array_ = build_deferred_array(*this);
    } else if (is_array()) {
        elements.array_ = *this;
    }
    return elements;
}

std::span<const Member> Value::members() const {
    if (!is_object()) return {};
    return {static_cast<const Member*>(content_), size_};
}

std::vector<Member> Value::distinct_members() const {
    const std::span<const Member> all = members();
    if (all.size() <= 1) return {all.begin(), all.end()};

    std::vector<Member> distinct;
    std::unordered_map<std::string_view, std::size_t> places(all.size());
    for (const Member& member : all) {
        const auto [place, is_new] = places.try_emplace(member.key, distinct.size());
        if (is_new) {
            distinct.push_back(member);
        } else {
            distinct[place->second].value = member.value;
        }
    }
    return distinct;
}

std::optional<Value> Value::find(std::string_view key) const {
    const std::span<const Member> all = members();
    for (auto member = all.rbegin(); member != all.rend(); ++member) {
        if (member->key == key) return member->value;
    }
    return std::nullopt;
}

Value Elements::operator[](std::size_t index) const {
    if (index >= size()) return {};
    if (array_.kind_ == Value::Kind::Array) return static_cast<const Value*>(array_.content_)[skipped_ + index];
    Value byte(Value::Kind::Unsigned, array_.offset_);
    byte.magnitude_ = static_cast<const std::uint8_t*>(array_.content_)[skipped_ + index];
    return byte;
}

Elements Elements::rest() const {
    Elements rest = *this;
    if (!empty()) ++rest.skipped_;
    return rest;
}

} // namespace corvane::json
