#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace corvane::shell {

/// A delivery size offered by the export dialog.
struct ExportPreset {
    std::string_view id;
    std::string_view name;
    std::string_view category; ///< "social", "product" or "demo".
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t fps = 0;
    std::optional<std::uint16_t> fixed_duration_seconds;
    bool supports_alpha = false;
    bool supports_looping = false;

    bool operator==(const ExportPreset&) const = default;
};

/// The built-in presets, in the order the dialog lists them.
const std::vector<ExportPreset>& built_in_export_presets();

} // namespace corvane::shell
