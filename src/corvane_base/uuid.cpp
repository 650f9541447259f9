#include "corvane_base/uuid.hpp"

#include "corvane_base/invariant.hpp"
#include "corvane_base/utf8.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <unistd.h>

namespace corvane {
namespace {

constexpr std::string_view hex_digits = "0123456789abcdef";
/// The two digits of each byte, one pair after another: the text of a uuid is written a byte at a time.
constexpr auto hex_pairs = [] {
    std::array<char, 512> pairs{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        pairs[2 * byte] = hex_digits[byte >> 4];
        pairs[2 * byte + 1] = hex_digits[byte & 0xf];
    }
    return pairs;
}();
constexpr std::string_view urn_prefix = "urn:uuid:";
constexpr std::array<std::size_t, 5> group_lengths{8, 4, 4, 4, 12};
constexpr std::size_t digit_count = 32;

std::optional<unsigned> hex_value(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return std::nullopt;
}

Result<> check_groups(std::string_view digits, bool may_be_simple) {
    const std::size_t groups = std::ranges::count(digits, '-') + 1;
    if (groups == 1 && may_be_simple) {
        if (digits.size() == digit_count) return {};
        return fail(fmt::format("invalid length: expected length 32 for simple format, found {}", digits.size()));
    }
    if (groups != group_lengths.size()) return fail(fmt::format("invalid group count: expected 5, found {}", groups));
    for (std::size_t group = 0; group < groups; ++group) {
        const std::size_t length = std::min(digits.find('-'), digits.size());
        if (length != group_lengths[group]) {
            return fail(fmt::format("invalid group length in group {}: expected {}, found {}", group,
                                    group_lengths[group], length));
        }
        digits.remove_prefix(std::min(length + 1, digits.size()));
    }
    return {};
}

std::uint64_t split_mix(std::uint64_t& state) {
    std::uint64_t bits = state += 0x9e3779b97f4a7c15;
    bits = (bits ^ bits >> 30) * 0xbf58476d1ce4e5b9;
    bits = (bits ^ bits >> 27) * 0x94d049bb133111eb;
    return bits ^ bits >> 31;
}

} // namespace

Result<Uuid> Uuid::parse(std::string_view text) {
    std::string_view digits = text;
    if (text.starts_with('{') && text.ends_with('}')) {
        digits = text.substr(1, text.size() - 2);
    } else if (text.starts_with(urn_prefix)) {
        digits.remove_prefix(urn_prefix.size());
    }

    Uuid id;
    for (std::size_t index = 0; index < digits.size(); ++index) {
        if (digits[index] == '-') continue;
        const auto value = hex_value(digits[index]);
        if (!value) {
            return fail(fmt::format("invalid character: expected a hexadecimal digit or a hyphen, found `{}` at {}",
                                    utf8::first_characters(digits.substr(index), 1),
                                    digits.data() - text.data() + index + 1));
        }
        id.high = id.high << 4 | id.low >> 60;
        id.low = id.low << 4 | *value;
    }
    CORVANE_TRY(check_groups(digits, digits.size() == text.size()));
    return id;
}

Uuid Uuid::from_bytes(const std::array<std::uint8_t, 16>& bytes) {
    Uuid id;
    for (std::size_t index = 0; index < 8; ++index) {
        id.high = id.high << 8 | bytes[index];
        id.low = id.low << 8 | bytes[index + 8];
    }
    return id;
}

std::array<std::uint8_t, 16> Uuid::bytes() const {
    std::array<std::uint8_t, 16> bytes;
    for (std::size_t index = 0; index < 8; ++index) {
        bytes[index] = static_cast<std::uint8_t>(high >> (56 - 8 * index));
        bytes[index + 8] = static_cast<std::uint8_t>(low >> (56 - 8 * index));
    }
    return bytes;
}

std::string Uuid::to_string() const {
    std::string text(text_size, '-');
    write_text(text.data());
    return text;
}

void Uuid::write_text(char* out) const {
    // Two digits a byte, from the top byte of each half down; hyphens after the 4th, 6th, 8th and 10th byte.
    const auto bytes = [&](std::uint64_t word, int first_byte, int count) {
        for (int byte = first_byte; byte > first_byte - count; --byte) {
            std::memcpy(out, &hex_pairs[2 * ((word >> (8 * byte)) & 0xff)], 2);
            out += 2;
        }
    };
    bytes(high, 7, 4);
    *out++ = '-';
    bytes(high, 3, 2);
    *out++ = '-';
    bytes(high, 1, 2);
    *out++ = '-';
    bytes(low, 7, 2);
    *out++ = '-';
    bytes(low, 5, 6);
}

Uuid Uuid::with_version(unsigned version) const {
    return {(high & ~std::uint64_t{0xf000}) | std::uint64_t{version} << 12, low << 2 >> 2 | std::uint64_t{1} << 63};
}

IdSource::IdSource() { invariant(getentropy(state_.data(), sizeof state_) == 0, "the system provides entropy"); }

IdSource::IdSource(std::uint64_t seed) {
    for (auto& word : state_) word = split_mix(seed);
}

Uuid IdSource::next_uuid() { return Uuid{next_bits(), next_bits()}.with_version(4); }

// xoshiro256**: ids must be unique, not secret.
std::uint64_t IdSource::next_bits() {
    auto& [a, b, c, d] = state_;
    const std::uint64_t bits = std::rotl(b * 5, 7) * 9;
    const std::uint64_t shifted = b << 17;
    c ^= a;
    d ^= b;
    b ^= c;
    a ^= d;
    c ^= shifted;
    d = std::rotl(d, 45);
    return bits;
}

} // namespace corvane
