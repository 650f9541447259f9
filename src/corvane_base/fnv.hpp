#pragma once

#include "corvane_base/bytes.hpp"

namespace corvane {

inline constexpr std::uint64_t fnv_offset_basis = 0xcbf29ce484222325;
inline constexpr std::uint64_t fnv_prime = 0x100000001b3;

/// 64-bit FNV-1a. Pass an earlier result as `hash` to continue it.
constexpr std::uint64_t fnv1a(ByteSpan bytes, std::uint64_t hash = fnv_offset_basis) {
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * fnv_prime;
    return hash;
}

constexpr std::uint64_t fnv1a(std::string_view text, std::uint64_t hash = fnv_offset_basis) {
    for (const char byte : text) hash = (hash ^ static_cast<std::uint8_t>(byte)) * fnv_prime;
    return hash;
}

} // namespace corvane
