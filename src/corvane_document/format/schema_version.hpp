#pragma once

#include "corvane_base/result.hpp"
#include "corvane_json/value.hpp"

#include <cstdint>
#include <utility>

namespace corvane::document {

enum class VersionFault : std::uint8_t { Missing, NotAnInteger };

/// The `version` member of a file or of pasted text. It is judged first, since it says what the rest means.
inline Result<std::uint32_t, VersionFault> schema_version_of(json::Value root) {
    const auto member = root.find("version");
    if (!member) return fail(VersionFault::Missing);
    const auto version = member->as_u64();
    if (!version || !std::in_range<std::uint32_t>(*version)) return fail(VersionFault::NotAnInteger);
    return static_cast<std::uint32_t>(*version);
}

} // namespace corvane::document
