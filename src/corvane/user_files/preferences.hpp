#pragma once

#include "corvane_base/result.hpp"
#include "corvane_editor_core/modes.hpp"

#include <filesystem>

namespace corvane::shell {

/// What `preferences.conf` holds besides its version, which is always 1.
struct Preferences {
    editor_core::Theme theme = editor_core::Theme::Dark;
    editor_core::Language language = editor_core::Language::English;

    bool operator==(const Preferences&) const = default;
};

inline constexpr std::uintmax_t max_preferences_bytes = 4096;

/// One `key=value` a line; unknown keys are ignored and a later line wins. Fails for a missing, oversized,
/// incomplete or unsupported file; the caller then uses the defaults.
Result<Preferences> read_preferences(const std::filesystem::path& path);
Result<Preferences> parse_preferences(std::string_view text);

/// Exactly "version=1\ntheme=...\nlanguage=...\n".
std::string preferences_text(const Preferences& preferences);
/// Atomically, creating the folder first.
Result<> write_preferences(const std::filesystem::path& path, const Preferences& preferences);

} // namespace corvane::shell
