#include "corvane_base/base64.hpp"

#include <algorithm>
#include <array>

namespace corvane {
namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t invalid = -1;
constexpr std::int8_t skipped = -2;

constexpr auto sextets = [] {
    std::array<std::int8_t, 256> table;
    table.fill(invalid);
    for (std::size_t value = 0; value < alphabet.size(); ++value)
        table[alphabet[value]] = static_cast<std::int8_t>(value);
    for (const char space : std::string_view(" \t\n\f\r")) table[space] = skipped;
    return table;
}();

} // namespace

std::string base64_encode(ByteSpan bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t start = 0; start < bytes.size(); start += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - start);
        std::uint32_t bits = 0;
        for (std::size_t index = 0; index < count; ++index) bits |= bytes[start + index] << (16 - 8 * index);
        for (std::size_t index = 0; index < 4; ++index)
            text += index <= count ? alphabet[bits >> (18 - 6 * index) & 63] : '=';
    }
    return text;
}

std::optional<Bytes> base64_decode(std::string_view text) {
    text = text.substr(0, text.find_last_not_of("= \t\n\f\r") + 1);
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t bits = 0;
    int pending_bits = 0;
    for (const std::uint8_t character : text) {
        const std::int8_t sextet = sextets[character];
        if (sextet == skipped) continue;
        if (sextet == invalid) return std::nullopt;
        bits = bits << 6 | sextet;
        pending_bits += 6;
        if (pending_bits >= 8) {
            pending_bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> pending_bits));
        }
    }
    const bool ends_in_lone_character = pending_bits == 6;
    if (ends_in_lone_character) return std::nullopt;
    return bytes;
}

} // namespace corvane
