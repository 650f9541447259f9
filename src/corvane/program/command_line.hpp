#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane::shell {

inline constexpr std::string_view product_name = "Lumenfold";
inline constexpr std::string_view product_version = "0.1.0";

enum class InformationalOption { Version, ReleaseInfo };

/// Only the first argument after the program's path can be an option, and only spelled exactly.
std::optional<InformationalOption> informational_option(std::span<const std::string> arguments);

/// "Lumenfold 0.1.0" and a line feed.
std::string version_text();
/// One line of compact JSON naming the product, its version and the platform it was built for, and a line feed.
std::string release_info_text();

/// The first argument that names a project file by its extension; options and other files are passed over.
std::optional<std::filesystem::path> start_up_project_path(std::span<const std::string> arguments);

} // namespace corvane::shell
